// The feed of one topic ("/topics/:slug"): the articles carrying the topic, newest pages
// first, as list rows in a column at most 760 wide, paged by scrolling (or "Carica altri")
// and refreshed by pulling down, F5 or Ctrl+R. The top bar shows the topic's label and the
// button that follows or stops following it, which changes with the shared overview
// wherever the topic is followed. The slug's list is kept when the screen closes.
//
// Keyboard: the follow button and every row take the focus with Tab; Enter or Space
// presses them. Going back is the router's (the back button, Alt+Left, Escape).
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/article_cards.h"
#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/article_steps.h"
#include "core/ui/page_footer.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/width_clamp.h"

namespace orvane {

class ImageLoader;
class Router;
class ServiceContainer;
class TopicFeedController;
class TopicFeeds;
class TopicsController;
class TransientMessages;
struct TopicFeedState;

class TopicFeedScreen : public Gtk::Box {
 public:
  static constexpr int kMaxListWidth = kTextColumnMaxWidth;
  static constexpr int kRowSpacing = 10;

  TopicFeedScreen(ServiceContainer& services, std::string slug, std::optional<std::string> label);
  ~TopicFeedScreen() override;

  Glib::RefPtr<Gtk::Adjustment> scrollPosition() { return list_.scrollPosition(); }

 private:
  // Connects to the slug's holder, the one in the family now.
  void followFeed();
  void onFeedDiscarded();
  void onFeedChanged();
  void onTopicsChanged();
  // Keeps the rows of a list that only grew; rebuilds them otherwise.
  void showRows(const TopicFeedState& state);
  // `scrolled`: the user moved the list, rather than its extent changing.
  void onScroll(bool scrolled);
  void toggleFollow();
  Task<void> _toggleFollow(bool followed, LifetimeToken alive);

  std::string slug_;
  std::optional<std::string> label_;
  Router& router_;
  ImageLoader& images_;
  TopicFeeds& feeds_;
  TopicsController& topics_;
  TransientMessages& messages_;
  TopicFeedController* feed_ = nullptr;
  Lifetime lifetime_;
  sigc::connection feedChanged_;
  sigc::connection feedsDiscarded_;
  sigc::connection topicsChanged_;
  // A next page failed: the list's own changes do not ask again, the user does (by
  // scrolling or "Carica altri"), so a failing service is not asked in a loop.
  bool autoPagingPaused_ = false;
  std::size_t shownItems_ = 0;
  bool shownLoadingMore_ = false;

  ScreenTopBar topBar_;
  Gtk::Button followToggle_;
  Gtk::Box followContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image followIcon_;
  Gtk::Label followLabel_;
  StatusStack status_{"topic_feed"};
  ErrorStateView errorView_;
  RefreshableList list_;
  WidthClamp clamp_{kMaxListWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  EmptyStateView emptyView_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 0};
  PageFooter footer_;
  std::vector<std::unique_ptr<ArticleListTile>> tiles_;
  ArticleStepKeys stepKeys_{*this, [this](long step) { articleSteps::stepAmong(tiles_, step); }};
};

}  // namespace orvane
