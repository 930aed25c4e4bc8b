/*
 * Mirrors the state of SavedController as a column of rows. Each change signal runs
 * onSavedChanged, which settles between loading, error and content and has showRows fit the tiles
 * to the items. Removing an article changes no row directly: it starts a task on the controller,
 * and the row goes once a later state no longer lists it. After showRows, tiles_ matches the items
 * one to one, in order.
 */
#include "features/saved/saved_screen.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "content/article_parts.h"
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
#include "core/ui/transient_messages.h"
#include "features/article/article_routes.h"
#include "features/saved/saved_controller.h"

namespace orvane {
namespace {

constexpr const char* kGenericError = "Impossibile caricare i salvati.";
constexpr const char* kRemoveTooltip = "Rimuovi dai salvati";
constexpr const char* kRemoveNamePrefix = "Rimuovi dai salvati: ";
constexpr const char* kRemoved = "Articolo rimosso dai salvati";

std::string rowKey(std::int64_t id) {
  return "saved_" + std::to_string(id);
}

// Named with the article's title: a screen reader lists one such button per row.
std::unique_ptr<Gtk::Widget> removeButton(const Article& article, std::function<void()> onRemove) {
  auto button = std::make_unique<Gtk::Button>();
  button->set_name("saved_remove_" + std::to_string(article.id));
  setIconButton(*button, icons::kBookmarkRemove, kRemoveTooltip, 20);
  setAccessibleName(*button, kRemoveNamePrefix + article.title);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->signal_clicked().connect(std::move(onRemove));
  // addRow calls only show() on the finished row, which does not reach children, so the button
  // makes itself and its icon visible here.
  button->show_all();
  return button;
}

}  // namespace

SavedScreen::SavedScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      saved_(services.get<SavedController>()),
      images_(services.get<ImageLoader>()),
      errorView_("saved", "Impossibile caricare i salvati", [this] { spawn(saved_.refresh()); }),
      list_(*this, "saved_list", "saved_refreshing", [this] { return saved_.refresh(); }),
      emptyView_("saved_empty", icons::kBookmark, 56, "Nessun articolo salvato",
                 "Usa il pulsante \"Salva\" nel lettore: gli articoli resteranno disponibili "
                 "anche senza connessione.") {
  set_name("home_section_saved");
  get_style_context()->add_class("saved-screen");
  set_hexpand(true);
  set_vexpand(true);

  rows_.set_name("saved_rows");
  rows_.property_margin() = 16;
  loadingMore_.set_name("saved_loading_more");
  loadingMore_.set_halign(Gtk::ALIGN_CENTER);
  setMargins(loadingMore_, 0, 0, 8, 24);
  content_.pack_start(offlineBanner_, Gtk::PACK_SHRINK);
  content_.pack_start(emptyView_, Gtk::PACK_EXPAND_WIDGET);
  content_.pack_start(rows_, Gtk::PACK_SHRINK);
  content_.pack_start(loadingMore_, Gtk::PACK_SHRINK);
  clamp_.add(content_);
  list_.setContent(clamp_);
  content_.set_focus_vadjustment(clamp_.get_focus_vadjustment());
  auto position = list_.scrollPosition();
  position->signal_value_changed().connect([this] { onScroll(); });
  // The adjustment also reports changed sizes, not just movement: a first page too short to scroll
  // still leads to onScroll, which can then ask for the next one.
  position->signal_changed().connect([this] { onScroll(); });

  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);

  savedChanged_ = saved_.signalChanged().connect([this] { onSavedChanged(); });
  // The signal reports only later changes, so the state the controller already holds is drawn by
  // hand once.
  onSavedChanged();
}

// The controller is not owned here and may signal later, so the connection to this object is cut
// first; ending lifetime_ then tells removals still waiting that the screen is gone.
SavedScreen::~SavedScreen() {
  savedChanged_.disconnect();
  lifetime_.end();
}

void SavedScreen::onSavedChanged() {
  const AsyncValue<SavedState>& value = saved_.value();
  if (!showLoadingOrError(status_, value, errorView_, kGenericError)) return;
  const SavedState& state = value.value();
  showRows(state);
  offlineBanner_.set_visible(state.isOffline);
  emptyView_.set_visible(state.items.empty());
  rows_.set_visible(!state.items.empty());
  loadingMore_.set_visible(state.isLoadingMore);
  status_.showContent();
}

