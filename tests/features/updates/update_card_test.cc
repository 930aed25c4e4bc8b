// The update card in a real window, its release offered by the update state as it reads
// a signed manifest from a download site on 127.0.0.1: browser mode as on the desktop,
// and installer mode with a bridge that lets the test answer for the system, the package
// served over HTTPS with a certificate made for the test.
#include "features/updates/update_card.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <atk/atk.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/ui/theme.h"
#include "core/ui/transient_messages.h"
#include "core/updates/release_host.h"
#include "core/updates/update_api.h"
#include "support/private_display.h"
#include "support/recording_launcher.h"
#include "support/temp_dir.h"
#include "support/test_session.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::HttpTestServer;
using testing::iterateUntil;
using testing::RecordingLauncher;
using testing::ReleaseHost;
using testing::runTask;
using testing::sha256Hex;

// Presses the card's controls by key and checks which controls, texts and phases follow. The
// fixture publishes a manifest on a local host and lets the manager check it, and only then builds
// the card on that same manager. In installer mode the card also gets an installer whose bridge
// reads its answers from a struct owned by the fixture. A test therefore changes the system's
// behaviour by writing to that struct before a press, and the download's by setting the status,
// body and hold flag that the package handler reads on each request.
constexpr const char* kPackagePath = "/pacchetti/Orvane-1.5.0.apk";

