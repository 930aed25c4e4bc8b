// The feed's briefing card, from the current state of today's briefing: the ready card
// (the briefing's title and intro; the whole surface and "Leggi" open "/briefing/today"),
// the scheduled row (ready later today, opens the same screen), the not-ready row ("Prepara
// ora" opens the screen that prepares it at once), or nothing while nothing is known.
// While today's state reloads, the card keeps what it showed; the first load shows
// nothing. It carries the feed slot's margins itself, so that nothing takes no space.
#pragma once

#include <gtkmm.h>

#include "core/ui/card_surface.h"
#include "features/briefing/briefing_day.h"
#include "features/briefing/briefing_today_watch.h"

namespace orvane {

class Router;
class ServiceContainer;

class BriefingCard : public Gtk::Box {
 public:
  explicit BriefingCard(ServiceContainer& services, BriefingClock clock = systemNow);

 private:
  void onTodayChanged();
  void showPiece(Gtk::Widget* piece);
  void openToday();

  Router& router_;
  BriefingClock clock_;

  CardSurface ready_;
  Gtk::Box readyContent_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box readyHeading_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image readyIcon_;
  Gtk::Label readyLabel_;
  Gtk::Label readyTitle_;
  Gtk::Label readyIntro_;
  Gtk::Button readButton_;

  Gtk::Button comingSoon_;
  Gtk::Box comingSoonContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image comingSoonIcon_;
  Gtk::Label comingSoonText_;

  Gtk::Box notReady_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image notReadyIcon_;
  Gtk::Label notReadyText_;
  Gtk::Button generateNow_;

  // Last, so that it is gone before the pieces it shows.
  BriefingTodayWatch today_;
};

}  // namespace orvane
