#include "features/updates/update_card.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/async/attempt.h"
#include "core/async/spawn.h"
#include "core/models/shown_lengths.h"
#include "core/service_container.h"
#include "core/ui/accessible.h"
#include "core/ui/icons.h"
#include "core/ui/transient_messages.h"
#include "core/ui/wrapped_text.h"
#include "core/updates/release_info.h"
#include "core/updates/update_installer.h"
#include "core/updates/update_manager.h"
#include "core/utils/diagnostics.h"
#include "core/utils/external_links.h"
#include "features/briefing/briefing_text.h"
#include "text/shown_text.h"

namespace orvane {

// The name that begins this component's diagnostic lines.
constexpr std::string_view kUpdateCardComponent = "UpdateCard";

std::string sizeLabel(std::optional<std::int64_t> size) {
  if (!size || *size <= 0) return "";
  const long long megabytes =
      std::clamp(std::llround(static_cast<double>(*size) / 1'000'000.0), 1LL, 1073741824LL);
  return " (" + std::to_string(megabytes) + " MB)";
}

std::string percentageLabel(std::optional<double> progress) {
  const double fraction = progress && std::isfinite(*progress) ? *progress : 0.0;
  const long long percent = std::llround(std::clamp(fraction * 100.0, 0.0, 100.0));
  return "Download… " + std::to_string(percent) + "%";
}

namespace {

void setupTextButton(Gtk::Button& button, const char* key, const std::string& text) {
  button.set_name(key);
  button.set_label(text);
  button.get_style_context()->add_class("flat");
  button.set_valign(Gtk::ALIGN_CENTER);
}

void setupFilledButton(Gtk::Button& button, Gtk::Image& icon, Gtk::Label& label, const char* key,
                       const char* iconName, const std::string& text) {
  button.set_name(key);
  button.get_style_context()->add_class("suggested-action");
  button.set_valign(Gtk::ALIGN_CENTER);
  setupIconButton(button, icon, label, iconName, 16, text);
}

void setupText(Gtk::Label& label, const std::string& text = "") {
  label.set_text(text);
  wrapText(label, nullptr);
}

// What the card shows after a failed download or hand-over; none when the user cancelled.
// Failures other than the installer's own end as a diagnostic line too.
std::optional<std::string> failureMessage(const std::exception_ptr& failure,
                                          const std::string& trace) {
  try {
    std::rethrow_exception(failure);
  } catch (const DownloadCancelled&) {
    return std::nullopt;
  } catch (const UpdateInstallerException& caught) {
    return caught.message();
  } catch (const UpdateChannelUnavailable& caught) {
    // The bridge's own words, when it has some.
    debugPrint(kUpdateCardComponent, std::string("aggiornamento fallito: ") + caught.what(), trace);
    return *caught.what() != '\0' ? caught.what() : kDownloadFailed;
  } catch (...) {
  }
  debugPrint(kUpdateCardComponent, "aggiornamento fallito: " + failureText(failure), trace);
  return kDownloadFailed;
}

Task<bool> installPackage(UpdateInstaller& installer, std::string path) {
  co_await installer.install(std::move(path));
  co_return true;
}

}  // namespace

UpdateCard::UpdateCard(ServiceContainer& services, UpdateManager& manager,
                       UpdateCardPlatform platform)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      services_(services),
      manager_(manager),
      installer_(std::move(platform.installer)),
      appImagePath_(std::move(platform.appImagePath)) {
  set_name("update-card");
  get_style_context()->add_class("update-card");

  setupIcon(headingIcon_, icons::kUpdate, 20);
  setupText(title_);
  title_.get_style_context()->add_class("update-card-title");
  markHeading(title_);
  heading_.pack_start(headingIcon_, Gtk::PACK_SHRINK);
  heading_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  setupText(note_);
  setupText(permissionText_, "Per aggiornare, consenti a Orvane di installare app.");
  setupText(errorText_);
  errorText_.set_name("update.error");
  setupText(installingText_, "Installazione…");
  percentage_.set_name("update.percentage");
  percentage_.set_xalign(0);
  progressBar_.set_name("update.progress");
  setupTextButton(cancel_, "update.cancel", "Annulla");
  cancel_.signal_clicked().connect([this] {
    if (installer_) installer_->cancel();
  });
  progressRow_.pack_start(percentage_, Gtk::PACK_EXPAND_WIDGET);
  progressRow_.pack_start(cancel_, Gtk::PACK_SHRINK);

  setupFilledButton(download_, downloadIcon_, downloadLabel_, "update.download", icons::kUpdate,
                    "Scarica");
  download_.signal_clicked().connect([this] { openReleasePage(); });
  setupFilledButton(update_, updateIcon_, updateLabel_, "update.update", icons::kUpdate,
                    "Aggiorna");
  update_.signal_clicked().connect([this] { spawn(_onUpdatePressed()); });
  setupFilledButton(openSettings_, openSettingsIcon_, openSettingsLabel_, "update.openSettings",
                    icons::kSettings, "Apri impostazioni");
  openSettings_.signal_clicked().connect([this] {
    if (installer_) spawn(installer_->openInstallSettings());
  });
  retry_.set_name("update.retry");
  retry_.set_label("Riprova");
  retry_.get_style_context()->add_class("suggested-action");
  retry_.set_valign(Gtk::ALIGN_CENTER);
  retry_.signal_clicked().connect([this] { spawn(_onUpdatePressed()); });
  setupTextButton(ignore_, "update.ignore", "Ignora");
  ignore_.signal_clicked().connect([this] { manager_.ignore(); });
  setupTextButton(releasePage_, "update.releasePage", "Novità");
  releasePage_.get_style_context()->add_class("update-card-compact");
  releasePage_.signal_clicked().connect([this] { openReleasePage(); });
  for (Gtk::Widget* button : std::initializer_list<Gtk::Widget*>{
           &download_, &update_, &openSettings_, &retry_, &ignore_, &releasePage_})
    actions_.pack_start(*button, Gtk::PACK_SHRINK);
  setupText(appImageHint_, "Se usi Gear Lever, puoi aggiornare anche da lì.");
  appImageHint_.set_name("update.appImageHint");
  appImageHint_.get_style_context()->add_class("update-card-hint");

  for (Gtk::Widget* piece : std::initializer_list<Gtk::Widget*>{
           &heading_, &note_, &permissionText_, &errorText_, &installingText_, &progressBar_,
           &progressRow_, &actions_, &appImageHint_}) {
    pack_start(*piece, Gtk::PACK_SHRINK);
    piece->show_all();
  }
  // What shows follows the mode and the phase: a show_all() from above stops here.
  set_no_show_all(true);

  managerChanged_ = manager_.signalChanged().connect([this] { rebuild(); });
  rebuild();
}

UpdateCard::~UpdateCard() {
  lifetime_.end();
  managerChanged_.disconnect();
  windowActive_.disconnect();
  if (installer_) installer_->dispose();  // which cancels a download first
}

void UpdateCard::rebuild() {
  const std::optional<ReleaseInfo>& available = manager_.available();
  set_visible(available.has_value());
  if (!available) return;
  title_.set_text("È disponibile la versione " + available->version);
  const std::optional<std::string> firstLine = available->firstNoteLine();
  note_.set_text(shownText(firstLine.value_or(""), kMaxIntroLength));
  note_.set_visible(firstLine.has_value());
  for (Gtk::Widget* piece : std::initializer_list<Gtk::Widget*>{
           &permissionText_, &errorText_, &installingText_, &progressBar_, &progressRow_,
           &download_, &update_, &openSettings_, &retry_, &ignore_, &releasePage_, &appImageHint_})
    piece->hide();
  if (installer_ && available->url)
    buildInstaller(*available);
  else
    buildBrowserLink(*available);
  actions_.set_visible(phase_ != UpdatePhase::downloading && phase_ != UpdatePhase::installing);
}

void UpdateCard::buildBrowserLink(const ReleaseInfo& release) {
  download_.show();
  ignore_.set_visible(!release.critical);
  appImageHint_.set_visible(appImagePath_.has_value());
}

void UpdateCard::showProgress() {
  progressBar_.set_fraction(std::clamp(progress_.value_or(0.0), 0.0, 1.0));
  percentage_.set_text(percentageLabel(progress_));
}

void UpdateCard::buildInstaller(const ReleaseInfo& release) {
  const bool offersIgnore =
      !release.critical && (phase_ == UpdatePhase::ready || phase_ == UpdatePhase::permission ||
                            phase_ == UpdatePhase::error);
  ignore_.set_visible(offersIgnore);
  switch (phase_) {
    case UpdatePhase::ready:
      updateLabel_.set_text("Aggiorna" + sizeLabel(release.size));
      setAccessibleName(update_, updateLabel_.get_text());
      update_.show();
      releasePage_.show();
      break;
    case UpdatePhase::permission:
      permissionText_.show();
      openSettings_.show();
      releasePage_.show();
      break;
    case UpdatePhase::downloading:
      showProgress();
      progressBar_.show();
      progressRow_.show();
      break;
    case UpdatePhase::installing:
      installingText_.show();
      break;
    case UpdatePhase::error:
      errorText_.set_text(error_.value_or(kDownloadFailed));
      errorText_.show();
      retry_.show();
      releasePage_.show();
      break;
  }
}

void UpdateCard::setPhase(UpdatePhase phase) {
  phase_ = phase;
  rebuild();
}

void UpdateCard::openReleasePage() {
  if (const auto& available = manager_.available())
    spawn(_openReleasePage(available->page, lifetime_.token()));
}

Task<void> UpdateCard::_openReleasePage(std::string page, LifetimeToken shown) {
  const UrlOpening opening = co_await openExternalUrlReporting(services_, std::move(page));
  // Without a browser the button would otherwise do nothing visible.
  if (shown && opening != UrlOpening::opened)
    services_.get<TransientMessages>().show("Impossibile aprire il browser.");
}

void UpdateCard::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // Only the installer's permission flow waits for the return to the foreground.
  if (!installer_) return;
  windowActive_.disconnect();
  Gtk::Widget* toplevel = get_toplevel();
  window_ = toplevel->get_is_toplevel() ? dynamic_cast<Gtk::Window*>(toplevel) : nullptr;
  if (window_ != nullptr)
    windowActive_ = window_->property_is_active().signal_changed().connect(
        sigc::mem_fun(*this, &UpdateCard::onWindowActiveChanged));
}

