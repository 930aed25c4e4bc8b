// The settings section of the home shell ("Impostazioni"): the installed version, the
// manual update check and the update card, the morning briefing's switch and time, the
// way to today's briefing, the privacy page and the product's site, and "Esci". The
// rows show the holder's settings, the default ones while it reads or after it failed.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/ui/progress_ring.h"
#include "core/ui/width_clamp.h"
#include "features/settings/settings_row.h"
#include "features/updates/update_card_slot.h"

namespace orvane {

class BriefingSettingsController;
class BriefingTimeDialog;
class ServiceContainer;
class UpdateManager;
struct UserSettings;

class SettingsScreen : public Gtk::Box {
 public:
  // The list stays readable in a wide window.
  static constexpr int kMaxListWidth = kTextColumnMaxWidth;

  explicit SettingsScreen(ServiceContainer& services);
  ~SettingsScreen() override;

  void scrollToTop();
  // The time choice while it is open, otherwise null.
  BriefingTimeDialog* timeDialog() const;

  // The privacy page on the service's host and the product page on the maker's site.
  static std::string privacyUrl(const std::string& apiBaseUrl);
  static std::string siteUrl();

 private:
  // The settings shown: the holder's, or the defaults while it reads or failed.
  UserSettings shownSettings() const;
  void onSettingsChanged();
  void onUpdatesChanged();
  void onSwitchToggled();
  void onNoticeToggled();
  void chooseTime();
  void onTimeChosen(std::optional<std::string> time);
  void save(std::optional<bool> enabled, std::optional<std::string> time);
  Task<void> _save(std::optional<bool> enabled, std::optional<std::string> time,
                   LifetimeToken alive);
  Task<void> _checkForUpdates(LifetimeToken alive);
  void openLink(const std::string& url);

  ServiceContainer& services_;
  BriefingSettingsController& settings_;
  UpdateManager& updates_;
  Lifetime lifetime_;
  sigc::connection settingsChanged_;
  sigc::connection updatesChanged_;
  // Set while the switch follows the holder, so that only the user's toggle saves.
  bool followingHolder_ = false;

  Gtk::ScrolledWindow scroller_;
  WidthClamp clamp_{kMaxListWidth};
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL, 0};
  SettingsRowContent versionRow_;
  SettingsButtonRow checkRow_;
  ProgressRing checking_{20};
  UpdateCardSlot updateCard_;
  Gtk::Separator briefingDivider_;
  Gtk::Label briefingHeading_;
  SettingsRowContent switchRow_;
  Gtk::Switch briefingSwitch_;
  SettingsButtonRow timeRow_;
  SettingsButtonRow openBriefingRow_;
  SettingsRowContent noticeRow_;
  Gtk::Switch noticeSwitch_;
  Gtk::Separator linksDivider_;
  SettingsButtonRow privacyRow_;
  SettingsButtonRow siteRow_;
  Gtk::Separator logoutDivider_;
  SettingsButtonRow logoutRow_;
  std::unique_ptr<BriefingTimeDialog> timeDialog_;
};

}  // namespace orvane
