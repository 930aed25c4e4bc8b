/*
 * Builds the action buttons and status cards once, then maps a ReaderState onto them. Clicks and
 * the error cards' retries spawn requests on the controller; update() only reads the state it is
 * given and starts nothing. It fills a card before making it visible, so a card does not appear
 * with the content of an earlier state.
 */
#include "features/article/reader_panel.h"

#include <initializer_list>

#include "core/async/spawn.h"
#include "core/ui/icons.h"
#include "features/article/reader_controller.h"
#include "features/article/reader_widgets.h"

namespace orvane {

// The callbacks reach the controller through the reference reader_, so it must outlive the panel.
ReaderPanel::ReaderPanel(ReaderController& reader)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      reader_(reader),
      deepDiveCard_(DeepDive{}),
      deepDiveLoading_("Sto preparando l'approfondimento…"),
      deepDiveError_("article_deep_dive_error", "article_deep_dive_retry",
                     [this] { spawn(reader_.requestDeepDive()); }),
      translationError_("article_translation_error", "article_translation_retry",
                        [this] { spawn(reader_.translateAll()); }),
      toggle_([this](bool show) { reader_.setShowTranslation(show); }) {
  set_name("article_reader_panel");
  actions_.set_margin_top(16);
  buildIconButton(deepDive_, "article_deep_dive_button", icons::kInsights, "Approfondisci",
                  "tonal");
  deepDive_.signal_clicked().connect([this] { spawn(reader_.requestDeepDive()); });
  buildIconButton(translate_, "article_translate_button", icons::kTranslate, "Traduci tutto",
                  "tonal");
  translate_.signal_clicked().connect([this] { spawn(reader_.translateAll()); });
  appendToRow(actions_, deepDive_);
  appendToRow(actions_, translate_);
  pack_start(actions_, Gtk::PACK_SHRINK);
  for (Gtk::Widget* card :
       std::initializer_list<Gtk::Widget*>{&deepDiveCard_, &deepDiveLoading_, &deepDiveError_,
                                           &translationProgress_, &translationError_, &toggle_}) {
    card->set_margin_top(12);
    // The order matters: show_all() makes the card's children visible, and only then does
    // set_no_show_all() shield the card from a show_all() of its parents. With the flag set first,
    // show_all() would do nothing and a later set_visible(true) would reveal a card with hidden
    // children.
    card->show_all();
    card->set_no_show_all(true);
    card->hide();
    pack_start(*card, Gtk::PACK_SHRINK);
  }
  actions_.show();
}

void ReaderPanel::update(const ReaderState& state) {
  const std::optional<TranslationPage>& page = state.translation;
  deepDive_.set_sensitive(!state.deepDiveLoading);
  translate_.set_visible(state.article && state.article->translation);
  translate_.set_sensitive(!state.translating);

  if (state.deepDive) deepDiveCard_.setDeepDive(*state.deepDive);
  deepDiveCard_.set_visible(state.deepDive.has_value());
  deepDiveLoading_.set_visible(state.deepDiveLoading);
  if (state.deepDiveError) deepDiveError_.setMessage(*state.deepDiveError);
  deepDiveError_.set_visible(state.deepDiveError.has_value());

  if (state.translating) {
    // Until the page arrives, the total comes from the article's own translation record, so a run
    // over 12 chunks starts at 0 of 12. Without either source it is 0 of 0.
    long long total = 0;
    if (page) {
      total = page->totalChunks;
    } else if (state.article && state.article->translation) {
      total = state.article->translation->totalChunks;
    }
    translationProgress_.setProgress(page ? page->doneChunks() : 0, total);
  }
  translationProgress_.set_visible(state.translating);
  if (state.translationError) translationError_.setMessage(*state.translationError);
  translationError_.set_visible(state.translationError.has_value());
  // The toggle needs a complete page and no run in progress. A run that stops with 7 of 8 chunks
  // done leaves it hidden, with the error card shown instead.
  const bool complete = !state.translating && page && page->isComplete();
  if (complete) toggle_.setShowTranslation(state.showTranslation);
  toggle_.set_visible(complete);
}

}  // namespace orvane