// Sizes are expected to round to the nearest million bytes, but never below 1 MB: 400'000 gives 1,
// 1'500'000 gives 2 and 2'499'999 still gives 2. Zero, negative and missing sizes give no label at
// all, so the button text stays bare. INT64_MAX gives 1073741824, which is 2^30 and not the
// quotient, so huge sizes are capped.
TEST(UpdateCardLabelsTest, SizeAndPercentage) {
  const struct {
    std::optional<std::int64_t> size;
    const char* label;
  } sizes[] = {{400'000, " (1 MB)"},
               {1'500'000, " (2 MB)"},
               {2'499'999, " (2 MB)"},
               {52'000'000, " (52 MB)"},
               {0, ""},
               {-5, ""},
               {std::nullopt, ""},
               {INT64_MAX, " (1073741824 MB)"}};
  for (const auto& c : sizes) EXPECT_EQ(sizeLabel(c.size), c.label) << c.size.value_or(-1);

  // Progress is rounded to whole percents, so 0.004 stays at 0% and 0.005 becomes 1%. Values
  // outside 0 to 1 are clamped, and a missing progress reads as 0%.
  const struct {
    std::optional<double> progress;
    const char* label;
  } percentages[] = {{std::nullopt, "Download… 0%"}, {0.0, "Download… 0%"},
                     {0.004, "Download… 0%"},        {0.005, "Download… 1%"},
                     {0.426, "Download… 43%"},       {1.0, "Download… 100%"},
                     {1.7, "Download… 100%"},        {-0.2, "Download… 0%"}};
  for (const auto& c : percentages)
    EXPECT_EQ(percentageLabel(c.progress), c.label) << c.progress.value_or(-1);
}

// What the system answers through the bridge, and what the card asked of it.
struct SystemAnswers {
  // None: asking fails.
  std::optional<bool> mayInstall = true;
  // The system installer's refusal, when it refuses.
  std::optional<std::string> installRefusal;
  // Paths handed over for installation, in order. A refused call adds nothing, so the size counts
  // accepted installs only.
  std::vector<std::string> installed;
  int settingsOpened = 0;
};

// Keeps a reference to the answers and reads them at each call, so a test can change them after
// the card and its installer exist. The struct must outlive the bridge.
class AnsweringBridge : public UpdateBridge {
 public:
  explicit AnsweringBridge(SystemAnswers& answers) : answers_(answers) {}
  Task<bool> canInstall() override {
    // The co_return below makes this function a coroutine, so the exception goes to the task's
    // promise and does not leave the call itself.
    if (!answers_.mayInstall) throw std::runtime_error("permesso sconosciuto");
    co_return *answers_.mayInstall;
  }
  Task<void> install(std::string path) override {
    // Checked before the path is recorded, which keeps refused packages out of `installed`.
    if (answers_.installRefusal) throw UpdateChannelUnavailable(*answers_.installRefusal);
    answers_.installed.push_back(path);
    co_return;
  }
  Task<void> openInstallSettings() override {
    ++answers_.settingsOpened;
    co_return;
  }

 private:
  SystemAnswers& answers_;
};

class UpdateCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ORVANE_REQUIRE(testing::haveDisplay(), "a display");
    installIcons();
    theme = std::make_unique<ThemeController>();
    theme->apply(false);
    package.assign(300 * 1000, 'x');
    // What the server sends, while the manifest's size and hash come from `package`. Changing only
    // this one makes the download disagree with its manifest.
    served = package;
    // Without a certificate `packages` stays null. Tests that need the HTTPS server require it
    // first, and the browser mode tests run without it.
    if (certificate.ready()) {
      packages = std::make_unique<HttpTestServer>(certificate.certificate());
      packages->on(
          kPackagePath, [this](SoupServerMessage* message, const HttpTestServer::Request&) {
            // A held request gets no reply here, which keeps the card in the downloading phase for
            // as long as a test needs to look at it.
            if (holdPackage) return packages->hold(message);
            HttpTestServer::reply(message, packageStatus, "application/octet-stream", served);
          });
    }
    window.set_default_size(600, 300);
  }

  void TearDown() override {
    // Runs even when SetUp stopped early, so the card may be null. It leaves the window before it
    // is destroyed.
    if (card) window.remove();
    card.reset();
  }

  // The manifest of `version`, with the package when `withPackage`.
  json release(bool critical = false, bool withPackage = true) {
    json manifest = ReleaseHost::release("1.5.0");
    manifest["critical"] = critical;
    // The files entry is left out when there is no server to give it a URL, so a manifest can
    // still be made without the certificate.
    if (withPackage && packages)
      manifest["files"] = json::array({{{"platform", "android"},
                                        {"kind", "apk"},
                                        {"url", packages->url(kPackagePath)},
                                        {"size", package.size()},
                                        {"sha256", sha256Hex(package)}}});
    return manifest;
  }

  // Publishing comes first because the check reads what the host serves at that moment. A failed
  // assertion leaves only this helper, not the test that called it.
  void offer(const json& manifest) {
    host.publish(manifest);
    runTask(manager.checkNow());
    ASSERT_TRUE(manager.available().has_value());
  }

  // Trusts the test certificate through the TLS database and keeps the other download settings as
  // the program has them. Each call makes a new bridge, but all of them share `system`.
  std::unique_ptr<UpdateInstaller> installer() {
    HttpClientConfig config = UpdateInstaller::downloadConfig();
    config.tlsDatabase = certificate.database();
    return std::make_unique<UpdateInstaller>(std::make_unique<AnsweringBridge>(system),
                                             folder / "updates", config);
  }

  // The window holds a single child, so a test that opens a second card calls window.remove()
  // first; the assignment then destroys the earlier card. Returns once the card is mapped, so that
  // lookups by key see it on screen.
  UpdateCard& open(UpdateCardPlatform platform = {.appImagePath = std::nullopt}) {
    card = std::make_unique<UpdateCard>(services, manager, std::move(platform));
    window.add(*card);
    window.show_all();
    EXPECT_TRUE(iterateUntil([&] { return card->get_mapped(); }));
    return *card;
  }
  // The release has to be offered before the card is built.
  UpdateCard& openInstaller(const json& manifest) {
    offer(manifest);
    return open({.installer = installer(), .appImagePath = std::nullopt});
  }

  Gtk::Widget* shown(const std::string& key) { return findByKey(window, key); }
  std::string text(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label != nullptr ? std::string(label->get_text()) : "<none>";
  }
  std::string accessibleName(const std::string& key) {
    Gtk::Widget* widget = shown(key);
    if (widget == nullptr) return "<none>";
    const char* name = atk_object_get_name(gtk_widget_get_accessible(widget->gobj()));
    return name != nullptr ? name : "";
  }
  // The keys of the card's controls that show, in a fixed order.
  std::vector<std::string> controls() {
    std::vector<std::string> keys;
    // Only these keys are reported. The progress bar, the percentage and the error text are looked
    // up on their own, and a new control has to be added here before the exact comparisons can
    // notice it.
    for (const char* key :
         {"update.download", "update.update", "update.openSettings", "update.cancel",
          "update.retry", "update.ignore", "update.releasePage", "update.appImageHint"})
      if (shown(key) != nullptr) keys.push_back(key);
    return keys;
  }
  void press(const std::string& key) {
    Gtk::Widget* widget = shown(key);
    ASSERT_NE(widget, nullptr) << key;
    click(*widget);
  }
  // Looks at the phase between turns of the main loop, so it suits phases in which the card rests,
  // or a download kept waiting by `holdPackage`.
  bool reaches(UpdatePhase phase) {
    return iterateUntil([&] { return card->phase() == phase; });
  }

  std::unique_ptr<ThemeController> theme;
  // Shared with the container below, so the test sees what the card opened and can change the
  // answer later.
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  // The installed version is 1.4.0 here, in the API's configuration and in the manager, so the
  // published 1.5.0 counts as newer.
  ServiceContainer services{ServiceContainer::Overrides{.installedVersion = "1.4.0",
                                                        .platform = {.urlLauncher = launcher}}};
  ReleaseHost host;
  // Takes its configuration from `host` and is passed on to `manager`, so these three must stay in
  // this order.
  BexmoorUpdateApi api{host.config("1.4.0")};
  UpdateManager manager{nullptr, "1.4.0", api};
  testing::TempDir folder;
  testing::TestCertificate certificate;
  std::unique_ptr<HttpTestServer> packages;
  std::string package;
  std::string served;
  int packageStatus = 200;
  bool holdPackage = false;
  // Declared before `card`, whose installer's bridge refers to it, and so destroyed after it.
  SystemAnswers system;
  Gtk::Window window;
  std::unique_ptr<UpdateCard> card;
};