void SavedScreen::showRows(const SavedState& state) {
  // The rows that still stand in the same order keep their widgets (focus, images): a
  // removal takes out one row, a next page appends; anything else rebuilds the rows.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // During the constructor the screen is not in a window yet, so the cast yields null and no focus
  // is tracked. The focus is read before any row is taken out, as removing a focused widget loses
  // it.
  Gtk::Widget* focus = window != nullptr ? window->get_focus() : nullptr;
  std::optional<std::size_t> focusedGone;
  std::vector<std::unique_ptr<ArticleListTile>> kept;
  std::size_t next = 0;
  // One pass matches tiles to items. With tiles 1, 2, 3 and items 1, 3, tile 1 is kept, tile 2 is
  // removed and tile 3 is kept; if 2 had the focus, focusedGone is 1 and the focus goes to 3. With
  // items 9, 1, 2, nothing matches 9, so the tiles all go and new ones are built.
  for (auto& tile : tiles_) {
    if (next < state.items.size() && tile->article().id == state.items[next].id) {
      tile->updateFlags(state.items[next]);  // read meanwhile, for example
      kept.push_back(std::move(tile));
      ++next;
      continue;
    }
    if (focus != nullptr && (focus == tile.get() || focus->is_ancestor(*tile)))
      focusedGone = kept.size();
    rows_.remove(*tile);
  }
  // Removed tiles stay owned by the old vector until this assignment destroys them, so the focus
  // pointer remains valid throughout the loop above.
  tiles_ = std::move(kept);
  for (std::size_t i = next; i < state.items.size(); ++i) addRow(state.items[i]);
  // The keyboard stays in the list: the row that took the removed one's place.
  if (focusedGone && !tiles_.empty())
    tiles_[std::min(*focusedGone, tiles_.size() - 1)]->grab_focus();
}

void SavedScreen::addRow(const Article& article) {
  // Copied, because the remove callback runs long after the reference to the state's item may have
  // ended.
  const std::int64_t id = article.id;
  auto tile = std::make_unique<ArticleListTile>(
      images_, article,
      [this](const Article& a) { services_.get<Router>().push(routes::article(a.id)); },
      removeButton(article, [this, id] { remove(id); }));
  tile->set_name(rowKey(id));
  ArticleListTile* row = tile.get();
  tile->signal_key_press_event().connect(
      [this, row](GdkEventKey* event) { return onRowKey(event, row); }, false);
  rows_.pack_start(*tile, Gtk::PACK_SHRINK);
  tile->show();
  tiles_.push_back(std::move(tile));
}

bool SavedScreen::onRowKey(GdkEventKey* event, const ArticleListTile* row) {
  // The position is looked up at each key press, since a removal shifts the rows below it and an
  // index stored in addRow would go stale.
  auto found = std::find_if(tiles_.begin(), tiles_.end(),
                            [row](const auto& tile) { return tile.get() == row; });
  if (found == tiles_.end()) return false;
  if (event->keyval == GDK_KEY_Delete && plainKey(event)) {
    remove(row->article().id);
    return true;
  }
  const std::optional<long> step = listArrowStep(event);
  if (!step) return false;
  focusWithin((found - tiles_.begin()) + *step, tiles_.size(),
              [this](std::size_t i) { tiles_[i]->grab_focus(); });
  return true;
}

void SavedScreen::onScroll() {
  if (!nearTheEnd(list_.scrollPosition()) || !saved_.value().hasData()) return;
  const SavedState& state = saved_.value().value();
  // Scrolling can fire many times near the end; the loading flag keeps that from starting a second
  // request, and a missing cursor means there is no further page.
  if (state.nextCursor && !state.isLoadingMore) spawn(saved_.loadMore());
}

void SavedScreen::remove(std::int64_t id) {
  spawn(_remove(id, lifetime_.token()));
}

Task<void> SavedScreen::_remove(std::int64_t id, LifetimeToken alive) {
  // Fetched before the wait, so that a refusal can be shown afterwards without touching the
  // screen, which may have been destroyed by then.
  TransientMessages& messages = services_.get<TransientMessages>();
  std::string refusal;
  try {
    co_await saved_.unsave(id);
  } catch (const ApiException& failure) {
    refusal = failure.message();
  }
  if (!refusal.empty()) {
    messages.show(refusal);
    co_return;
  }
  // The token is tested first because get_mapped() needs a living screen. Success is announced
  // only while the screen is visible, whereas a refusal is shown in either case.
  if (alive && get_mapped()) messages.show(kRemoved);
}

}  // namespace orvane
