#include "features/topics/topics_screen.h"

#include <optional>
#include <utility>

#include "content/article_parts.h"
#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "features/topics/topics_controller.h"
#include "features/topics/topics_routes.h"

namespace orvane {

namespace {

constexpr const char* kGenericError = "Impossibile caricare gli argomenti.";
constexpr const char* kFollowPrefix = "topic_follow_";
constexpr const char* kChipPrefix = "followed_topic_";

std::string quoted(const std::string& text) {
  return "\"" + text + "\"";
}

template <typename Part>
std::optional<std::size_t> indexOf(const std::vector<std::unique_ptr<Part>>& parts,
                                   const Gtk::Widget* widget) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].get() == widget) return i;
  }
  return std::nullopt;
}

}  // namespace

TopicsScreen::TopicsScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      router_(services.get<Router>()),
      topics_(services.get<TopicsController>()),
      messages_(services.get<TransientMessages>()),
      errorView_("topics", "Impossibile caricare gli argomenti",
                 [this] { spawn(topics_.refresh()); }),
      list_(*this, "topics_list", "topics_refreshing", [this] { return topics_.refresh(); }),
      emptyView_("topics_empty", icons::kTopics, 56, "Nessun argomento",
                 "Gli argomenti compaiono quando l'AI ha elaborato i nuovi articoli."),
      followedTitle_("topics_followed", "Seguiti", ""),
      trendingTitle_("topics_trending", "Di tendenza",
                     "Gli argomenti più presenti nelle tue fonti"),
      rows_(list_.scrollPosition(), [this](std::size_t index) { addTopic(index); }) {
  set_name("home_section_topics");
  get_style_context()->add_class("topics-screen");
  set_hexpand(true);
  set_vexpand(true);

  content_.property_margin() = 16;
  setMargins(emptyView_, 16, 16, 72, 32);
  emptyView_.set_valign(Gtk::ALIGN_START);
  chipsRow_.set_name("topics_followed_chips");
  chipsRow_.set_margin_top(8);
  chipsRow_.set_margin_bottom(20);
  tilesColumn_.set_name("topics_trending_tiles");
  tilesColumn_.set_margin_top(8);
  followedCutNote_.set_margin_top(4);
  trendingCutNote_.set_margin_top(4);
  chipsRow_.signal_set_focus_child().connect([this](Gtk::Widget* chip) {
    if (auto index = indexOf(chips_, chip)) onTopicFocused(*index);
  });
  tilesColumn_.signal_set_focus_child().connect([this](Gtk::Widget* tile) {
    if (auto index = indexOf(tiles_, tile)) onTopicFocused(shown_.followed.size() + *index);
  });
  content_.pack_start(emptyView_, Gtk::PACK_SHRINK);
  content_.pack_start(followedTitle_, Gtk::PACK_SHRINK);
  content_.pack_start(followedCutNote_, Gtk::PACK_SHRINK);
  content_.pack_start(chipsRow_, Gtk::PACK_SHRINK);
  content_.pack_start(trendingTitle_, Gtk::PACK_SHRINK);
  content_.pack_start(trendingCutNote_, Gtk::PACK_SHRINK);
  content_.pack_start(tilesColumn_, Gtk::PACK_SHRINK);
  list_.setContent(content_);

  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);

  topicsChanged_ = topics_.signalChanged().connect([this] { onTopicsChanged(); });
  onTopicsChanged();
}

TopicsScreen::~TopicsScreen() {
  topicsChanged_.disconnect();
  lifetime_.end();
}

void TopicsScreen::onTopicsChanged() {
  const AsyncValue<TopicsOverview>& value = topics_.value();
  // A refresh of the overview on display keeps it until the answer; the list's ring shows
  // that it runs.
  if (!showLoadingOrError(status_, value, errorView_, kGenericError, status_.showsContent())) {
    return;
  }
  showOverview(value.value());
  status_.showContent();
}