void UpdateCard::onWindowActiveChanged() {
  if (window_ != nullptr && window_->is_active() && phase_ == UpdatePhase::permission)
    spawn(_checkPermissionAndDownload());
}

Task<std::optional<bool>> UpdateCard::_canInstall() {
  if (!installer_) co_return std::nullopt;
  LifetimeToken alive = lifetime_.token();
  Attempt<bool> asked = co_await attempt(installer_->canInstall());
  if (asked.value) co_return asked.value;
  debugPrint(kUpdateCardComponent, "permesso non leggibile: " + failureText(asked.failure),
             asked.trace);
  if (alive) {
    error_ = kDownloadFailed;
    setPhase(UpdatePhase::error);
  }
  co_return std::nullopt;
}

Task<void> UpdateCard::_onUpdatePressed() {
  LifetimeToken alive = lifetime_.token();
  std::optional<bool> allowed = co_await _canInstall();
  if (!alive || !allowed) co_return;
  if (!*allowed) {
    setPhase(UpdatePhase::permission);
    co_return;
  }
  co_await _download();
}

Task<void> UpdateCard::_checkPermissionAndDownload() {
  LifetimeToken alive = lifetime_.token();
  std::optional<bool> allowed = co_await _canInstall();
  if (!alive || allowed != true || phase_ != UpdatePhase::permission) co_return;
  co_await _download();
}

