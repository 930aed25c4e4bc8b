// The card that offers a newer release: "È disponibile la versione …", the first line of
// its notes, and what the user can do about it. It follows the update state and shows
// nothing while no release is available.
//
// Without an installer (the Linux desktop) the card is in browser mode: "Scarica" opens
// the release page, "Ignora" (not for a critical release) stops offering it, and a hint
// names the AppImage manager when the program runs from an AppImage. With an installer
// and a release that has an installable file it is in installer mode: it downloads,
// verifies and hands the package to the system installer, asking for the permission to
// install first; the phases below. The card owns its installer and disposes of it when
// it goes away.
#pragma once

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/async/lifetime.h"
#include "core/async/task.h"
#include "core/updates/update_installer.h"
#include "core/updates/update_manager.h"

namespace orvane {

class ServiceContainer;
struct ReleaseInfo;

enum class UpdatePhase { ready, permission, downloading, installing, error };

// " (N MB)" for a positive size, N rounded to the nearest megabyte and at least 1; empty
// otherwise.
std::string sizeLabel(std::optional<std::int64_t> size);
// "Download… N%", N the rounded percentage of `progress` (none counts as 0), 0 to 100.
std::string percentageLabel(std::optional<double> progress);

// What the platform lets the card do: the installer where packages are installed in
// place (none on the desktop), and the AppImage the program runs from, if any.
struct UpdateCardPlatform {
  std::unique_ptr<UpdateInstaller> installer;
  std::optional<std::string> appImagePath = orvane::appImagePath();
};

class UpdateCard : public Gtk::Box {
 public:
  UpdateCard(ServiceContainer& services, UpdateManager& manager, UpdateCardPlatform platform = {});
  ~UpdateCard() override;

  UpdatePhase phase() const { return phase_; }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void rebuild();
  void buildBrowserLink(const ReleaseInfo& release);
  // The download's bar and percentage, from progress_.
  void showProgress();
  void buildInstaller(const ReleaseInfo& release);
  void setPhase(UpdatePhase phase);
  void openReleasePage();
  void onWindowActiveChanged();

  // True or false, or none without an installer or when asking failed (the card then
  // shows the error).
  Task<std::optional<bool>> _canInstall();
  Task<void> _onUpdatePressed();
  Task<void> _download();
  Task<void> _openReleasePage(std::string page, LifetimeToken shown);
  Task<void> _checkPermissionAndDownload();

  ServiceContainer& services_;
  UpdateManager& manager_;
  std::unique_ptr<UpdateInstaller> installer_;
  std::optional<std::string> appImagePath_;
  UpdatePhase phase_ = UpdatePhase::ready;
  std::optional<double> progress_;
  std::optional<std::string> error_;

  Gtk::Box heading_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image headingIcon_;
  Gtk::Label title_;
  Gtk::Label note_;
  Gtk::Label permissionText_;
  Gtk::Label errorText_;
  Gtk::Label installingText_;
  Gtk::ProgressBar progressBar_;
  Gtk::Box progressRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label percentage_;
  Gtk::Button cancel_;
  Gtk::Box actions_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button download_;
  Gtk::Image downloadIcon_;
  Gtk::Label downloadLabel_;
  Gtk::Button update_;
  Gtk::Image updateIcon_;
  Gtk::Label updateLabel_;
  Gtk::Button openSettings_;
  Gtk::Image openSettingsIcon_;
  Gtk::Label openSettingsLabel_;
  Gtk::Button retry_;
  Gtk::Button ignore_;
  Gtk::Button releasePage_;
  Gtk::Label appImageHint_;

  sigc::connection managerChanged_;
  sigc::connection windowActive_;
  Gtk::Window* window_ = nullptr;
  Lifetime lifetime_;
};

}  // namespace orvane
