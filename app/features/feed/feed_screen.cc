/*
 * Shows the feed state as one scrolled column, with the first article in a featured card and the
 * rest in a grid, so grid index i is article i + 1. A change of the state arrives in
 * onFeedChanged(), and showList() uses the controller's lastChange() to rebuild, extend or patch
 * the cards. Keys, scrolling and buttons do not touch the list themselves: they spawn controller
 * tasks, and the cards follow when the state signals again.
 */
#include "features/feed/feed_screen.h"

#include <algorithm>
#include <exception>

#include "core/api/api_exception.h"
#include "core/async/shared_task.h"
#include "core/async/spawn.h"
#include "core/models/source.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/arrow_keys.h"
#include "core/ui/image_loader.h"
#include "core/ui/scroll_end.h"
#include "core/ui/transient_messages.h"
#include "core/utils/diagnostics.h"
#include "features/article/article_routes.h"
#include "features/briefing/briefing_card.h"
#include "features/briefing/briefing_today_watch.h"
#include "features/cluster/cluster_routes.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_read_marks.h"
#include "features/sources/sources_controller.h"

namespace orvane {
namespace {

constexpr const char* kGenericError = "Impossibile caricare il feed.";

// Awaits one operation of the feed state; its failure ends as a diagnostic line.
Task<void> awaitLogged(Task<void> work, const char* what) {
  // Both handlers end the exception here, so a spawned operation finishes normally and
  // refreshBoth() can go on to its second wait after the first one failed.
  std::string failure;
  try {
    co_await std::move(work);
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  if (!failure.empty()) debugPrint(kFeedComponent, std::string(what) + " failed: " + failure);
}

// Runs both refreshes at the same time and completes when both have.
Task<void> refreshBoth(Task<void> feed, Task<void> briefing) {
  SharedTask<void> briefingRun(awaitLogged(std::move(briefing), "briefing refresh"));
  co_await awaitLogged(std::move(feed), "refresh");
  co_await briefingRun;
}

// The two limits differ in kind: a width equal to kTwoColumnsFrom already gives two columns, while
// one equal to kThreeColumnsAbove still gives two, and one pixel more gives three.
int columnsFor(int width) {
  if (width < FeedScreen::kTwoColumnsFrom) return 1;
  return width <= FeedScreen::kThreeColumnsAbove ? 2 : 3;
}

}  // namespace

FeedScreen::FeedScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      feed_(services.get<FeedController>()),
      sources_(services.get<SourcesController>()),
      images_(services.get<ImageLoader>()),
      errorView_([this] { spawn(awaitLogged(feed_.refresh(), "retry")); }),
      updateSlot_(services),
      categoryBar_([this](std::optional<std::string> category) {
        spawn(awaitLogged(feed_.setCategory(std::move(category)), "category change"));
      }),
      grid_(
          list_.scrollPosition(),
          [this](std::size_t index) {
            // Grid index 0 is article 1, as article 0 is in the featured card. at() throws if the
            // grid's count ever runs ahead of the list, so the two must change together.
            return makeGridCard(feed_.value().value().items.at(index + 1));
          },
          sigc::mem_fun(*this, &FeedScreen::bindGridCard)),
      footer_([this] { spawn(awaitLogged(feed_.loadMore(), "next page")); }) {
  set_name("home_section_feed");
  get_style_context()->add_class("feed-screen");
  set_hexpand(true);
  set_vexpand(true);

  list_.scrollPosition()->signal_value_changed().connect([this] { _onScroll(); });

  updateSlot_.set_name("feed_update_slot");
  setMargins(updateSlot_, 16, 16, 16, 0);
  briefingSlot_.set_name("feed_briefing_slot");
  briefingCard_ = std::make_unique<BriefingCard>(services);
  briefingSlot_.pack_start(*briefingCard_, Gtk::PACK_SHRINK);
  setMargins(featuredSlot_, 16, 16, 16, 0);
  grid_.set_name("feed_grid");
  grid_.property_margin() = 16;

  content_.pack_start(updateSlot_, Gtk::PACK_SHRINK);
  content_.pack_start(offlineBanner_, Gtk::PACK_SHRINK);
  content_.pack_start(briefingSlot_, Gtk::PACK_SHRINK);
  content_.pack_start(categoryBar_, Gtk::PACK_SHRINK);
  content_.pack_start(emptyView_, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_start(featuredSlot_, Gtk::PACK_SHRINK);
  content_.pack_start(grid_, Gtk::PACK_SHRINK);
  content_.pack_start(footer_, Gtk::PACK_SHRINK);
  clamp_.add(content_);
  list_.setContent(clamp_);
  // GTK moves this adjustment to keep the focused child of content_ in view, so keyboard focus
  // scrolls the list.
  content_.set_focus_vadjustment(clamp_.get_focus_vadjustment());

  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);

  // The connections are kept because the controllers come from the service container and their
  // signals can fire after this screen is gone.
  feedChanged_ = feed_.signalChanged().connect([this] { onFeedChanged(); });
  sourcesChanged_ = sources_.signalChanged().connect([this] { showCategories(); });
  unreadChanged_ = feed_.signalUnreadChanged().connect(
      [this] { categoryBar_.setUnreadCounts(feed_.unreadCounts()); });
  // A signal sent before the connection is not repeated, so the state that already exists is shown
  // here.
  onFeedChanged();
  // Once on screen, in the first pause of the main loop.
  signal_map().connect([this] {
    // Mapping can happen again each time the screen is shown; these tests keep a pending or
    // finished preparation from being repeated. Returning false from the idle handler makes it run
    // once.
    if (!featured_ && !preparing_.connected())
      preparing_ = Glib::signal_idle().connect([this] {
        prepareCards();
        return false;
      });
  });
}

// The handlers capture this, so they are cut off before the members they use are destroyed.
FeedScreen::~FeedScreen() {
  feedChanged_.disconnect();
  sourcesChanged_.disconnect();
  unreadChanged_.disconnect();
  preparing_.disconnect();
}

std::vector<std::string> FeedScreen::_categories() const {
  const auto& sources = sources_.value();
  return sources.hasData() ? sourceCategories(sources.value()) : std::vector<std::string>{};
}

void FeedScreen::onFeedChanged() {
  const AsyncValue<FeedState>& value = feed_.value();
  // makeGridCard() and bindGridCard() read the list from the state, so the grid must be emptied
  // before it can ask for an item that is gone. Clearing listShown_ also makes the next list a
  // full rebuild, whatever kind of change brings it.
  if (!value.hasData()) {
    // The cards show the articles of the feed state, which has none now.
    listShown_ = false;
    if (featured_) featured_->hide();
    grid_.setCount(0, 0);
  }
  if (!showLoadingOrError(status_, value, errorView_, kGenericError)) return;
  showList(value.value());
  status_.showContent();
}

void FeedScreen::showList(const FeedState& state) {
  const FeedChange& change = feed_.lastChange();
  // A change of kind status matches no branch: the cards stay as they are and the lines below
  // update the banner and footer.
  if (!listShown_ || change.kind == FeedChange::Kind::replaced) {
    rebuildCards(state);
  } else if (change.kind == FeedChange::Kind::appended) {
    // Both numbers drop by one for the featured article. When 20 articles grow to 40, appendedFrom
    // is 20 and the call is setCount(39, 19): cards at grid index 0 to 18 keep their binding.
    grid_.setCount(state.items.size() - 1, change.appendedFrom - 1);
  } else if (change.kind == FeedChange::Kind::flags) {
    updateCardFlags(state, change.articleId);
  }
  // Set before showCategories(), which returns at once while it is false.
  listShown_ = true;
  offlineBanner_.set_visible(state.isOffline);
  briefingSlot_.set_visible(!state.category);
  showCategories();
  emptyView_.set_visible(state.items.empty());
  featuredSlot_.set_visible(!state.items.empty());
  // A single article fills the featured card and leaves the grid without items.
  grid_.set_visible(state.items.size() > 1);
  footer_.set_visible(!state.items.empty());
  footer_.update(state.isLoadingMore, state.nextCursor.has_value());
}

void FeedScreen::showCategories() {
  // The sources can change while the feed has no list; the selected category is read from the feed
  // state, so this waits until a list is shown. showList() calls it again then.
  if (!listShown_) return;
  std::vector<std::string> categories = _categories();
  categoryBar_.setCategories(categories, feed_.value().value().category);
  categoryBar_.set_visible(!categories.empty());
}

// The featured card is made once and bound again for later lists, so its handlers are connected a
// single time. In the grid, changedFrom 0 marks all bound cards as outdated. The empty case is
// split off because size() - 1 would wrap around on an unsigned zero.
void FeedScreen::rebuildCards(const FeedState& state) {
  if (state.items.empty()) {
    if (featured_) featured_->hide();
  } else if (featured_) {
    featured_->bind(state.items.front());
    featured_->show();
  } else {
    makeFeaturedCard(state.items.front());
  }
  grid_.setCount(state.items.empty() ? 0 : state.items.size() - 1, 0);
}

void FeedScreen::makeFeaturedCard(const Article& article) {
  featured_ = std::make_unique<FeaturedArticleCard>(
      images_, article, [this](const Article& a) { _openArticle(a); },
      [this](const Article& a) { _openCluster(a); });
  featured_->set_name("featured_article");
  featured_->offerReadToggle([this](const Article& a) { toggleRead(a); });
  // With false the handler runs before the card's default key handling, and returning true stops
  // the event there. Index 0 is the featured article.
  featured_->signal_key_press_event().connect(
      [this](GdkEventKey* event) { return onCardKey(event, 0); }, false);
  featuredSlot_.pack_start(*featured_, Gtk::PACK_SHRINK);
  featured_->show();
}

std::unique_ptr<ArticleCard> FeedScreen::makeGridCard(const Article& article) {
  auto card = std::make_unique<ArticleCard>(
      images_, article, [this](const Article& a) { _openArticle(a); },
      [this](const Article& a) { _openCluster(a); });
  card->set_hexpand(true);
  card->offerReadToggle([this](const Article& a) { toggleRead(a); });
  // The unique_ptr moves on to the grid, so the handler keeps a plain pointer to the card that
  // owns it. The index is looked up at each key press because the grid binds a card to other items
  // while scrolling; a spare card has none and lets the key pass.
  ArticleCard* shown = card.get();
  card->signal_key_press_event().connect(
      [this, shown](GdkEventKey* event) {
        std::optional<std::size_t> index = grid_.indexOf(*shown);
        return index && onCardKey(event, *index + 1);
      },
      false);
  return card;
}

void FeedScreen::prepareCards() {
  // With a featured card or data present, real cards exist or are about to, and samples would be
  // wasted work.
  if (featured_ || feed_.value().hasData()) return;
  // Cards made and measured while the first page is on its way: its answer then finds
  // the fonts, styles and widgets of the cards ready.
  Article sample;
  sample.title = "Orvane";
  sample.excerpt = "Orvane";
  sample.source = ArticleSource{0, "Orvane", std::nullopt, "rss"};
  sample.cluster = ClusterRef{0, 2};
  sample.publishedAt =
      std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
  // Setting featured_ here also stops the map handler from preparing again. The sample stays
  // hidden, and since listShown_ is still false the first list goes through rebuildCards(), which
  // binds the real article before showing the card.
  makeFeaturedCard(sample);
  featured_->hide();
  std::vector<std::unique_ptr<ArticleCard>> spare;
  for (int i = 0; i < kPreparedGridCards; ++i) spare.push_back(makeGridCard(sample));
  int minimum = 0;
  int natural = 0;
  // The sizes themselves are discarded; the measuring is what readies the cards.
  featured_->get_preferred_height_for_width(kPreparedWidth, minimum, natural);
  for (auto& card : spare)
    card->get_preferred_height_for_width(kPreparedWidth / 3, minimum, natural);
  grid_.addSpareCards(std::move(spare));
}

void FeedScreen::bindGridCard(ArticleCard& card, std::size_t index) {
  card.bind(feed_.value().value().items.at(index + 1));
}

// Changes the flags alone, leaving the rest of the card untouched. Articles without a card need
// nothing here: bindGridCard() reads the current state when they come into view.
void FeedScreen::updateCardFlags(const FeedState& state, std::int64_t articleId) {
  auto listed = std::find_if(state.items.begin(), state.items.end(),
                             [articleId](const Article& a) { return a.id == articleId; });
  if (listed == state.items.end()) return;
  if (featured_ && featured_->article().id == articleId) featured_->updateFlags(*listed);
  grid_.forEachCard([&](ArticleCard& card) {
    if (card.article().id == articleId) card.updateFlags(*listed);
  });
}

// The index counts articles, with the featured card as 0. The m key is consumed even when the
// index lies past the list; a key that is no arrow step is left to other handlers.
bool FeedScreen::onCardKey(GdkEventKey* event, std::size_t index) {
  if (event->keyval == GDK_KEY_m && plainKey(event)) {
    const std::vector<Article>& items = feed_.value().value().items;
    if (index < items.size()) toggleRead(items[index]);
    return true;
  }
  const std::optional<long> step = gridArrowStep(event, grid_.columns());
  if (!step) return false;
  // Signed, so that a step up can go below zero before it is clamped. With three columns, a step
  // of -3 from article 2 gives -1, clamped to 0, the featured card; from article 5 it gives 2. A
  // step of 3 from the featured card goes to 1, not 3.
  const long current = static_cast<long>(index);
  // The featured card is a row of its own: any step forward from it reaches the grid's
  // first card, and from the grid's first row up reaches it.
  const long target = current == 0 ? (*step > 0 ? 1 : -1) : std::max(0L, current + *step);
  focusWithin(target, featured_ ? grid_.count() + 1 : 0, [this](std::size_t i) { focusCard(i); });
  return true;
}

// Takes an article index. For the grid, focusItem() first scrolls the row into view and binds a
// card to it, so an article without a widget can be reached too.
void FeedScreen::focusCard(std::size_t index) {
  if (index == 0) {
    featured_->grab_focus();
  } else {
    grid_.focusItem(index - 1);
  }
}

// The id and the wanted flag are passed by value, so the task does not depend on the article
// reference, which may point into a list replaced meanwhile. The card itself changes when the
// state signals.
void FeedScreen::toggleRead(const Article& article) {
  spawn(setFeedArticleRead(feed_, services_.get<TransientMessages>(), article.id, !article.isRead));
}

// Steps from the focused card, counting articles as focusCard() does. When neither the featured
// card nor a grid card has the focus, current stays empty and articleSteps::target() picks the
// start.
void FeedScreen::stepCard(long step) {
  if (!listShown_ || !featured_ || feed_.value().value().items.empty()) return;
  std::optional<std::size_t> current;
  if (articleSteps::focusedAmong({featured_.get()})) {
    current = 0;
  } else if (const Gtk::Widget* child = grid_.get_focus_child()) {
    if (std::optional<std::size_t> index = grid_.indexOf(*child)) current = *index + 1;
  }
  if (auto next = articleSteps::target(current, step, grid_.count() + 1)) focusCard(*next);
}

void FeedScreen::on_size_allocate(Gtk::Allocation& allocation) {
  // The cards move to their columns before the grid is laid out at this width.
  grid_.setColumns(columnsFor(allocation.get_width()));
  Gtk::Box::on_size_allocate(allocation);
}

void FeedScreen::_openArticle(const Article& article) {
  services_.get<Router>().push(routes::article(article.id));
}

void FeedScreen::_openCluster(const Article& article) {
  if (article.cluster) services_.get<Router>().push(routes::cluster(article.cluster->id));
}

void FeedScreen::_onScroll() {
  // Runs at every movement of the scroll position, so the cheap tests come first. Without a cursor
  // there is no further page, and isLoadingMore holds back repeated requests while one is under
  // way.
  if (!nearTheEnd(list_.scrollPosition()) || !feed_.value().hasData()) return;
  const FeedState& state = feed_.value().value();
  if (state.nextCursor && !state.isLoadingMore) spawn(awaitLogged(feed_.loadMore(), "next page"));
}

Task<void> FeedScreen::_refresh() {
  return refreshBoth(feed_.refresh(), services_.get<BriefingTodayHolder>().refresh());
}

}  // namespace orvane
