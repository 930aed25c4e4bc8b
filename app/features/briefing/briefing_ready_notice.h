// A desktop notification when today's briefing becomes ready while the window is not the
// active one; its default action ("app.open-briefing") opens the briefing. Only a change
// seen while the program runs counts, never a briefing that was ready when it was first
// read, and only while the preference kPreferenceKey (on when unset) allows it.
#pragma once

#include <giomm.h>
#include <gtkmm.h>

#include <functional>
#include <optional>

#include "features/briefing/briefing_today_watch.h"

namespace orvane {

class ServiceContainer;

class BriefingReadyNotice {
 public:
  static constexpr const char* kPreferenceKey = "orvane.briefing_ready_notice";
  static constexpr const char* kNotificationId = "briefing-ready";
  static constexpr const char* kOpenAction = "open-briefing";
  static constexpr const char* kOpenDetailedAction = "app.open-briefing";
  static constexpr const char* kTitle = "Il briefing di oggi è pronto";

  // How the notification reaches the desktop: the window's application by default.
  using Send = std::function<void(const Glib::RefPtr<Gio::Notification>&)>;

  BriefingReadyNotice(ServiceContainer& services, Gtk::Window& window, Send send = {});
  ~BriefingReadyNotice();
  BriefingReadyNotice(const BriefingReadyNotice&) = delete;
  BriefingReadyNotice& operator=(const BriefingReadyNotice&) = delete;

  static bool enabled(ServiceContainer& services);

 private:
  void onTodayChanged();
  void notify(const Briefing& briefing);
  void open();

  ServiceContainer& services_;
  Gtk::Window& window_;
  Send send_;
  Glib::RefPtr<Gio::SimpleAction> openAction_;
  std::optional<bool> wasReady_;  // none until today's state is first known
  BriefingTodayWatch today_;
};

}  // namespace orvane
