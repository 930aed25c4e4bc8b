// The archive of the most recent briefings ("/briefing/archive"): one tile per summary in
// the service's order (its title, long date and intro), each opening "/briefing/<id>";
// a progress ring while the list loads, the empty view, or the error view whose "Riprova"
// discards the archive state so that it loads again. The tiles take the focus in order
// and Enter opens one.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <vector>

#include "core/models/briefing.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"

namespace orvane {

class BriefingArchiveController;
class Router;
class ServiceContainer;

class BriefingArchiveScreen : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = kTextColumnMaxWidth;

  explicit BriefingArchiveScreen(ServiceContainer& services);
  ~BriefingArchiveScreen() override;

 private:
  void follow();
  void retry();
  void onArchiveChanged();
  void showTiles(const std::vector<BriefingSummary>& summaries);

  ServiceContainer& services_;
  Router& router_;
  BriefingArchiveController* archive_ = nullptr;
  sigc::connection changed_;

  ScreenTopBar topBar_;
  StatusStack status_{"briefing_archive"};
  EmptyStateView emptyView_;
  ErrorStateView errorView_;
  Gtk::ScrolledWindow list_;
  WidthClamp clamp_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 10};
  std::vector<std::unique_ptr<Gtk::Button>> tiles_;
};

}  // namespace orvane