void TopicsScreen::showOverview(const TopicsOverview& overview) {
  const std::string focused = focusedPart();
  const bool empty = overview.isEmpty();
  emptyView_.set_visible(empty);

  // As many parts as before are built again, so the list keeps its length under the view.
  const std::size_t wasBuilt = rows_.built();
  for (auto& chip : chips_) chipsRow_.remove(*chip);
  chips_.clear();
  for (auto& tile : tiles_) tilesColumn_.remove(*tile);
  tiles_.clear();
  shown_ = overview;
  rows_.reset(shown_.followed.size() + shown_.trending.size(), wasBuilt);

  const bool hasFollowed = !empty && !overview.followed.empty();
  followedTitle_.setSubtitle(topicCountText(overview.followed.size() + topics_.omittedFollowed()));
  followedTitle_.set_visible(hasFollowed);
  followedCutNote_.update(overview.followed.size(), topics_.omittedFollowed());
  chipsRow_.set_visible(hasFollowed);

  const bool hasTrending = !empty && !overview.trending.empty();
  trendingTitle_.set_visible(hasTrending);
  trendingCutNote_.update(overview.trending.size(), topics_.omittedTrending());
  tilesColumn_.set_visible(hasTrending);

  if (!focused.empty()) restoreFocus(focused);
}

void TopicsScreen::addTopic(std::size_t index) {
  if (index < shown_.followed.size()) {
    const TopicCount& topic = shown_.followed[index];
    auto chip = std::make_unique<FollowedTopicChip>(
        topic, [this, topic] { openTopic(topic); }, [this, topic] { unfollow(topic); });
    chipsRow_.add(*chip);
    chip->show();
    chips_.push_back(std::move(chip));
    return;
  }
  const TopicCount& topic = shown_.trending[index - shown_.followed.size()];
  auto tile = std::make_unique<TrendingTopicTile>(
      topic, [this, topic] { openTopic(topic); }, [this, topic] { follow(topic); });
  tilesColumn_.pack_start(*tile, Gtk::PACK_SHRINK);
  tile->show();
  tiles_.push_back(std::move(tile));
}

void TopicsScreen::onTopicFocused(std::size_t index) {
  rows_.focused(index);
}

std::string TopicsScreen::focusedPart() const {
  auto* window = dynamic_cast<const Gtk::Window*>(get_toplevel());
  const Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  if (focus == nullptr) return {};
  if (!focus->is_ancestor(const_cast<Gtk::Box&>(tilesColumn_)) &&
      !focus->is_ancestor(const_cast<WrapRow&>(chipsRow_)))
    return {};
  return focus->get_name();
}

void TopicsScreen::restoreFocus(const std::string& key) {
  for (auto& chip : chips_) {
    if (chip->focusPart(key)) return;
  }
  for (auto& tile : tiles_) {
    if (tile->focusPart(key)) return;
  }
  // A followed topic's "Segui" is gone with its tile: its new chip takes the focus.
  if (key.starts_with(kFollowPrefix)) {
    const std::string chipKey = kChipPrefix + key.substr(std::string(kFollowPrefix).size());
    for (auto& chip : chips_) {
      if (chip->focusPart(chipKey)) return;
    }
  }
  if (!chips_.empty()) {
    chips_.front()->child_focus(Gtk::DIR_TAB_FORWARD);
  } else if (!tiles_.empty()) {
    tiles_.front()->child_focus(Gtk::DIR_TAB_FORWARD);
  }
}

void TopicsScreen::openTopic(const TopicCount& topic) {
  router_.push(routes::topicFeed(topic.slug, topic.displayLabel()));
}

void TopicsScreen::follow(const TopicCount& topic) {
  spawn(_change(Change::follow, topic, lifetime_.token()));
}

void TopicsScreen::unfollow(const TopicCount& topic) {
  spawn(_change(Change::unfollow, topic, lifetime_.token()));
}

void TopicsScreen::showMessage(const std::string& text) {
  messages_.show(text);
}

Task<void> TopicsScreen::_change(Change change, TopicCount topic, LifetimeToken alive) {
  TransientMessages& messages = messages_;
  std::string refusal;
  try {
    if (change == Change::follow) {
      co_await topics_.follow(topic.slug);
    } else {
      co_await topics_.unfollow(topic.slug);
    }
  } catch (const ApiException& failure) {
    refusal = failure.message();
  }
  if (!refusal.empty()) {
    messages.show(refusal);
    co_return;
  }
  if (!alive || !get_mapped()) co_return;
  showMessage((change == Change::follow ? "Ora segui " : "Non segui più ") +
              quoted(topic.displayLabel()));
}

}  // namespace orvane