TEST_F(UpdateCardTest, BrowserModeOffersTheReleasePageAndIgnoreSendsTheCardAway) {
  // The desktop: the installable file changes nothing.
  offer(release());
  open();
  EXPECT_NE(shown("update-card"), nullptr);
  // Collects only the labels that are direct children of the card. The heading's label sits inside
  // a box and is not among them.
  auto labels = [&] {
    std::vector<std::string> texts;
    for (Gtk::Widget* child : card->get_children())
      if (auto* label = dynamic_cast<Gtk::Label*>(child); label && label->get_visible())
        texts.push_back(label->get_text());
    return texts;
  };
  EXPECT_EQ(labels(), std::vector<std::string>{"Novità"});
  EXPECT_EQ(controls(), (std::vector<std::string>{"update.download", "update.ignore"}));
  EXPECT_EQ(accessibleName("update.download"), "Scarica");
  EXPECT_EQ(accessibleName("update.ignore"), "Ignora");

  press("update.download");
  ASSERT_TRUE(iterateUntil([&] { return !launcher->opened.empty(); }));
  EXPECT_EQ(launcher->opened, std::vector<std::string>{"https://orvane.example/download/1.5.0"});
  // Without a browser the press says so.
  std::vector<std::string> messages;
  // Connected before the second press, so that the message cannot go by unheard.
  services.get<TransientMessages>().signalShow().connect(
      [&](const std::string& message) { messages.push_back(message); });
  launcher->answer = RecordingLauncher::Answer::cannotOpen;
  press("update.download");
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages, std::vector<std::string>{"Impossibile aprire il browser."});

  // No wait follows this press: the offer must be gone, the version remembered and the card hidden
  // by the time the click returns.
  press("update.ignore");
  EXPECT_FALSE(manager.available().has_value());
  EXPECT_EQ(manager.ignoredVersion(), "1.5.0");
  EXPECT_EQ(shown("update-card"), nullptr);
}

TEST_F(UpdateCardTest, TheHeadingNamesTheVersionAndTheHintShowsOnlyFromAnAppImage) {
  offer(release(false, false));
  const struct {
    std::optional<std::string> appImage;
    bool hint;
  } cases[] = {{std::nullopt, false}, {"/home/lettore/Orvane.AppImage", true}};
  for (const auto& c : cases) {
    if (card) window.remove();
    open({.appImagePath = c.appImage});
    EXPECT_EQ(shown("update.appImageHint") != nullptr, c.hint) << c.hint;
    if (c.hint) {
      EXPECT_EQ(text("update.appImageHint"), "Se usi Gear Lever, puoi aggiornare anche da lì.");
    }
  }
  // The heading is the card's first row.
  auto* heading = dynamic_cast<Gtk::Box*>(card->get_children().front());
  ASSERT_NE(heading, nullptr);
  // The title is the last child of the heading row, whatever stands before it.
  auto* title = dynamic_cast<Gtk::Label*>(heading->get_children().back());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "È disponibile la versione 1.5.0");
}

TEST_F(UpdateCardTest, ACriticalReleaseIsNeverOfferedToIgnore) {
  ORVANE_REQUIRE(packages, "the openssl tool, for a test certificate");
  offer(release(true, false));
  open();
  EXPECT_EQ(controls(), std::vector<std::string>{"update.download"});
  window.remove();

  // Installer mode, in the ready, permission and error phases.
  openInstaller(release(true));
  EXPECT_EQ(controls(), (std::vector<std::string>{"update.update", "update.releasePage"}));
  system.mayInstall = false;
  press("update.update");
  ASSERT_TRUE(reaches(UpdatePhase::permission));
  EXPECT_EQ(controls(), (std::vector<std::string>{"update.openSettings", "update.releasePage"}));
  // Set together with the permission before the new card's press, so that this time the download
  // starts and fails. The new card begins in the ready phase, since the old one rests in the
  // permission phase.
  packageStatus = 404;
  system.mayInstall = true;
  window.remove();
  openInstaller(release(true));
  press("update.update");
  ASSERT_TRUE(reaches(UpdatePhase::error));
  EXPECT_EQ(controls(), (std::vector<std::string>{"update.retry", "update.releasePage"}));
}

