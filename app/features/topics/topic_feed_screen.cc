/*
 * Shows the feed of one slug and keeps it in step with shared holders: the rows with the slug's
 * TopicFeedController, the title and follow button with TopicsController, and the choice of feed
 * holder with TopicFeeds. Changes arrive by signal and are drawn from the holder's current value,
 * so the handlers can also be called directly for the first drawing. Scrolling near the end asks
 * the controller for more, and the new state returns through onFeedChanged().
 */
#include "features/topics/topic_feed_screen.h"

#include <utility>

#include "content/article_parts.h"
#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/models/shown_lengths.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "core/ui/scroll_end.h"
#include "core/ui/transient_messages.h"
#include "features/article/article_routes.h"
#include "features/topics/topic_feed_controller.h"
#include "features/topics/topics_controller.h"
#include "text/shown_text.h"

namespace orvane {

namespace {

constexpr const char* kGenericError = "Impossibile caricare l'argomento.";

}  // namespace

// The callbacks read feed_ when they run, not when they are made: it is null until followFeed()
// and points to another holder after a discard.
TopicFeedScreen::TopicFeedScreen(ServiceContainer& services, std::string slug,
                                 std::optional<std::string> label)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      slug_(std::move(slug)),
      label_(std::move(label)),
      router_(services.get<Router>()),
      images_(services.get<ImageLoader>()),
      feeds_(services.get<TopicFeeds>()),
      topics_(services.get<TopicsController>()),
      messages_(services.get<TransientMessages>()),
      topBar_("", [this] { router_.back(); }),
      errorView_("topic_feed", "Impossibile caricare l'argomento",
                 [this] { feeds_.discard(slug_); }),
      list_(*this, "topic_feed_list", "topic_feed_refreshing", [this] { return feed_->refresh(); }),
      emptyView_("topic_feed_empty", icons::kTopics, 56, "Nessun articolo per questo argomento",
                 "Gli articoli più recenti delle tue fonti compariranno qui."),
      footer_("topic_feed", "Sei arrivato in fondo", [this] {
        autoPagingPaused_ = false;
        spawn(feed_->loadMore());
      }) {
  set_name("topic_feed_screen");
  get_style_context()->add_class("topic-feed-screen");

  followToggle_.set_name("topic_follow_toggle");
  followToggle_.get_style_context()->add_class("flat");
  followToggle_.set_margin_end(8);
  followToggle_.set_valign(Gtk::ALIGN_CENTER);
  followContent_.pack_start(followIcon_, Gtk::PACK_SHRINK);
  followContent_.pack_start(followLabel_, Gtk::PACK_SHRINK);
  followToggle_.add(followContent_);
  followToggle_.signal_clicked().connect([this] { toggleFollow(); });
  topBar_.pack_end(followToggle_, Gtk::PACK_SHRINK);
  followToggle_.show_all();

  column_.property_margin() = 16;
  setMargins(emptyView_, 32, 32, 72, 32);
  emptyView_.set_valign(Gtk::ALIGN_START);
  rows_.set_name("topic_feed_rows");
  footer_.set_margin_top(16);
  footer_.set_margin_bottom(16);
  column_.pack_start(emptyView_, Gtk::PACK_SHRINK);
  column_.pack_start(rows_, Gtk::PACK_SHRINK);
  column_.pack_start(footer_, Gtk::PACK_SHRINK);
  clamp_.add(column_);
  list_.setContent(clamp_);
  auto position = list_.scrollPosition();
  position->signal_value_changed().connect([this] { onScroll(true); });
  position->signal_changed().connect([this] { onScroll(false); });
  // A list shorter than the window changes no extent of the position: its own new size
  // tells that rows came or went.
  column_.signal_size_allocate().connect([this](Gtk::Allocation&) { onScroll(false); });

  pack_start(topBar_, Gtk::PACK_SHRINK);
  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();

  topicsChanged_ = topics_.signalChanged().connect([this] { onTopicsChanged(); });
  feedsDiscarded_ = feeds_.signalDiscarded().connect([this] { onFeedDiscarded(); });
  // These two calls draw the current values at once, as the signals tell only of later changes.
  // The widgets they fill must already be built.
  followFeed();
  onTopicsChanged();
}

TopicFeedScreen::~TopicFeedScreen() {
  // The holders can outlive the screen, so the connections are cut before its widgets go. Ending
  // the lifetime makes a _toggleFollow() that still waits leave the screen alone.
  feedChanged_.disconnect();
  feedsDiscarded_.disconnect();
  topicsChanged_.disconnect();
  lifetime_.end();
}

void TopicFeedScreen::followFeed() {
  feed_ = &feeds_.get(slug_);
  autoPagingPaused_ = false;
  feedChanged_ = feed_->signalChanged().connect([this] { onFeedChanged(); });
  onFeedChanged();
}

void TopicFeedScreen::onFeedDiscarded() {
  // Still connected: another topic's feed went, not this one.
  if (feedChanged_.connected()) return;
  // Until this call feed_ still points to the discarded holder, so nothing before it may use the
  // pointer.
  followFeed();
}

void TopicFeedScreen::onFeedChanged() {
  const AsyncValue<TopicFeedState>& value = feed_->value();
  if (!showLoadingOrError(status_, value, errorView_, kGenericError)) return;
  const TopicFeedState& state = value.value();
  // After a failure loadMore() leaves the same items and cursor with the flag down. Going from 20
  // rows loading to 20 rows idle with a cursor sets the pause; arriving at 40 rows, or without a
  // cursor, does not. The two remembered fields must still describe the previous state here, so
  // they are updated afterwards.
  if (shownLoadingMore_ && !state.isLoadingMore && state.items.size() == shownItems_ &&
      state.nextCursor)
    autoPagingPaused_ = true;
  shownLoadingMore_ = state.isLoadingMore;
  shownItems_ = state.items.size();
  showRows(state);
  const bool empty = state.items.empty();
  emptyView_.set_visible(empty);
  rows_.set_visible(!empty);
  footer_.set_visible(!empty);
  footer_.update(state.isLoadingMore, state.nextCursor.has_value());
  status_.showContent();
}

void TopicFeedScreen::onTopicsChanged() {
  const TopicsOverview* overview = topics_.value().valueOrNull();
  // An empty label counts as none. The title then comes from the overview, and as a last resort it
  // is the slug itself.
  std::optional<std::string> title = label_ && !label_->empty() ? label_ : std::nullopt;
  if (!title && overview != nullptr) title = overview->labelFor(slug_);
  topBar_.setTitle(shownText(title.value_or(slug_), kMaxTopicLabelLength));

  // Until an overview has arrived the topic counts as not followed; toggleFollow() reads it the
  // same way, so the button does what it says.
  const bool followed = overview != nullptr && overview->isFollowed(slug_);
  const char* text = followed ? "Seguito" : "Segui";
  followIcon_.set_from_icon_name(followed ? icons::kCheck : icons::kAdd, Gtk::ICON_SIZE_BUTTON);
  followLabel_.set_text(text);
  setAccessibleName(followToggle_, text);
}

void TopicFeedScreen::showRows(const TopicFeedState& state) {
  // The tiles stay if their ids begin the new list: tiles 7, 5, 3 with items 7, 5, 3, 2 gain one
  // row, while items 9, 7, 5, 3 differ at the first and start over. The size test comes first,
  // which keeps items[i] in range.
  bool grew = tiles_.size() <= state.items.size();
  for (std::size_t i = 0; grew && i < tiles_.size(); ++i)
    grew = tiles_[i]->article().id == state.items[i].id;
  if (!grew) {
    for (auto& tile : tiles_) rows_.remove(*tile);
    tiles_.clear();
  }
  for (std::size_t i = tiles_.size(); i < state.items.size(); ++i) {
    auto tile = std::make_unique<ArticleListTile>(
        images_, state.items[i],
        [this](const Article& article) { router_.push(routes::article(article.id)); });
    tile->set_name("topic_article_" + std::to_string(state.items[i].id));
    tile->set_margin_bottom(kRowSpacing);
    rows_.pack_start(*tile, Gtk::PACK_SHRINK);
    tile->show();
    tiles_.push_back(std::move(tile));
  }
}

void TopicFeedScreen::onScroll(bool scrolled) {
  if (scrolled) autoPagingPaused_ = false;
  if (autoPagingPaused_ || !nearTheEnd(list_.scrollPosition()) || !feed_->value().hasData()) return;
  const TopicFeedState& state = feed_->value().value();
  // Layout and scrolling can lead here many times per page; the flag, which loadMore() sets before
  // it waits, keeps that to one request.
  if (state.nextCursor && !state.isLoadingMore) spawn(feed_->loadMore());
}

void TopicFeedScreen::toggleFollow() {
  const TopicsOverview* overview = topics_.value().valueOrNull();
  spawn(_toggleFollow(overview != nullptr && overview->isFollowed(slug_), lifetime_.token()));
}

Task<void> TopicFeedScreen::_toggleFollow(bool followed, LifetimeToken alive) {
  // Taken before the wait: after co_await the screen may be gone, and its members may be reached
  // only once the token has been tested.
  TransientMessages& messages = messages_;
  std::string text;
  try {
    if (followed) {
      co_await topics_.unfollow(slug_);
    } else {
      co_await topics_.follow(slug_);
    }
    // The text follows the state at the click, which chose the request, even if the overview has
    // changed during the wait.
    text = followed ? "Non segui più questo argomento" : "Ora segui questo argomento";
  } catch (const ApiException& failure) {
    text = failure.message();
  }
  // The token is tested first, as get_mapped() would touch a destroyed screen; a screen that is no
  // longer on display stays silent.
  if (alive && get_mapped()) messages.show(text);
}

}  // namespace orvane