Task<void> UpdateCard::_download() {
  if (!installer_ || !manager_.available()) co_return;
  LifetimeToken alive = lifetime_.token();
  ReleaseInfo release = *manager_.available();
  progress_ = 0.0;
  error_.reset();
  setPhase(UpdatePhase::downloading);
  UpdateInstaller& installer = *installer_;
  // Named before the awaits: temporaries inside an awaited expression are not safe here.
  UpdateInstaller::Progress onProgress = [this, alive](double fraction) {
    if (!alive) return;
    progress_ = fraction;
    showProgress();  // only the bar and the percentage change while downloading
  };
  Task<DownloadedApk> downloading = installer.download(release, std::move(onProgress));
  Attempt<DownloadedApk> downloaded = co_await attempt(std::move(downloading));
  std::exception_ptr failure = downloaded.failure;
  std::string trace = downloaded.trace;
  if (downloaded.value) {
    if (!alive) co_return;
    setPhase(UpdatePhase::installing);
    Task<bool> handingOver = installPackage(installer, downloaded.value->path);
    Attempt<bool> handedOver = co_await attempt(std::move(handingOver));
    // The system installer takes over from here.
    if (handedOver.value) co_return;
    failure = handedOver.failure;
    trace = handedOver.trace;
  }
  const std::optional<std::string> message = failureMessage(failure, trace);
  if (!alive) co_return;
  progress_.reset();
  error_ = message;
  setPhase(message ? UpdatePhase::error : UpdatePhase::ready);
}

}  // namespace orvane
