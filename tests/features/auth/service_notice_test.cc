// What the sign-in screen tells about the service itself: why a stored session could not
// be restored, and a service message of any length, cut to fit.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/api/token_storage.h"
#include "core/router/router.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/banners.h"
#include "core/ui/icons.h"
#include "core/utils/text_cap.h"
#include "features/auth/auth_routes.h"
#include "support/local_service.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using testing::click;
using testing::iterateUntil;

// Runs the real container, router and sign-in screen against a local service and reads the error
// banner they end up showing. A test first puts its fault on the service and fills the keyring,
// then builds a SignInWindow, so both are in place before the program starts. It then calls
// showsSignIn, which runs the main loop until the screen is up, and only after that reads the
// banner or types into the form. The service is shared by the whole suite, so its faults and
// request counts are cleared around the tests.
constexpr const char* kUnreachable = "Impossibile contattare il server. Controlla la connessione.";

// A keyring that keeps its entries in memory, filled before the program starts.
class MemoryKeyring final : public engine::SecureStorage {
 public:
  void write(const std::string& key, const std::string& value, Done done) override {
    entries[key] = value;
    done("");
  }
  void read(const std::string& key, ReadDone done) override {
    auto found = entries.find(key);
    // A missing key is reported as no value, which stays distinct from a stored empty string.
    done(found == entries.end() ? std::nullopt : std::optional(found->second), "");
  }
  void remove(const std::string& key, Done done) override {
    entries.erase(key);
    done("");
  }

  std::map<std::string, std::string> entries;
};

// The program's container and router host with the sign-in routes, in a window.
class SignInWindow {
 public:
  SignInWindow(const std::string& baseUrl, std::shared_ptr<MemoryKeyring> keyring) {
    // TRUE replaces the address left in the process environment by an earlier window.
    g_setenv("ORVANE_API_BASE_URL", baseUrl.c_str(), TRUE);
    ServiceContainer::Overrides overrides;
    overrides.installedVersion = "1.0.0";
    // Only this copy of the pointer is moved away; a test that kept its own can still look at the
    // entries while the program runs.
    overrides.platform.secureStorage = std::move(keyring);
    services_ = std::make_unique<ServiceContainer>(std::move(overrides));
    ScreenRegistry screens;
    addAuthScreens(screens);
    host_ = std::make_unique<RouterHost>(*services_, std::move(screens));
    window.add(*host_);
    window.show_all();
  }

  bool showsSignIn() {
    // The location alone is not enough: the host must also have built the screen and GTK must have
    // mapped it. The null check comes first because the last condition dereferences the screen.
    return iterateUntil([&] {
      Router& router = services_->get<Router>();
      return router.current().location == "/login" && host_->currentScreen() != nullptr &&
             host_->currentScreen()->get_mapped();
    });
  }

  std::optional<std::string> banner() {
    // The cast gives null both when no widget has the key and when that widget is another type, so
    // either way there is no banner.
    auto* found = dynamic_cast<ErrorBanner*>(testing::findByKey(window, "error_banner"));
    if (found == nullptr) return std::nullopt;
    return found->message();
  }

  template <typename WidgetType = Gtk::Widget>
  WidgetType& get(const std::string& key) {
    return *testing::control<WidgetType>(window, key);
  }

 private:
  // Members are destroyed in reverse order: the host first, then the window that contains it, and
  // last the services the host was built on.
  std::unique_ptr<ServiceContainer> services_;

 public:
  Gtk::Window window;

 private:
  std::unique_ptr<RouterHost> host_;
};

class ServiceNoticeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    running = std::make_unique<testing::LocalService>();
    installIcons();
  }
  static void TearDownTestSuite() { running.reset(); }
  void SetUp() override {
    service.clearFaults();
    service.resetRequestCounts();
  }
  void TearDown() override { service.clearFaults(); }

  static inline std::unique_ptr<testing::LocalService> running;
  // Binds when the fixture is constructed, which googletest does after SetUpTestSuite, so running
  // is already set.
  testing::LocalService& service = *running;
};

TEST_F(ServiceNoticeTest, ARestoreThatCouldNotReachTheServiceSaysSoOnTheSignInScreen) {
  auto keyring = std::make_shared<MemoryKeyring>();
  auto signedIn = service.signInDemo();
  keyring->entries[TokenStorage::kAccessTokenKey] = signedIn.at("access_token");
  keyring->entries[TokenStorage::kRefreshTokenKey] = signedIn.at("refresh_token");
  // With times 0 the fault lasts until it is cleared, so a repeated request is dropped too.
  service.addFault({{"path", "/me"}, {"drop", true}, {"times", 0}});

  SignInWindow app(service.baseUrl(), keyring);
  ASSERT_TRUE(app.showsSignIn());
  EXPECT_EQ(app.banner(), kUnreachable);
  // Kept for the next start.
  EXPECT_EQ(keyring->entries.count(TokenStorage::kRefreshTokenKey), 1u);
}

TEST_F(ServiceNoticeTest, AServiceMessageOfAnyLengthIsCutBeforeItIsShown) {
  // Each piece is 27 characters but 28 bytes, as è takes two in UTF-8, so the loop stops after
  // 5120 pieces at exactly 143360 bytes.
  std::string huge;
  while (huge.size() < 140 * 1024) huge += "Servizio non disponibile è ";
  service.addFault({{"path", "/auth/login"}, {"status", 503}, {"message", huge}});
  SignInWindow app(service.baseUrl(), std::make_shared<MemoryKeyring>());
  ASSERT_TRUE(app.showsSignIn());
  // With an empty keyring nothing is announced yet, so the banner awaited below can only come from
  // the login attempt.
  EXPECT_EQ(app.banner(), std::nullopt);
  app.get<Gtk::Entry>("login_email").set_text(service.demoEmail());
  app.get<Gtk::Entry>("login_password").set_text("una password");
  click(app.get("login_submit"));
  ASSERT_TRUE(iterateUntil([&] { return app.banner().has_value(); }));
  EXPECT_EQ(app.banner(), capText(huge));
  // The comparison above would also hold if capText returned its input whole; this bound proves
  // the cut. It counts characters, not bytes.
  EXPECT_LT(g_utf8_strlen(app.banner()->c_str(), -1), 510);
}

}  // namespace
}  // namespace orvane
