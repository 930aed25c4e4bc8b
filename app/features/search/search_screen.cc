/*
 * Sends submitted texts to SearchController and draws whatever state it publishes. onStateChanged
 * chooses between progress, failure, hint and results, and showResults keeps the existing rows
 * when the new items merely extend them. Rows are therefore only appended or cleared together, so
 * a row's index stays valid for its key handler and for openedRow_, which brings the focus back
 * after an article was opened.
 */
#include "features/search/search_screen.h"

#include <algorithm>
#include <exception>

#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/arrow_keys.h"
#include "core/ui/icon_button.h"
#include "core/ui/icons.h"
#include "core/ui/image_loader.h"
#include "core/ui/scroll_end.h"
#include "features/article/article_routes.h"
#include "features/search/search_controller.h"

namespace orvane {
namespace {

// The message shown for a failed search: the service's own for an ApiException.
std::string messageOf(const std::exception_ptr& error) {
  // Rethrowing is the way to learn the type behind an exception_ptr. ApiException has the first
  // handler so that its own message is used; a null pointer throws nothing and ends at the fixed
  // text.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ApiException& failure) {
    return failure.message();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
  }
  return "errore sconosciuto";
}

// Whether the rows shown are the first items of `items`, in order.
bool continues(const std::vector<std::unique_ptr<ArticleListTile>>& rows,
               const std::vector<Article>& items) {
  // Rows 4, 7 continue into items 4, 7, 9 but not into 4, 9, 7 or just 4. No rows at all continue
  // into any list.
  if (rows.size() > items.size()) return false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i]->article().id != items[i].id) return false;
  }
  return true;
}

}  // namespace

std::string resultCountText(std::int64_t total) {
  // 999 gives "999 risultati", while 1000 and above give the "Almeno" text; zero takes the plural.
  if (total >= 1000) return "Almeno 1.000 risultati";
  return total == 1 ? "1 risultato" : std::to_string(total) + " risultati";
}

