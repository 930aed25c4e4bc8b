// The topics section of the home shell ("Argomenti"): the followed topics as chips and
// the trending topics as tiles, under their section titles, or the empty view; the
// loading and error views before. The list can always be pulled down to refresh, and F5
// and Ctrl+R refresh it while it is shown. It has no bar of its own: the shell's is
// above it.
//
// Keyboard: every chip, its cross, every tile and its "Segui" take the focus with Tab;
// Enter or Space presses them. After a follow or an unfollow the focus stays on the
// topic's new chip, or moves to the neighbouring chip or tile.
//
// A list the service sent longer than TopicsRepository keeps says so under its title.
// Chips and tiles are built as the list scrolls (GrowingRows), the chips first.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/models/topic.h"
#include "core/ui/cut_note.h"
#include "core/ui/growing_rows.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/status_stack.h"
#include "core/ui/status_views.h"
#include "core/ui/wrap_row.h"
#include "features/topics/topic_widgets.h"

namespace orvane {

class Router;
class ServiceContainer;
class TopicsController;
class TransientMessages;

class TopicsScreen : public Gtk::Box {
 public:
  explicit TopicsScreen(ServiceContainer& services);
  ~TopicsScreen() override;

  void scrollToTop() { list_.scrollToTop(); }
  bool refreshing() const { return list_.refreshing(); }

  void openTopic(const TopicCount& topic);
  void follow(const TopicCount& topic);
  void unfollow(const TopicCount& topic);
  void showMessage(const std::string& text);

 private:
  enum class Change { follow, unfollow };

  void onTopicsChanged();
  void showOverview(const TopicsOverview& overview);
  // The chip of followed topic `index`, or past the followed ones the tile of a trending one.
  void addTopic(std::size_t index);
  void onTopicFocused(std::size_t index);
  // The name of the focused part of a chip or tile, if the focus is on one.
  std::string focusedPart() const;
  void restoreFocus(const std::string& key);
  Task<void> _change(Change change, TopicCount topic, LifetimeToken alive);

  Router& router_;
  TopicsController& topics_;
  TransientMessages& messages_;
  Lifetime lifetime_;
  sigc::connection topicsChanged_;
  StatusStack status_{"topics"};
  ErrorStateView errorView_;
  RefreshableList list_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  EmptyStateView emptyView_;
  SectionTitle followedTitle_;
  CutNote followedCutNote_{"topics_followed_cut_note", "argomenti seguiti",
                           CutNote::Gender::masculine};
  WrapRow chipsRow_{8, 4};
  SectionTitle trendingTitle_;
  CutNote trendingCutNote_{"topics_trending_cut_note", "argomenti di tendenza",
                           CutNote::Gender::masculine};
  Gtk::Box tilesColumn_{Gtk::ORIENTATION_VERTICAL, 8};
  TopicsOverview shown_;
  std::vector<std::unique_ptr<FollowedTopicChip>> chips_;
  std::vector<std::unique_ptr<TrendingTopicTile>> tiles_;
  GrowingRows rows_;
};

}  // namespace orvane
