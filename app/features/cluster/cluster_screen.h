// The screen of one story cluster ("/clusters/:id"): every article of the cluster as a
// list row, the page shared with the reader's cluster section. The top bar shows the
// cluster's title once loaded ("Copertura completa" before and without one); the body
// shows the loading ring, the error view with "Riprova", the empty view, or the list,
// at most 760 wide and centred. The rows take the focus in order and Enter opens one;
// going back is the router's (the back button, Alt+Left, Escape).
#pragma once

#include <gtkmm.h>

#include <cstdint>

#include "content/article_rows.h"
#include "core/ui/article_steps.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"
#include "features/cluster/cluster_pages.h"

namespace orvane {

class Router;
class ServiceContainer;

class ClusterScreen : public Gtk::Box {
 public:
  static constexpr int kMaxListWidth = kTextColumnMaxWidth;

  ClusterScreen(ServiceContainer& services, std::int64_t id);

 private:
  void onPageChanged();
  void showList(const ClusterPage& page);

  Router& router_;
  ClusterPageWatch page_;

  ScreenTopBar topBar_;
  StatusStack status_{"cluster"};
  ErrorStateView errorView_;
  EmptyStateView emptyView_;
  Gtk::ScrolledWindow list_;
  WidthClamp clamp_{kMaxListWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label count_;
  ArticleRows rows_;
  ArticleStepKeys stepKeys_{*this, [this](long step) { rows_.stepFocus(step); }};
};

}  // namespace orvane
