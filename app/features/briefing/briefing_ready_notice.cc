/*
 * Sends a desktop notification when today's briefing becomes ready while the window is not active.
 * The watch calls onTodayChanged, which compares the new state with the last known one and passes
 * a newly ready briefing to notify. Clicking the notification goes through an application action
 * to open().
 */
#include "features/briefing/briefing_ready_notice.h"

#include <utility>

#include "core/router/router.h"
#include "core/service_container.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_routes.h"

namespace orvane {

BriefingReadyNotice::BriefingReadyNotice(ServiceContainer& services, Gtk::Window& window, Send send)
    : services_(services),
      window_(window),
      send_(std::move(send)),
      today_(services.get<BriefingTodayHolder>(), [this] { onTodayChanged(); }) {
  Glib::RefPtr<Gtk::Application> application = window_.get_application();
  // A sender given by the caller takes precedence; with neither a sender nor an application,
  // notify does nothing.
  if (!send_ && application) {
    send_ = [application](const Glib::RefPtr<Gio::Notification>& notification) {
      application->send_notification(kNotificationId, notification);
    };
  }
  if (application) {
    openAction_ = Gio::SimpleAction::create(kOpenAction);
    openAction_->signal_activate().connect([this](const Glib::VariantBase&) { open(); });
    application->add_action(openAction_);
  }
  onTodayChanged();
}

BriefingReadyNotice::~BriefingReadyNotice() {
  Glib::RefPtr<Gtk::Application> application = window_.get_application();
  // Actions are looked up by name, and adding one replaces another of the same name. The
  // comparison makes sure that only this object's own action is removed, whose handler holds
  // `this`.
  if (application && openAction_ && application->lookup_action(kOpenAction) == openAction_) {
    application->remove_action(kOpenAction);
  }
}

// On by default: only a stored false turns the notice off.
bool BriefingReadyNotice::enabled(ServiceContainer& services) {
  PreferencesStore* preferences = services.preferencesIfGiven();
  return preferences == nullptr || preferences->getBool(kPreferenceKey).value_or(true);
}

void BriefingReadyNotice::onTodayChanged() {
  const BriefingToday* today = today_.value().valueOrNull();
  // Loading leaves `wasReady_` alone, so not ready, loading, ready still counts as one change to
  // ready.
  if (today == nullptr) return;
  const bool ready = today->briefing.has_value();
  if (wasReady_ == false && ready && !window_.is_active() && enabled(services_)) {
    notify(*today->briefing);
  }
  // Recorded even when no notice was sent, so a briefing that became ready in front of the user is
  // not announced later.
  wasReady_ = ready;
}

void BriefingReadyNotice::notify(const Briefing& briefing) {
  if (!send_) return;
  auto notification = Gio::Notification::create(kTitle);
  if (!briefing.title.empty()) notification->set_body(briefing.title);
  notification->set_default_action(kOpenDetailedAction);
  send_(notification);
}

void BriefingReadyNotice::open() {
  services_.get<Router>().push(kBriefingTodayPath);
  window_.present();
}

}  // namespace orvane
