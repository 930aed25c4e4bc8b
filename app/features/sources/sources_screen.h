// The sources section of the home shell ("Fonti"): the header with the number of sources
// and "Aggiungi", the tag filter bar when any source has tags, and one card per source
// that the filter lets through; the loading, error and empty views. The list can always
// be pulled down to refresh, and F5 and Ctrl+R refresh it while it is shown.
//
// Activating a card, or "Modifica" in its menu, opens the source's editor; "Elimina"
// asks first and removes the source once confirmed; "Aggiungi" opens the add-source
// sheet. The filter lives as long as the screen. Keyboard: Up and Down move between the
// cards, Enter edits the focused one.
//
// A list the service sent longer than SourcesRepository keeps says so under the header.
// Cards are built as the list scrolls (GrowingRows); the filter goes over every source.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/source.h"
#include "core/ui/cut_note.h"
#include "core/ui/growing_rows.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/retired_widgets.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"
#include "features/sources/source_card.h"
#include "features/sources/source_filter.h"
#include "features/sources/tag_filter_bar.h"

namespace orvane {

class ServiceContainer;
class SourcesController;

class SourcesScreen : public Gtk::Box {
 public:
  static constexpr int kMaxListWidth = kTextColumnMaxWidth;

  explicit SourcesScreen(ServiceContainer& services);
  ~SourcesScreen() override;

  void scrollToTop() { list_.scrollToTop(); }
  bool refreshing() const { return list_.refreshing(); }
  // The add-source sheet or the question before a removal, while one is open.
  Gtk::Window* openDialog() const { return dialog_.get(); }

 private:
  void onSourcesChanged();
  void showList(const std::vector<Source>& all);
  // The card of shown_[index], one kept from before when its source did not change.
  void addCard(std::size_t index);
  void onCardFocused(Gtk::Widget* card);
  void choose(TagChoice choice);
  void openAddSheet();
  void openEdit(const Source& source);
  void confirmDelete(const Source& source);
  Task<void> _remove(std::int64_t id, LifetimeToken alive);
  // Shows `dialog` modal to the window; closeDialog() lets it go once it closed.
  void presentDialog(std::unique_ptr<Gtk::Window> dialog);
  void closeDialog();
  Gtk::Window* window();

  ServiceContainer& services_;
  SourcesController& sources_;
  Lifetime lifetime_;
  sigc::connection sourcesChanged_;
  TagChoice choice_;

  StatusStack status_{"sources"};
  ErrorStateView errorView_;
  RefreshableList list_;
  WidthClamp clamp_{kMaxListWidth};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::Box headerTexts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label heading_{"Le tue fonti"};
  Gtk::Label count_;
  Gtk::Button add_;
  CutNote cutNote_{"sources_cut_note", "fonti", CutNote::Gender::feminine};
  TagFilterBar filterBar_;
  EmptyStateView emptyView_;
  Gtk::Box noResults_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::ListBox cards_;
  std::vector<std::unique_ptr<SourceCard>> cardWidgets_;  // of the first shown_, in order
  std::vector<std::unique_ptr<SourceCard>> spareCards_;   // while the list is rebuilt
  std::vector<Source> shown_;
  GrowingRows rows_;
  std::unique_ptr<Gtk::Window> dialog_;
  RetiredWidgets closedDialogs_;
};

}  // namespace orvane