TEST_F(UpdateCardTest, InstallerModeAsksForPermissionDownloadsAndInstalls) {
  ORVANE_REQUIRE(packages, "the openssl tool, for a test certificate");
  openInstaller(release());
  EXPECT_EQ(controls(),
            (std::vector<std::string>{"update.update", "update.ignore", "update.releasePage"}));
  // The package has 300'000 bytes, which the label raises to 1 MB.
  EXPECT_EQ(accessibleName("update.update"), "Aggiorna (1 MB)");
  EXPECT_EQ(accessibleName("update.releasePage"), "Novità");

  // Refused: the settings page, then back in the foreground with the permission given
  // the download starts by itself.
  system.mayInstall = false;
  press("update.update");
  ASSERT_TRUE(reaches(UpdatePhase::permission));
  EXPECT_EQ(controls(), (std::vector<std::string>{"update.openSettings", "update.ignore",
                                                  "update.releasePage"}));
  press("update.openSettings");
  EXPECT_TRUE(iterateUntil([&] { return system.settingsOpened == 1; }));
  // A second window stands in for the settings page. It must really become active, or presenting
  // the card's window again would not count as a return to the foreground.
  Gtk::Window settings;
  settings.set_default_size(200, 100);
  settings.show();
  settings.present();
  ASSERT_TRUE(iterateUntil([&] { return settings.is_active(); }));
  system.mayInstall = true;
  // Set before the window comes back, because the download starts without a press. With the reply
  // held no byte arrives, so the percentage stays at 0%.
  holdPackage = true;
  window.present();
  ASSERT_TRUE(reaches(UpdatePhase::downloading));
  EXPECT_EQ(controls(), std::vector<std::string>{"update.cancel"});
  EXPECT_NE(shown("update.progress"), nullptr);
  EXPECT_EQ(text("update.percentage"), "Download… 0%");

  // Cancelled: ready again.
  ASSERT_TRUE(iterateUntil([&] { return packages->heldCount() == 1; }));
  // The wait above shows that the request has reached the server, so the cancel stops a running
  // transfer.
  press("update.cancel");
  ASSERT_TRUE(reaches(UpdatePhase::ready));
  EXPECT_NE(shown("update.update"), nullptr);

  // Cleared first, so that the next request is answered at once.
  holdPackage = false;
  packages->releaseHeld();
  press("update.update");
  ASSERT_TRUE(reaches(UpdatePhase::installing));
  EXPECT_TRUE(controls().empty());
  // Exactly one: the cancelled download never got as far as the installer.
  ASSERT_EQ(system.installed.size(), 1u);
  EXPECT_EQ(system.installed[0], (folder / "updates" / UpdateInstaller::kPackageFileName).string());
}

TEST_F(UpdateCardTest, EveryFailureEndsInTheErrorWithRetry) {
  ORVANE_REQUIRE(packages, "the openssl tool, for a test certificate");
  const std::string failed = "Download non riuscito. Controlla la connessione e riprova.";
  const struct {
    const char* what;
    int status;
    bool damaged;
    std::optional<bool> mayInstall;
    std::optional<std::string> installRefusal;
    std::string message;
  } cases[] = {
      {"not found", 404, false, true, std::nullopt, failed},
      {"damaged", 200, true, true, std::nullopt,
       "Il file scaricato è incompleto o danneggiato. Riprova."},
      {"permission unknown", 200, false, std::nullopt, std::nullopt, failed},
      {"installer refuses", 200, false, true, "Installazione rifiutata", "Installazione rifiutata"},
  };
  // One card goes through all the rows, so each row after the first starts from the error left by
  // the one before.
  openInstaller(release());
  for (const auto& c : cases) {
    packageStatus = c.status;
    // Dropping the first byte leaves 299'999 of the 300'000 bytes announced, and another hash.
    served = c.damaged ? package.substr(1) : package;
    system.mayInstall = c.mayInstall;
    system.installRefusal = c.installRefusal;
    // Only the first row finds the card ready; later ones have to press retry.
    press(card->phase() == UpdatePhase::error ? "update.retry" : "update.update");
    ASSERT_TRUE(reaches(UpdatePhase::error)) << c.what;
    EXPECT_EQ(text("update.error"), c.message) << c.what;
    EXPECT_EQ(controls(),
              (std::vector<std::string>{"update.retry", "update.ignore", "update.releasePage"}))
        << c.what;
  }
  // Retry after the failures.
  system.installRefusal.reset();
  // The last row left status 200, a whole package and the permission in place, so the refusal is
  // all that needs clearing.
  press("update.retry");
  ASSERT_TRUE(reaches(UpdatePhase::installing));
  EXPECT_EQ(system.installed.size(), 1u);
}

}  // namespace
}  // namespace orvane