SearchScreen::SearchScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      search_(services.get<SearchController>()),
      images_(services.get<ImageLoader>()),
      topBar_("", [this] { services_.get<Router>().back(); }),
      footer_("search", "Fine dei risultati", [this] { _loadMore(); }) {
  set_name("search_screen");
  get_style_context()->add_class("search-screen");

  field_.set_name("search_field");
  field_.set_placeholder_text("Cerca nelle tue fonti…");
  field_.set_has_frame(false);
  field_.get_style_context()->add_class("search-field");
  field_.signal_activate().connect([this] { submit(); });
  // Connected ahead of the default handler, so that Down reaches onFieldKey before the entry or
  // GTK's own focus movement uses it.
  field_.signal_key_press_event().connect(sigc::mem_fun(*this, &SearchScreen::onFieldKey), false);
  setAccessibleName(field_, "Cerca nelle tue fonti…");
  topBar_.setTitleWidget(field_);

  setIconButton(submit_, icons::kSearch, "Cerca");
  submit_.set_name("search_submit");
  submit_.get_style_context()->add_class("flat");
  submit_.signal_clicked().connect([this] { submit(); });
  topBar_.pack_start(submit_, Gtk::PACK_SHRINK);
  pack_start(topBar_, Gtk::PACK_SHRINK);

  failure_.set_name("search_failure");
  failure_.set_halign(Gtk::ALIGN_CENTER);
  failure_.set_valign(Gtk::ALIGN_CENTER);
  failure_.set_line_wrap(true);
  failure_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  failure_.set_justify(Gtk::JUSTIFY_CENTER);
  failure_.property_margin() = 32;

  list_.set_name("search_list");
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  list_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Reacts to movement only; when the results are too short to scroll, the footer's callback is
  // what asks for the next page.
  list_.get_vadjustment()->signal_value_changed().connect([this] { _onScroll(); });
  rowsBox_.property_margin() = 16;
  rowsBox_.set_margin_bottom(0);
  count_.set_name("search_count");
  count_.set_xalign(0);
  count_.set_margin_start(16);
  count_.set_margin_top(12);
  count_.get_style_context()->add_class("dim-label");
  // Keeps show_all_children() below from showing the label while it is empty; showResults decides
  // on its visibility.
  count_.set_no_show_all(true);
  content_.pack_start(count_, Gtk::PACK_SHRINK);
  content_.pack_start(rowsBox_, Gtk::PACK_SHRINK);
  content_.pack_start(footer_, Gtk::PACK_SHRINK);
  // With the list's adjustment set on both nested containers, GTK scrolls a row into view when it
  // takes the focus.
  content_.set_focus_vadjustment(list_.get_vadjustment());
  clamp_.set_focus_vadjustment(list_.get_vadjustment());
  clamp_.add(content_);
  list_.add(clamp_);

  status_.setError(failure_);
  status_.setEmpty(hint_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();

  stateChanged_ = search_.signalChanged().connect([this] { onStateChanged(); });
  // The controller may still hold results from an earlier visit, and the signal will not repeat
  // them.
  onStateChanged();
}

// Both callbacks capture this: the controller may signal later, and the idle callback may still be
// pending.
SearchScreen::~SearchScreen() {
  stateChanged_.disconnect();
  restoreFocus_.disconnect();
}

void SearchScreen::on_map() {
  Gtk::Box::on_map();
  // After the router's stack has moved the focus into the newly shown screen.
  if (!restoreFocus_.connected()) {
    restoreFocus_ = Glib::signal_idle().connect([this] {
      restoreFocus();
      // Ends the idle source after one run; connected() is then false, and the next mapping can
      // schedule it again.
      return false;
    });
  }
}

// openedRow_ is not cleared by use: it holds until showResults starts a different list.
void SearchScreen::restoreFocus() {
  // Back from an article, the focus returns to the result it was opened from.
  if (openedRow_ && *openedRow_ < rows_.size() && status_.showsContent()) {
    rows_[*openedRow_]->grab_focus();
  } else {
    field_.grab_focus();
  }
}

void SearchScreen::submit() {
  spawn(search_.search(field_.get_text()));
}

void SearchScreen::onStateChanged() {
  const AsyncValue<SearchState>& value = search_.value();
  if (value.isLoading()) {
    status_.showLoading();
    return;
  }
  if (!value.hasData()) {
    failure_.set_text("Errore di ricerca: " + messageOf(value.error()));
    status_.showError();
    return;
  }
  const SearchState& state = value.value();
  // The order of these checks matters. A running search already has hasSearched set and no items,
  // so without the loading check first it would read as "no results"; the untouched initial state
  // is empty too, so hasSearched is tested before the items.
  if (state.isLoading) {
    status_.showLoading();
  } else if (state.error) {
    hint_.setHint(icons::kInfo, *state.error);
    status_.showEmpty();
  } else if (!state.hasSearched) {
    hint_.setHint(icons::kSearch, "Cerca un argomento o una parola chiave (almeno 2 caratteri).");
    status_.showEmpty();
  } else if (state.items.empty()) {
    hint_.setHint(icons::kSearchOff, "Nessun risultato per questa ricerca.");
    status_.showEmpty();
  } else {
    showResults(state);
    status_.showContent();
  }
}

void SearchScreen::showResults(const SearchState& state) {
  if (!continues(rows_, state.items)) {
    // Destroying the tiles also takes them out of rowsBox_. The loop below then starts at 0,
    // whereas with 50 matching rows and 100 items it adds only 50 to 99.
    rows_.clear();
    openedRow_.reset();
    list_.get_vadjustment()->set_value(0);
  }
  for (std::size_t i = rows_.size(); i < state.items.size(); ++i) {
    const Article& article = state.items[i];
    auto row = std::make_unique<ArticleListTile>(images_, article,
                                                 [this](const Article& a) { _openArticle(a); });
    row->set_name("search_" + std::to_string(article.id));
    row->signal_key_press_event().connect(
        [this, i](GdkEventKey* event) { return onRowKey(event, i); }, false);
    rowsBox_.pack_start(*row, Gtk::PACK_SHRINK);
    row->show();
    rows_.push_back(std::move(row));
  }
  footer_.update(state.isLoadingMore, state.nextCursor.has_value());
  // Without a total from the service the label is hidden, so an old text left in it is not seen.
  if (state.total) count_.set_text(resultCountText(*state.total));
  count_.set_visible(state.total.has_value());
}

bool SearchScreen::onFieldKey(GdkEventKey* event) {
  // rows_ can still hold earlier results while a hint or the progress ring is shown, hence the
  // check that the list itself is visible.
  if (event->keyval != GDK_KEY_Down || rows_.empty() || !status_.showsContent()) return false;
  rows_.front()->grab_focus();
  return true;
}

bool SearchScreen::onRowKey(GdkEventKey* event, std::size_t index) {
  const std::optional<long> step = listArrowStep(event);
  if (!step) return false;
  // Computed as a signed number: Up from row 0 gives -1, which leads back to the field, where an
  // unsigned index would wrap to a huge value.
  const long target = static_cast<long>(index) + *step;
  if (target < 0) {
    // Leaves the text unselected, so the next key typed does not replace it.
    field_.grab_focus_without_selecting();
  } else {
    focusWithin(target, rows_.size(), [this](std::size_t i) { rows_[i]->grab_focus(); });
  }
  return true;
}

void SearchScreen::_openArticle(const Article& article) {
  auto row = std::find_if(rows_.begin(), rows_.end(),
                          [&](const auto& each) { return each->article().id == article.id; });
  // Noted before the push, so the position is in place when this screen is mapped again.
  if (row != rows_.end()) openedRow_ = static_cast<std::size_t>(row - rows_.begin());
  services_.get<Router>().push(routes::article(article.id));
}

void SearchScreen::_onScroll() {
  if (nearTheEnd(list_.get_vadjustment())) _loadMore();
}

void SearchScreen::_loadMore() {
  // The controller guards against a second request while one is loading.
  spawn(search_.loadMore());
}

}  // namespace orvane
