/*
 * Builds the settings section as one scrolling list and keeps its rows in step with two holders it
 * does not own, the briefing settings and the update manager. Control runs in a circle: a toggle
 * or a chosen time goes to save(), the holder asks the service, and the holder's change signal
 * leads back to onSettingsChanged(). A refused save redraws the rows from the holder, which kept
 * its old value. The coroutines started for saving and checking carry a lifetime token, since the
 * screen may be destroyed while they wait.
 */
#include "features/settings/settings_screen.h"

#include <initializer_list>
#include <utility>

#include "build_config.h"
#include "core/api/api_client.h"
#include "core/api/api_exception.h"
#include "core/async/spawn.h"
#include "core/auth/auth_controller.h"
#include "core/models/user.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "core/updates/update_manager.h"
#include "core/utils/external_links.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_ready_notice.h"
#include "features/briefing/briefing_routes.h"
#include "features/settings/briefing_settings_controller.h"
#include "features/settings/briefing_time_dialog.h"

namespace orvane {

namespace {

constexpr const char* kBriefingTitle = "Briefing del mattino";
constexpr const char* kNoticeTitle = "Notifica quando il briefing è pronto";
constexpr const char* kCheckFailed = "Controllo non riuscito";
constexpr const char* kUpToDate = "Hai già l'ultima versione";
// Read on the disabled entry while any check runs, the silent one included.
constexpr const char* kChecking = "Controllo in corso";
constexpr int kDefaultHour = 7;

// "scheme://host[:port]" of an absolute address.
std::string originOf(const std::string& url) {
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? url : url.substr(0, path);
}

void addDivider(Gtk::Box& list, Gtk::Separator& divider) {
  divider.get_style_context()->add_class("settings-divider");
  list.pack_start(divider, Gtk::PACK_SHRINK);
}

}  // namespace

std::string SettingsScreen::privacyUrl(const std::string& apiBaseUrl) {
  return originOf(apiBaseUrl) + "/privacy.html";
}

std::string SettingsScreen::siteUrl() {
  return std::string("https://") + buildConfig::siteHost + "/orvane";
}

SettingsScreen::SettingsScreen(ServiceContainer& services)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      services_(services),
      settings_(services.get<BriefingSettingsController>()),
      updates_(services.get<UpdateManager>()),
      versionRow_(icons::kNewspaper, "Orvane " + services.installedVersion(),
                  "Versione installata"),
      checkRow_("settings_check_updates", icons::kUpdate, "Cerca aggiornamenti"),
      updateCard_(services),
      briefingHeading_(kBriefingTitle),
      switchRow_(icons::kSun, kBriefingTitle, "Un riepilogo delle notizie ogni mattina"),
      timeRow_("settings_briefing_time", icons::kClock, "Orario", UserSettings{}.briefingTime,
               icons::kChevron),
      openBriefingRow_("settings_open_briefing", icons::kArticle, "Apri il briefing",
                       "Leggi il briefing di oggi", icons::kChevron),
      noticeRow_(icons::kBolt, kNoticeTitle, "Quando Orvane non è in primo piano"),
      privacyRow_("settings_privacy", icons::kPrivacy, "Informativa sulla privacy", {},
                  icons::kOpenExternal),
      siteRow_("settings_site", icons::kGlobe, "Sito di Orvane", {}, icons::kOpenExternal),
      logoutRow_("settings_logout", icons::kLogout, "Esci") {
  set_name("home_section_settings");
  get_style_context()->add_class("settings-screen");
  set_hexpand(true);
  set_vexpand(true);

  versionRow_.set_name("settings_version");
  versionRow_.get_style_context()->add_class("settings-static-row");
  list_.pack_start(versionRow_, Gtk::PACK_SHRINK);

  checking_.set_name("settings_checking");
  checking_.set_size_request(20, 20);
  // Keeps show_all_children() below from showing the ring; onUpdatesChanged() alone decides when
  // it is seen.
  checking_.set_no_show_all(true);
  checkRow_.content().setEnd(checking_);
  checkRow_.signal_clicked().connect([this] { spawn(_checkForUpdates(lifetime_.token())); });
  list_.pack_start(checkRow_, Gtk::PACK_SHRINK);
  list_.pack_start(updateCard_, Gtk::PACK_SHRINK);

  addDivider(list_, briefingDivider_);
  briefingHeading_.set_name("settings_briefing_heading");
  briefingHeading_.set_halign(Gtk::ALIGN_START);
  briefingHeading_.get_style_context()->add_class("settings-heading");
  markHeading(briefingHeading_);
  list_.pack_start(briefingHeading_, Gtk::PACK_SHRINK);

  briefingSwitch_.set_name("settings_briefing_enabled");
  setAccessibleName(briefingSwitch_, kBriefingTitle);
  setAccessibleDescription(briefingSwitch_, switchRow_.subtitle());
  // The property changes for the user's toggle and for set_active() alike; onSwitchToggled() tells
  // them apart by followingHolder_.
  briefingSwitch_.property_active().signal_changed().connect([this] { onSwitchToggled(); });
  switchRow_.setEnd(briefingSwitch_);
  switchRow_.get_style_context()->add_class("settings-static-row");
  list_.pack_start(switchRow_, Gtk::PACK_SHRINK);
  timeRow_.signal_clicked().connect([this] { chooseTime(); });
  list_.pack_start(timeRow_, Gtk::PACK_SHRINK);
  openBriefingRow_.signal_clicked().connect(
      [this] { services_.get<Router>().push(kBriefingTodayPath); });
  list_.pack_start(openBriefingRow_, Gtk::PACK_SHRINK);
  noticeSwitch_.set_name("settings_briefing_notice");
  setAccessibleName(noticeSwitch_, kNoticeTitle);
  setAccessibleDescription(noticeSwitch_, noticeRow_.subtitle());
  // Set before the signal is connected, so that showing the stored preference does not write it
  // back.
  noticeSwitch_.set_active(BriefingReadyNotice::enabled(services_));
  noticeSwitch_.property_active().signal_changed().connect([this] { onNoticeToggled(); });
  noticeRow_.setEnd(noticeSwitch_);
  noticeRow_.get_style_context()->add_class("settings-static-row");
  list_.pack_start(noticeRow_, Gtk::PACK_SHRINK);

  addDivider(list_, linksDivider_);
  privacyRow_.signal_clicked().connect(
      [this] { openLink(privacyUrl(services_.get<ApiClient>().config().baseUrl)); });
  list_.pack_start(privacyRow_, Gtk::PACK_SHRINK);
  siteRow_.signal_clicked().connect([this] { openLink(siteUrl()); });
  list_.pack_start(siteRow_, Gtk::PACK_SHRINK);

  addDivider(list_, logoutDivider_);
  logoutRow_.get_style_context()->add_class("settings-logout");
  // The same sign-out as the account menu's: at once, without asking.
  logoutRow_.signal_clicked().connect([this] { spawn(services_.get<AuthController>().logout()); });
  list_.pack_start(logoutRow_, Gtk::PACK_SHRINK);

  list_.property_margin_top() = 8;
  list_.property_margin_bottom() = 24;
  scroller_.set_name("settings_list");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  clamp_.add(list_);
  scroller_.add(clamp_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // Comes after show_all_children(), which would otherwise skip the row and leave its contents
  // hidden. From here on a show_all() from outside cannot bring back a row that onUpdatesChanged()
  // has hidden.
  checkRow_.set_no_show_all(true);

  // Defaults that stand in for a failed read give way to the user's own settings as soon
  // as the section is shown again.
  signal_map().connect([this] { settings_.refetchIfStandingIn(); });
  settingsChanged_ = settings_.signalChanged().connect([this] { onSettingsChanged(); });
  updatesChanged_ = updates_.signalChanged().connect([this] { onUpdatesChanged(); });
  // The signals report only later changes, so the rows are filled once from the current state.
  // Running after show_all_children(), this also hides what should not be seen yet.
  onSettingsChanged();
  onUpdatesChanged();
}

// The holders are only referenced and may go on emitting, so their signals are cut first. Ending
// the lifetime then makes a waiting coroutine stop at its check of the token instead of touching
// the screen.
SettingsScreen::~SettingsScreen() {
  settingsChanged_.disconnect();
  updatesChanged_.disconnect();
  lifetime_.end();
}

void SettingsScreen::scrollToTop() {
  scroller_.get_vadjustment()->set_value(0);
}

BriefingTimeDialog* SettingsScreen::timeDialog() const {
  // A dialog that has answered is hidden but still owned until the next chooseTime(), hence the
  // test for visibility.
  return timeDialog_ && timeDialog_->get_visible() ? timeDialog_.get() : nullptr;
}

UserSettings SettingsScreen::shownSettings() const {
  return settings_.value().hasData() ? settings_.value().value() : UserSettings{};
}

void SettingsScreen::onSettingsChanged() {
  const UserSettings shown = shownSettings();
  // Moving the switch fires onSwitchToggled() within set_active(). Without the flag around it,
  // every value coming from the holder would be sent back to the service as a new save.
  followingHolder_ = true;
  briefingSwitch_.set_active(shown.briefingEnabled);
  followingHolder_ = false;
  timeRow_.setSubtitle(shown.briefingTime);
}

void SettingsScreen::onUpdatesChanged() {
  // Hides the row where updates are not supported. While a check runs the row is also insensitive,
  // so a second one cannot be started from here.
  checkRow_.set_visible(updates_.supported());
  const bool checking = updates_.isChecking();
  checkRow_.set_sensitive(!checking);
  setAccessibleDescription(checkRow_, checking ? kChecking : "");
  checking_.set_visible(checking);
}

void SettingsScreen::onNoticeToggled() {
  // Without a preferences store the switch still moves, but nothing is kept.
  if (PreferencesStore* preferences = services_.preferencesIfGiven()) {
    spawn(preferences->setBool(BriefingReadyNotice::kPreferenceKey, noticeSwitch_.get_active()));
  }
}

void SettingsScreen::onSwitchToggled() {
  if (followingHolder_) return;
  // Sends the switch alone; the time stays out of the request and keeps its value on the service.
  save(briefingSwitch_.get_active(), std::nullopt);
}

void SettingsScreen::chooseTime() {
  const std::string current = shownSettings().briefingTime;
  int hour = kDefaultHour;
  int minute = 0;
  // The check makes the fixed positions and std::stoi below sound: "07:30" gives "07" at 0 and
  // "30" at 3, so 7 and 30. Any other text opens the dialog at 7:00.
  if (isValidTimeOfDay(current)) {
    hour = std::stoi(current.substr(0, 2));
    minute = std::stoi(current.substr(3, 2));
  }
  // A dialog that answered earlier is dropped here, never inside its own signal.
  timeDialog_ = std::make_unique<BriefingTimeDialog>(
      dynamic_cast<Gtk::Window*>(get_toplevel()), hour, minute,
      [this](std::optional<std::string> time) { onTimeChosen(std::move(time)); });
  timeDialog_->present();
}

void SettingsScreen::onTimeChosen(std::optional<std::string> time) {
  // A cancelled dialog and an unchanged time send no request.
  if (!time || *time == shownSettings().briefingTime) return;
  save(std::nullopt, std::move(time));
}

void SettingsScreen::save(std::optional<bool> enabled, std::optional<std::string> time) {
  // The token is handed over as an argument, so it lives in the coroutine's own frame and can
  // still be asked after the screen is gone.
  spawn(_save(enabled, std::move(time), lifetime_.token()));
}

Task<void> SettingsScreen::_save(std::optional<bool> enabled, std::optional<std::string> time,
                                 LifetimeToken alive) {
  std::string refusal;
  try {
    co_await settings_.save(enabled, std::move(time));
  } catch (const ApiException& failure) {
    refusal = failure.message();
  }
  // After a success there is nothing to do here, because the rows follow the holder's change
  // signal. The token is tested before any member is used again.
  if (refusal.empty() || !alive) co_return;
  // The rows go back to what the holder still has.
  onSettingsChanged();
  // The message is for someone looking at this section; if another one is on screen by now, the
  // rows are corrected silently.
  if (get_mapped()) services_.get<TransientMessages>().show(refusal);
}

Task<void> SettingsScreen::_checkForUpdates(LifetimeToken alive) {
  // Shows at most one message. A release that updates_ reports as available gets none, as the
  // update card stands for it; a release found but not available is named in a message, so that a
  // check asked for by hand does not end without an answer.
  const UpdateCheckResult result = co_await updates_.checkNow();
  if (!alive || !get_mapped()) co_return;
  if (result.status == UpdateCheckStatus::error)
    services_.get<TransientMessages>().show(kCheckFailed);
  else if (result.status == UpdateCheckStatus::upToDate)
    services_.get<TransientMessages>().show(kUpToDate);
  else if (result.release && !updates_.available())  // an ignored version gets no card
    services_.get<TransientMessages>().show("È disponibile la versione " + result.release->version);
}

void SettingsScreen::openLink(const std::string& url) {
  if (get_mapped()) spawn(openExternalUrl(services_, url));
}

}  // namespace orvane
