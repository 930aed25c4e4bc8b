/*
 * Shows one of three prebuilt pieces in the feed, or nothing, according to the state of today's
 * briefing. The constructor builds the pieces once and hides them; after that the watch calls
 * onTodayChanged, which fills in the texts and lets showPiece choose what is visible. Clicks leave
 * the card as it is and only push a route.
 */
#include "features/briefing/briefing_card.h"

#include <initializer_list>
#include <utility>

#include "content/article_parts.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/utils/time_texts_it.h"
#include "features/briefing/briefing_routes.h"
#include "features/briefing/briefing_text.h"

namespace orvane {

BriefingCard::BriefingCard(ServiceContainer& services, BriefingClock clock)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      router_(services.get<Router>()),
      clock_(std::move(clock)),
      readyLabel_("Il briefing di oggi"),
      readButton_("Leggi"),
      generateNow_("Prepara ora"),
      today_(services.get<BriefingTodayHolder>(), [this] { onTodayChanged(); }) {
  set_name("briefing_card");
  setMargins(*this, 16, 16, 16, 0);

  ready_.set_name("briefing_today_card");
  ready_.get_style_context()->add_class("briefing-today-card");
  ready_.signal_activated().connect([this] { openToday(); });
  setupIcon(readyIcon_, icons::kSunFilled, 18, "briefing-accent");
  readyLabel_.get_style_context()->add_class("briefing-card-heading");
  readyHeading_.pack_start(readyIcon_, Gtk::PACK_SHRINK);
  readyHeading_.pack_start(readyLabel_, Gtk::PACK_SHRINK);
  setupBriefingText(readyTitle_, "", "briefing-card-title", {.lines = 2});
  readyTitle_.set_margin_top(8);
  // Compact, so that the feed's first screen still reaches its headlines: one line of
  // intro, the button on the heading's line.
  setupBriefingText(readyIntro_, "", "briefing-card-intro", {.lines = 1, .lineHeight = 1.35});
  readyIntro_.set_margin_top(4);
  readButton_.set_name("briefing_today_read_button");
  readButton_.get_style_context()->add_class("flat");
  readButton_.set_halign(Gtk::ALIGN_END);
  // The card itself is the keyboard's stop: Enter on it opens the same screen.
  readButton_.set_can_focus(false);
  readButton_.signal_clicked().connect([this] { openToday(); });
  setMargins(readyContent_, 16, 8, 14, 8);
  readyHeading_.pack_end(readButton_, Gtk::PACK_SHRINK);
  readyContent_.pack_start(readyHeading_, Gtk::PACK_SHRINK);
  readyContent_.pack_start(readyTitle_, Gtk::PACK_SHRINK);
  readyContent_.pack_start(readyIntro_, Gtk::PACK_SHRINK);
  ready_.add(readyContent_);

  comingSoon_.set_name("briefing_coming_soon");
  comingSoon_.get_style_context()->add_class("flat");
  comingSoon_.get_style_context()->add_class("briefing-row");
  comingSoon_.signal_clicked().connect([this] { openToday(); });
  setupIcon(comingSoonIcon_, icons::kSun, 16, "secondary-text");
  setupBriefingText(comingSoonText_, "", "briefing-muted-small");
  setMargins(comingSoonContent_, 4, 4, 8, 8);
  comingSoonContent_.pack_start(comingSoonIcon_, Gtk::PACK_SHRINK);
  comingSoonContent_.pack_start(comingSoonText_, Gtk::PACK_EXPAND_WIDGET);
  comingSoon_.add(comingSoonContent_);

  notReady_.set_name("briefing_not_ready");
  notReady_.property_margin() = 4;
  setupIcon(notReadyIcon_, icons::kSun, 16, "secondary-text");
  setupBriefingText(notReadyText_, "Il briefing di oggi non è ancora pronto.",
                    "briefing-muted-small");
  notReadyText_.set_hexpand(true);
  generateNow_.set_name("briefing_generate_now_button");
  generateNow_.get_style_context()->add_class("flat");
  generateNow_.set_valign(Gtk::ALIGN_CENTER);
  generateNow_.signal_clicked().connect([this] { router_.push(kBriefingGeneratePath); });
  notReady_.pack_start(notReadyIcon_, Gtk::PACK_SHRINK);
  notReady_.pack_start(notReadyText_, Gtk::PACK_EXPAND_WIDGET);
  notReady_.pack_start(generateNow_, Gtk::PACK_SHRINK);

  // The order matters: show_all first makes the inner widgets visible, since it does nothing once
  // no_show_all is set. The flag then keeps a show_all on a parent from revealing a piece, and
  // hide leaves the choice to showPiece.
  for (Gtk::Widget* piece :
       std::initializer_list<Gtk::Widget*>{&ready_, &comingSoon_, &notReady_}) {
    pack_start(*piece, Gtk::PACK_SHRINK);
    piece->show_all();
    piece->set_no_show_all(true);
    piece->hide();
  }
  // The same protection for the card itself: a show_all on the feed must not bring up an empty
  // card with its margins.
  set_no_show_all(true);
  // Applies the state the watch already holds, so that the card need not wait for the next change
  // to be right.
  onTodayChanged();
}

// Checks the cases in order: a briefing wins over any expected time, and only without one does the
// time matter. Expected at 7:00 with the clock at 6:30 gives the scheduled row; from 7:00 exactly
// it gives the not-ready row, because the comparison is strict.
void BriefingCard::onTodayChanged() {
  const BriefingToday* today = today_.value().valueOrNull();
  if (today == nullptr) return;  // loading: what was shown stays
  if (today->briefing) {
    readyTitle_.set_text(today->briefing->title);
    setAccessibleName(ready_, today->briefing->title);
    // The title is already the accessible name, so the description carries the rest: the card's
    // heading and the intro.
    setAccessibleDescription(ready_, joinTexts({readyLabel_.get_text(), today->briefing->intro}));
    readyIntro_.set_text(today->briefing->intro);
    // An empty label would still take its line and its top margin, so it is hidden.
    readyIntro_.set_visible(!today->briefing->intro.empty());
    showPiece(&ready_);
  } else if (!today->expectedAt) {
    showPiece(nullptr);
  } else if (scheduledInFuture(today->expectedAt, clock_())) {
    // Dereferencing is sound here because the branch above has taken the case without an expected
    // time.
    comingSoonText_.set_text("Il briefing di oggi sarà pronto alle " +
                             formatTimeIt(*today->expectedAt) + ".");
    setAccessibleName(comingSoon_, comingSoonText_.get_text());
    showPiece(&comingSoon_);
  } else {
    showPiece(&notReady_);
  }
}

// At most one piece is visible after this. Null matches none of them and hides the card too, which
// also removes its outer margins.
void BriefingCard::showPiece(Gtk::Widget* piece) {
  for (Gtk::Widget* each : std::initializer_list<Gtk::Widget*>{&ready_, &comingSoon_, &notReady_})
    each->set_visible(each == piece);
  set_visible(piece != nullptr);
}

void BriefingCard::openToday() {
  router_.push(kBriefingTodayPath);
}

}  // namespace orvane
