// The first section of the home shell: the user's articles, the newest as the featured
// card and the others in a grid of 1, 2 or 3 columns (by the width the feed has: below
// 600, up to 1200, above), the chips of the categories of the user's sources, the offline
// banner, the briefing card (with no category selected), the slot of the update card,
// paging near the end of the list and a footer. Refreshing also refreshes today's
// briefing, at the same time.
//
// It watches the feed state and updates only what changed: a next page adds rows to the
// grid, a flag change updates the cards of one article, so the scroll position and the
// focus survive. The grid keeps card widgets only near the visible rows (feed_grid.h). Pulling past
// the top (touchpad or touch), F5 and Ctrl+R refresh the feed, with a progress ring above the list
// meanwhile. The cards take the focus in reading order, the arrow keys move it between them, Enter
// opens the focused one; j / n and k / p step along them, m marks it read or unread.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/article_cards.h"
#include "core/async/task.h"
#include "core/ui/article_steps.h"
#include "core/ui/banners.h"
#include "core/ui/refreshable_list.h"
#include "core/ui/status_stack.h"
#include "core/ui/width_clamp.h"
#include "features/feed/category_bar.h"
#include "features/feed/feed_grid.h"
#include "features/feed/feed_status_views.h"
#include "features/updates/update_card_slot.h"

namespace orvane {

class BriefingCard;
class FeedController;
class ImageLoader;
class ServiceContainer;
class SourcesController;
struct FeedState;

class FeedScreen : public Gtk::Box {
 public:
  // Widths of the feed from which the grid has two and then three columns.
  static constexpr int kTwoColumnsFrom = 600;
  static constexpr int kThreeColumnsAbove = 1200;
  // Grid cards made while the first page loads (two rows of three), and the width they
  // are measured at.
  static constexpr int kPreparedGridCards = 6;
  static constexpr int kPreparedWidth = 1200;

  explicit FeedScreen(ServiceContainer& services);
  ~FeedScreen() override;

  // Back to the top: from far down (more than three visible heights) a jump to two
  // visible heights first, then a 400 ms cubic ease-out to 0.
  void scrollToTop() { list_.scrollToTop(); }

  int columns() const { return grid_.columns(); }
  bool refreshing() const { return list_.refreshing(); }
  RefreshableList& refreshableList() { return list_; }
  Glib::RefPtr<Gtk::Adjustment> scrollPosition() { return list_.scrollPosition(); }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void onFeedChanged();
  // The categories of the user's sources; none while they load or when loading failed.
  std::vector<std::string> _categories() const;
  // Applies the feed's last change to the cards, then shows the parts around them.
  void showList(const FeedState& state);
  // The chips, when the list is shown; the sources change apart from the feed.
  void showCategories();
  void rebuildCards(const FeedState& state);
  void updateCardFlags(const FeedState& state, std::int64_t articleId);
  void makeFeaturedCard(const Article& article);
  std::unique_ptr<ArticleCard> makeGridCard(const Article& article);
  // While the first page loads, the cards it will need.
  void prepareCards();
  // The grid's item `index` is the article after the featured one.
  void bindGridCard(ArticleCard& card, std::size_t index);
  // Arrow keys on a card; `index` in reading order, the featured card first.
  bool onCardKey(GdkEventKey* event, std::size_t index);
  void focusCard(std::size_t index);
  // j / k: the next or previous card in reading order from the focused one.
  void stepCard(long step);
  // m on a card, or its context menu.
  void toggleRead(const Article& article);

  void _openArticle(const Article& article);
  void _openCluster(const Article& article);
  void _onScroll();
  // Never fails: a failure ends as a diagnostic line.
  Task<void> _refresh();

  ServiceContainer& services_;
  FeedController& feed_;
  SourcesController& sources_;
  ImageLoader& images_;
  sigc::connection feedChanged_;
  sigc::connection sourcesChanged_;
  sigc::connection unreadChanged_;
  sigc::connection preparing_;

  StatusStack status_{"feed"};
  FeedErrorState errorView_;
  RefreshableList list_{*this, "feed_list", "feed_refreshing", [this] { return _refresh(); }};
  WidthClamp clamp_{kCardListMaxWidth};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  // The update and briefing cards go into these, each with its margin of 16 left, top
  // and right; empty, they take no space.
  UpdateCardSlot updateSlot_;
  OfflineBanner offlineBanner_;
  Gtk::Box briefingSlot_{Gtk::ORIENTATION_VERTICAL, 0};  // shown with no category selected
  CategoryBar categoryBar_;
  EmptyFeedState emptyView_;
  Gtk::Box featuredSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  FeedGrid grid_;
  FeedFooter footer_;

  std::unique_ptr<BriefingCard> briefingCard_;
  std::unique_ptr<FeaturedArticleCard> featured_;
  bool listShown_ = false;
  ArticleStepKeys stepKeys_{*this, [this](long step) { stepCard(step); }};
};

}  // namespace orvane
