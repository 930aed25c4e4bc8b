/*
 * Shows the briefing archive as a scrolling column of clickable cards, with loading, error and
 * empty states in the same place. The screen follows a BriefingArchiveController obtained from the
 * service container: each change signal leads to onArchiveChanged(), which picks the state and
 * rebuilds the cards when there is a list. Retrying discards that controller and follows a fresh
 * one, whose constructor loads again. A click on a card pushes the route of its briefing.
 */
#include "features/briefing/briefing_archive_screen.h"

#include <string>

#include "core/api/api_exception.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/utils/time_texts_it.h"
#include "features/briefing/briefing_archive_controller.h"
#include "features/briefing/briefing_routes.h"
#include "features/briefing/briefing_text.h"

namespace orvane {
namespace {

constexpr const char* kGenericError = "Impossibile caricare l'archivio.";

// The card of one summary: a tinted round badge with the sun, then the title (2 lines),
// the long date and the intro (2 lines).
std::unique_ptr<Gtk::Button> makeTile(const BriefingSummary& summary) {
  // The caller owns the button through the unique_ptr, while the widgets inside are managed and
  // end with their containers.
  auto tile = std::make_unique<Gtk::Button>();
  tile->set_name("briefing_archive_" + std::to_string(summary.id));
  tile->get_style_context()->add_class("card");
  tile->get_style_context()->add_class("briefing-archive-tile");
  setAccessibleName(*tile, summary.title);
  setAccessibleDescription(
      *tile, joinTexts({summary.date ? formatLongDateIt(*summary.date) : "", summary.intro}));

  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 16));
  auto* badge = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  badge->get_style_context()->add_class("briefing-badge");
  // Without an intro the text is short and the badge sits centred beside it; with one, it stays at
  // the top next to the title.
  badge->set_valign(summary.intro.empty() ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  auto* sun = Gtk::manage(new Gtk::Image());
  setupIcon(*sun, icons::kSun, 20);
  sun->set_halign(Gtk::ALIGN_CENTER);
  sun->set_valign(Gtk::ALIGN_CENTER);
  sun->set_vexpand(true);
  badge->pack_start(*sun, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*badge, Gtk::PACK_SHRINK);

  auto* lines = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0));
  lines->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::manage(new Gtk::Label());
  setupBriefingText(*title, summary.title, "briefing-tile-title", {.lines = 2});
  lines->pack_start(*title, Gtk::PACK_SHRINK);
  // The date and the intro are optional; a missing one adds no label, so no empty line or margin
  // remains in the card.
  if (summary.date) {
    auto* date = Gtk::manage(new Gtk::Label());
    setupBriefingText(*date, formatLongDateIt(*summary.date), "briefing-label-small");
    date->set_margin_top(2);
    lines->pack_start(*date, Gtk::PACK_SHRINK);
  }
  if (!summary.intro.empty()) {
    auto* intro = Gtk::manage(new Gtk::Label());
    setupBriefingText(*intro, summary.intro, "briefing-tile-intro", {.lines = 2});
    intro->set_margin_top(4);
    lines->pack_start(*intro, Gtk::PACK_SHRINK);
  }
  row->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
  tile->add(*row);
  tile->show_all();
  return tile;
}

}  // namespace

BriefingArchiveScreen::BriefingArchiveScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      router_(services.get<Router>()),
      topBar_("Archivio briefing", [this] { router_.back(); }),
      emptyView_("briefing_archive_empty", icons::kHistory, 56, "Nessun briefing",
                 "I briefing degli ultimi giorni compariranno qui."),
      errorView_("briefing_archive", "Impossibile caricare l'archivio", [this] { retry(); }) {
  set_name("briefing_archive_screen");
  list_.set_name("briefing_archive_list");
  list_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  list_.set_hexpand(true);
  list_.set_vexpand(true);
  column_.property_margin() = 16;
  // Lets the list scroll along when the keyboard moves the focus to a card outside the visible
  // part.
  column_.set_focus_vadjustment(list_.get_vadjustment());
  clamp_.add(column_);
  list_.add(clamp_);

  pack_start(topBar_, Gtk::PACK_SHRINK);
  status_.setEmpty(emptyView_);
  status_.setError(errorView_);
  status_.setContent(list_);
  pack_start(status_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // Comes last, because it sets the status view at once and so needs its empty, error and content
  // children in place.
  follow();
}

// The controller belongs to the container and can outlive this screen; its signal would otherwise
// call a lambda holding a dangling this.
BriefingArchiveScreen::~BriefingArchiveScreen() {
  changed_.disconnect();
}

// After connecting, the current value is read directly: the controller may have finished loading
// earlier, in which case no further signal need come.
void BriefingArchiveScreen::follow() {
  archive_ = &services_.get<BriefingArchiveController>();
  changed_ = archive_->signalChanged().connect([this] { onArchiveChanged(); });
  onArchiveChanged();
}

// The order matters: the connection is cut while the old controller still exists, then the
// controller is discarded, so that get() in follow() does not return the failed one. archive_ must
// not be used between the discard and follow(), which points it to the new controller.
void BriefingArchiveScreen::retry() {
  changed_.disconnect();
  services_.discard<BriefingArchiveController>();
  follow();
}

void BriefingArchiveScreen::onArchiveChanged() {
  const AsyncValue<std::vector<BriefingSummary>>& value = archive_->value();
  // A false result means the loading or error state is already on show, so value() is read only
  // past this line.
  if (!showLoadingOrError(status_, value, errorView_, kGenericError)) return;
  if (value.value().empty()) {
    status_.showEmpty();
    return;
  }
  showTiles(value.value());
  status_.showContent();
}

// Rebuilds the whole column instead of comparing lists. The old cards are taken out of the column
// before clear() destroys them, and tiles_ keeps the new ones alive while they are shown.
void BriefingArchiveScreen::showTiles(const std::vector<BriefingSummary>& summaries) {
  for (auto& tile : tiles_) column_.remove(*tile);
  tiles_.clear();
  for (const BriefingSummary& summary : summaries) {
    tiles_.push_back(makeTile(summary));
    // The handler runs long after this loop, so it captures a copy of the id; a reference to
    // summary could dangle once the controller's list is gone.
    const std::int64_t id = summary.id;
    tiles_.back()->signal_clicked().connect([this, id] { router_.push(routes::briefing(id)); });
    column_.pack_start(*tiles_.back(), Gtk::PACK_SHRINK);
  }
}

}  // namespace orvane
