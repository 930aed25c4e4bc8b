// The screen at "/home" that a signed-in user sees: the five sections (each built when it
// is first shown, then kept alive while hidden), a navigation rail at window widths of 840
// and more or a bottom bar below that, and a top bar with the section's title, the refresh
// button (with a ring while the refresh runs), "Segna tutti come letti" and the search
// button (feed only, its title with the number of unread articles: "Per te · 12") and the
// account menu with "Esci".
//
// On creation it discards the per-user state holders (PerUserState), then starts the
// foreground checks (ForegroundChecks), then listens for the window becoming active
// again, which starts the checks once more. Opened offline (the session not yet checked),
// it reloads the lists still showing their local copy once the session is confirmed
// (BackOnline). While it lives, the desktop hears when today's briefing becomes ready
// (BriefingReadyNotice). While the shell is shown it performs the window actions win.section(n)
// (Ctrl+1 … Ctrl+5) and win.search (Ctrl+F).
#pragma once

#include <gtkmm.h>

#include <array>
#include <memory>
#include <vector>

#include "core/ui/progress_ring.h"
#include "core/ui/window_actions.h"
#include "features/briefing/briefing_ready_notice.h"
#include "features/home/back_online.h"
#include "features/home/home_sections.h"
#include "features/home/navigation_bar.h"

namespace orvane {

class ServiceContainer;

class HomeShell : public Gtk::Box {
 public:
  // Window widths from this one up get the rail.
  static constexpr int kRailMinWidth = 840;

  explicit HomeShell(ServiceContainer& services,
                     const HomeSectionFactories& sections = homeSectionFactories());
  ~HomeShell() override;

  int selected() const { return selected_; }
  bool usesRail() const { return usesRail_; }

  // Shows section `index`; choosing the feed while it is shown brings it to its top,
  // choosing another section that is shown does nothing.
  void select(int index);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_map() override;
  void on_unmap() override;

 private:
  void build(int index);
  void showSelected();
  void showRefreshing();
  void showTitle();
  void markAllRead();
  void useRail(bool rail);
  void enableActions(bool enabled);
  void onWindowActiveChanged();
  void openSearch();
  void signOut();

  ServiceContainer& services_;
  int selected_ = kFeedSection;
  bool usesRail_ = false;
  bool signingOut_ = false;

  Gtk::Box topBar_{Gtk::ORIENTATION_HORIZONTAL, 4};
  Gtk::Label title_;
  Gtk::Button refreshButton_;
  Gtk::Stack refreshFace_;
  Gtk::Image refreshIcon_;
  ProgressRing refreshRing_{16};
  Gtk::Button markAllReadButton_;
  Gtk::Button searchButton_;
  Gtk::MenuButton accountButton_;
  Gtk::Popover accountMenu_;
  Gtk::Box accountEntries_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ModelButton logoutEntry_;

  Gtk::Box body_{Gtk::ORIENTATION_HORIZONTAL, 0};
  NavigationBar rail_{NavigationBar::Kind::rail};
  Gtk::Stack stack_;
  NavigationBar bottomBar_{NavigationBar::Kind::bottomBar};
  HomeSectionFactories factories_;
  std::array<HomeSectionView, kHomeSectionCount> sections_;
  BackOnline backOnline_{services_};

  Gtk::Window* window_ = nullptr;
  bool windowWasActive_ = false;
  std::unique_ptr<BriefingReadyNotice> briefingNotice_;
  ActionBinding sectionAction_;
  ActionBinding searchAction_;
  sigc::connection activeChanged_;
  std::vector<sigc::connection> refreshingChanged_;
  sigc::connection unreadChanged_;
};

}  // namespace orvane
