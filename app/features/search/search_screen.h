// The search screen ("/search"): a top bar with the way back, the search field
// ("search_field", focused on opening; Enter submits) and the magnifier button
// ("search_submit"), and below it what the search state says: a progress ring, a hint,
// or the results as list rows ("search_" + id) with a footer that loads the next page.
// The next page also loads when the list is scrolled near its end.
//
// It watches the search state and appends rows when the results grow, so the scroll
// position and the focus survive a next page. Down in the field moves to the first
// result, Up and Down move between results (Up from the first goes back to the field),
// Enter opens the focused one; back from the article, the focus is on that result again.
// The state outlives the screen: opened again, it shows the last results with an empty
// field.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/article_cards.h"
#include "core/ui/article_steps.h"
#include "core/ui/page_footer.h"
#include "core/ui/screen_top_bar.h"
#include "core/ui/status_stack.h"
#include "core/ui/width_clamp.h"
#include "features/search/search_hint.h"

namespace orvane {

// "1 risultato", "12 risultati"; the service stops counting at a thousand.
std::string resultCountText(std::int64_t total);

class ImageLoader;
class SearchController;
class ServiceContainer;
struct SearchState;

class SearchScreen : public Gtk::Box {
 public:
  static constexpr int kRowSpacing = 10;

  explicit SearchScreen(ServiceContainer& services);
  ~SearchScreen() override;

  Glib::RefPtr<Gtk::Adjustment> scrollPosition() { return list_.get_vadjustment(); }

 protected:
  void on_map() override;

 private:
  void restoreFocus();
  void submit();
  void onStateChanged();
  void showResults(const SearchState& state);
  bool onFieldKey(GdkEventKey* event);
  bool onRowKey(GdkEventKey* event, std::size_t index);
  void _openArticle(const Article& article);
  void _onScroll();
  void _loadMore();

  ServiceContainer& services_;
  SearchController& search_;
  ImageLoader& images_;
  sigc::connection stateChanged_;
  sigc::connection restoreFocus_;

  ScreenTopBar topBar_;
  Gtk::Entry field_;
  Gtk::Button submit_;

  StatusStack status_{"search"};
  Gtk::Label failure_;
  SearchHint hint_;
  Gtk::ScrolledWindow list_;
  WidthClamp clamp_{kCardListMaxWidth};
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Label count_;
  Gtk::Box rowsBox_{Gtk::ORIENTATION_VERTICAL, kRowSpacing};
  PageFooter footer_;
  std::vector<std::unique_ptr<ArticleListTile>> rows_;
  std::optional<std::size_t> openedRow_;  // the row whose article was opened last
  ArticleStepKeys stepKeys_{*this, [this](long step) { articleSteps::stepAmong(rows_, step); }};
};

}  // namespace orvane
