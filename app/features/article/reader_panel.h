// The reader's panel, shown only for an article with full text: the row of "Approfondisci"
// and "Traduci tutto" and below it, by the reader's state, the deep-dive card, its waiting
// card, its error card, the translation's progress, its error card and the version toggle.
// Each card is made once and updated in place; its visibility follows the state.
#pragma once

#include <gtkmm.h>

#include "core/ui/wrap_row.h"

#include "features/article/reader_cards.h"
#include "features/article/reader_state.h"

namespace orvane {

class ReaderController;

class ReaderPanel : public Gtk::Box {
 public:
  explicit ReaderPanel(ReaderController& reader);

  void update(const ReaderState& state);

 private:
  ReaderController& reader_;
  WrapRow actions_{8, 8};
  Gtk::Button deepDive_;
  Gtk::Button translate_;
  DeepDiveCard deepDiveCard_;
  ReaderProgress deepDiveLoading_;
  ReaderErrorCard deepDiveError_;
  TranslationProgress translationProgress_;
  ReaderErrorCard translationError_;
  TranslationToggle toggle_;
};

}  // namespace orvane
