// The saved section of the home shell ("Salvati"): the saved articles as list rows, each
// with a button that removes it, the offline banner when the list is the local copy, and
// the loading, error and empty views. The list can always be pulled down to refresh, F5
// and Ctrl+R refresh it while it is shown, and further pages load when less than 600 px
// remain below the visible part.
//
// Keyboard: the rows take the focus in order, Up and Down move it between them, Enter
// opens the focused article and Delete removes it.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "content/article_cards.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/article_steps.h"
#include "core/ui/banners.h"
#include "core/ui/progress_ring.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"

namespace orvane {

class ImageLoader;
class SavedController;
class ServiceContainer;
struct SavedState;

class SavedScreen : public Gtk::Box {
 public:
  static constexpr int kRowSpacing = 10;

  explicit SavedScreen(ServiceContainer& services);
  ~SavedScreen() override;

  void scrollToTop() { list_.scrollToTop(); }
  bool refreshing() const { return list_.refreshing(); }
  Glib::RefPtr<Gtk::Adjustment> scrollPosition() { return list_.scrollPosition(); }

 private:
  void onSavedChanged();
  // Keeps the rows of the articles still listed in order; appends or rebuilds the rest.
  void showRows(const SavedState& state);
  void addRow(const Article& article);
  bool onRowKey(GdkEventKey* event, const ArticleListTile* row);
  void onScroll();
  void remove(std::int64_t id);
  Task<void> _remove(std::int64_t id, LifetimeToken alive);

  ServiceContainer& services_;
  SavedController& saved_;
  ImageLoader& images_;
  Lifetime lifetime_;
  sigc::connection savedChanged_;

  StatusStack status_{"saved"};
  ErrorStateView errorView_;
  RefreshableList list_;
  WidthClamp clamp_{kCardListMaxWidth};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  OfflineBanner offlineBanner_;
  EmptyStateView emptyView_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, kRowSpacing};
  ProgressRing loadingMore_{24};
  std::vector<std::unique_ptr<ArticleListTile>> tiles_;
  ArticleStepKeys stepKeys_{*this, [this](long step) { articleSteps::stepAmong(tiles_, step); }};
};

}  // namespace orvane
