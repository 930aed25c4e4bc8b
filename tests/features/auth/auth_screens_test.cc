// The sign-in and registration screens as the program shows them: real widgets in a
// real window, the program's router and guard, and the local news service over HTTP.
#include <atk/atk.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/api/token_storage.h"
#include "core/auth/auth_controller.h"
#include "core/models/shown_lengths.h"
#include "core/router/router.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/banners.h"
#include "core/ui/icons.h"
#include "core/ui/theme.h"
#include "features/auth/auth_routes.h"
#include "features/auth/login_screen.h"
#include "features/auth/register_screen.h"
#include "support/accessible_tree.h"
#include "support/local_service.h"
#include "support/widget_driver.h"
#include "text/shown_text.h"

namespace orvane {
namespace {

using testing::click;
using testing::iterateUntil;
using testing::pressKey;
using testing::settle;
using testing::typeText;

constexpr const char* kWrongCredentials = "Email o password non corretti.";
constexpr const char* kUnreachable = "Impossibile contattare il server. Controlla la connessione.";

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A keyring that keeps its entries in memory, filled before the program starts.
class MemoryKeyring final : public engine::SecureStorage {
 public:
  // Calls `done` before returning, so a write is finished by the caller's next line, with no turn
  // of the main loop between.
  void write(const std::string& key, const std::string& value, Done done) override {
    entries[key] = value;
    done("");
  }
  void read(const std::string& key, ReadDone done) override {
    auto found = entries.find(key);
    done(found == entries.end() ? std::nullopt : std::optional(found->second), "");
  }
  void remove(const std::string& key, Done done) override {
    entries.erase(key);
    done("");
  }

  // Public, as a test fills it before the app starts and looks at it afterwards through its own
  // shared_ptr.
  std::map<std::string, std::string> entries;
};

// The program's parts that the two screens use: the container (tokens in memory only,
// unless a keyring is given), the router host with the sign-in routes, and the theme, in a
// window of its own.
class AuthApp {
 public:
  // The steps build on each other: address and theme first, then the container, then the host that
  // refers to it, and last the window around the host. It returns once "/login" is on screen, so a
  // test can use the form at once.
  explicit AuthApp(const std::string& baseUrl, bool dark = false,
                   std::shared_ptr<MemoryKeyring> keyring = nullptr) {
    // TRUE replaces the value an earlier AuthApp of the same process left, which matters where one
    // test uses two addresses.
    g_setenv("ORVANE_API_BASE_URL", baseUrl.c_str(), TRUE);
    // Widgets built after the theme is applied start in its colours, without transitions.
    theme_.apply(dark);
    ServiceContainer::Overrides overrides;
    overrides.installedVersion = "1.0.0";
    overrides.platform.secureStorage = std::move(keyring);
    services_ = std::make_unique<ServiceContainer>(std::move(overrides));
    ScreenRegistry screens;
    addAuthRoutes(screens);
    host_ = std::make_unique<RouterHost>(*services_, std::move(screens));
    window.set_default_size(960, 760);
    window.add(*host_);
    window.show_all();
    // gtest's ASSERT macros need a function that returns void and do not compile in a constructor,
    // so a failed start is thrown; gtest reports it as a failure of the test.
    if (!showsOnly("/login")) throw std::runtime_error("the sign-in screen did not show");
  }

  Router& router() { return services_->get<Router>(); }
  AuthController& auth() { return services_->get<AuthController>(); }

  // Waits until `location` is the whole stack and its screen is shown.
  bool showsOnly(const std::string& location) {
    // The location alone is not enough: the router may name a screen that the host has not put up
    // yet. The null test comes before get_mapped, as there may be no screen during the change.
    // When the wait runs out, the result is false.
    return iterateUntil([&] {
      return router().stack().size() == 1 && router().current().location == location &&
             host_->currentScreen() != nullptr && host_->currentScreen()->get_mapped();
    });
  }

  void go(const std::string& location) {
    router().go(location);
    if (!showsOnly(location)) throw std::runtime_error("not shown: " + location);
    settle();
  }

  Gtk::Widget* screen() { return host_->currentScreen(); }

  // Searches the whole window by key. A missing control and one of another type both end as a null
  // pointer and throw. The reference lasts as long as its screen, so it has to be fetched again
  // after go().
  template <typename WidgetType = Gtk::Widget>
  WidgetType& get(const std::string& key) {
    auto* widget = dynamic_cast<WidgetType*>(testing::findByKey(window, key));
    if (widget == nullptr) throw std::runtime_error("no control " + key);
    return *widget;
  }

  // The message under a field, none when it shows none.
  std::optional<std::string> fieldMessage(const std::string& key) {
    // The message has a key derived from the field's: "login_email" gives "login_email_error".
    auto* label = dynamic_cast<Gtk::Label*>(testing::findByKey(window, key + "_error"));
    if (label == nullptr) return std::nullopt;
    return label->get_text();
  }

  std::optional<std::string> banner() {
    auto* found = dynamic_cast<ErrorBanner*>(testing::findByKey(window, "error_banner"));
    if (found == nullptr) return std::nullopt;
    return found->message();
  }

  // "text" or "progress": what the main button shows.
  std::string submitShows(const std::string& key) {
    auto* content = dynamic_cast<Gtk::Stack*>(get<Gtk::Button>(key).get_child());
    return content != nullptr ? content->get_visible_child_name() : "";
  }

  // Asks the window for its focus widget, which GTK keeps also while the window is not the active
  // one.
  bool focused(const std::string& key) { return window.get_focus() == &get(key); }

  // Saves a screenshot once the router's cross-fade and the colour transitions are over.
  void screenshot(const std::string& name) {
    iterateUntil([&] { return !host_->get_transition_running(); });
    testing::waitForStillPicture(window);
    testing::saveScreenshot(window, name);
  }

  // Sets the text of `key` at once, as pasting does.
  void fill(const std::string& key, const std::string& text) {
    // No key events arise and the focus stays where it is; typeText serves the checks about the
    // keyboard.
    get<Gtk::Entry>(key).set_text(text);
  }

 private:
  // Members are destroyed from the last to the first: the host goes while the window still exists,
  // and both are gone before the container the host refers to, and the theme. Moving a declaration
  // changes this order.
  ThemeController theme_;
  std::unique_ptr<ServiceContainer> services_;

 public:
  Gtk::Window window;

 private:
  std::unique_ptr<RouterHost> host_;
};

// The tests share one local service, started before the first and stopped after the last. SetUp
// clears its faults and counts, because a test that ends early at an ASSERT can leave them behind.
class AuthScreensTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    running = std::make_unique<testing::LocalService>();
    installIcons();
  }
  static void TearDownTestSuite() { running.reset(); }
  void SetUp() override {
    testing::saveScreenshotsOnFailure();
    service.clearFaults();
    service.resetRequestCounts();
  }

  int authRequests() {
    return service.requestCount("POST", "/auth/login") +
           service.requestCount("POST", "/auth/register");
  }

  static inline std::unique_ptr<testing::LocalService> running;
  // Bound when the fixture is built, which gtest does after SetUpTestSuite, so `running` is
  // already set.
  testing::LocalService& service = *running;
};

TEST_F(AuthScreensTest, AnEmptySubmitShowsEveryMessageAndSendsNothing) {
  struct Case {
    const char* location;
    const char* submit;
    std::vector<std::pair<const char*, const char*>> messages;
  };
  const Case cases[] = {
      {"/login",
       "login_submit",
       {{"login_email", "Inserisci la tua email"}, {"login_password", "Inserisci la password"}}},
      {"/register",
       "register_submit",
       {{"register_invite", "Inserisci il codice invito"},
        {"register_display_name", "Inserisci il tuo nome"},
        {"register_email", "Inserisci la tua email"},
        {"register_password", "Scegli una password"}}},
  };
  AuthApp app(service.baseUrl());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    app.go(c.location);
    // Before the submit the form must be free of messages; otherwise the check after the click
    // would prove nothing.
    for (const auto& [key, message] : c.messages) EXPECT_EQ(app.fieldMessage(key), std::nullopt);
    click(app.get(c.submit));
    for (const auto& [key, message] : c.messages) EXPECT_EQ(app.fieldMessage(key), message) << key;
    EXPECT_TRUE(app.get(c.submit).get_sensitive());
    EXPECT_EQ(app.banner(), std::nullopt);
  }
  EXPECT_EQ(authRequests(), 0);
}

TEST_F(AuthScreensTest, EachFieldRuleGivesItsMessage) {
  struct Case {
    const char* location;
    const char* key;
    std::string text;
    const char* message;  // null: accepted
  };
  const std::string sixty = repeated("a", 60);
  // Names are trimmed before they are counted: two blanks, 60 letters and two blanks are accepted,
  // 61 letters are not. The count is in UTF-16 code units, so 31 emoji are 62 and too long for a
  // name, while 5 emoji are 10 and enough for a password. Passwords are not trimmed: one blank
  // passes at sign-in, and at registration it fails for its length. An email without an "@" or
  // without a dot is refused, yet "@." passes.
  const Case cases[] = {
      {"/login", "login_email", "   ", "Inserisci la tua email"},
      {"/login", "login_email", "lettore@esempio", "Inserisci un indirizzo email valido"},
      {"/login", "login_email", "lettore.esempio.it", "Inserisci un indirizzo email valido"},
      {"/login", "login_email", "  lettore@esempio.it  ", nullptr},
      {"/login", "login_password", " ", nullptr},
      {"/register", "register_invite", " \t ", "Inserisci il codice invito"},
      {"/register", "register_invite", "abc", nullptr},
      {"/register", "register_display_name", "   ", "Inserisci il tuo nome"},
      {"/register", "register_display_name", "  " + sixty + "  ", nullptr},
      {"/register", "register_display_name", sixty + "a", "Il nome non può superare 60 caratteri"},
      // 31 characters, 62 UTF-16 code units.
      {"/register", "register_display_name", repeated("😀", 31),
       "Il nome non può superare 60 caratteri"},
      {"/register", "register_email", "@.", nullptr},
      {"/register", "register_password", " ", "La password deve avere almeno 10 caratteri"},
      {"/register", "register_password", "123456789", "La password deve avere almeno 10 caratteri"},
      {"/register", "register_password", "1234567890", nullptr},
      // 5 characters, 10 UTF-16 code units.
      {"/register", "register_password", repeated("😀", 5), nullptr},
  };
  AuthApp app(service.baseUrl());
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.message ? c.message : "accepted"));
    // Going to the same location again has to give a new, empty form. If the address of the fourth
    // row stayed, the fifth row's password would complete the form and the count at the end would
    // not be 0.
    app.go(c.location);
    app.fill(c.key, c.text);
    // The other fields stay empty, so nothing is sent.
    click(app.get(std::string(c.location).substr(1) + "_submit"));
    EXPECT_EQ(app.fieldMessage(c.key),
              c.message ? std::optional<std::string>(c.message) : std::nullopt);
  }
  EXPECT_EQ(authRequests(), 0);
}

TEST_F(AuthScreensTest, SignInSendsTheTrimmedEmailAndThePasswordAsTyped) {
  struct Case {
    const char* name;
    std::string email;
    std::string password;
    bool signedIn;
  };
  const Case cases[] = {
      {"blanks around the email", "  " + service.demoEmail() + "  ", service.demoPassword(), true},
      // White space beyond ASCII, which the form removes before sending.
      {"next line and byte-order mark", "\u0085" + service.demoEmail() + "\uFEFF",
       service.demoPassword(), true},
      {"blank after the password", service.demoEmail(), service.demoPassword() + " ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new app for each row, as a successful sign-in leaves the form; with tokens in memory only,
    // the next one starts signed out.
    AuthApp app(service.baseUrl());
    app.fill("login_email", c.email);
    app.fill("login_password", c.password);
    click(app.get("login_submit"));
    if (c.signedIn) {
      // The screen does not navigate: the guard leaves it for "/home".
      EXPECT_TRUE(app.showsOnly("/home"));
      EXPECT_EQ(app.auth().state().status, AuthStatus::authenticated);
    } else {
      EXPECT_TRUE(iterateUntil([&] { return app.banner().has_value(); }));
      EXPECT_EQ(app.banner(), kWrongCredentials);
      EXPECT_EQ(app.router().current().location, "/login");
    }
  }
  // Three rows, three requests: the password with the extra blank reached the service too and was
  // not held back by the form.
  EXPECT_EQ(service.requestCount("POST", "/auth/login"), 3);
}

TEST_F(AuthScreensTest, FailuresShowTheirMessageInTheBannerAndTheFormComesBack) {
  std::string closedService;
  {
    // Starting a service and stopping it gives a well-formed address at which nothing listens.
    testing::LocalService stopped;
    closedService = stopped.baseUrl();
    stopped.stop();
  }
  struct Case {
    const char* name;
    nlohmann::json fault;  // null: none
    bool serviceDown;
    const char* message;
  };
  const Case cases[] = {
      {"wrong password", nullptr, false, kWrongCredentials},
      {"service's own error",
       {{"path", "/auth/login"}, {"status", 503}, {"message", "Servizio in manutenzione."}},
       false,
       "Servizio in manutenzione."},
      {"answer without the user",
       {{"path", "/auth/login"},
        {"status", 200},
        {"envelope", false},
        {"body", "{}"},
        {"content_type", "application/json"}},
       false,
       "Il server ha risposto con un contenuto inatteso."},
      {"service down", nullptr, true, kUnreachable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fault is tied to the sign-in path, so other requests the app may send while starting do
    // not use it up.
    if (!c.fault.is_null()) service.addFault(c.fault);
    AuthApp app(c.serviceDown ? closedService : service.baseUrl());
    app.fill("login_email", service.demoEmail());
    app.fill("login_password", "non è la password");
    // The button has to hold the focus beforehand: it turns insensitive while the submit runs, GTK
    // then takes the focus from it, and the check below shows that the form gives it back.
    app.get("login_submit").grab_focus();
    click(app.get("login_submit"));
    ASSERT_TRUE(iterateUntil([&] { return app.banner().has_value(); }));
    EXPECT_EQ(app.banner(), c.message);
    EXPECT_EQ(app.router().current().location, "/login");
    EXPECT_TRUE(app.get("login_submit").get_sensitive());
    EXPECT_TRUE(app.focused("login_submit"));
    EXPECT_TRUE(app.get("login_register_link").get_sensitive());
    EXPECT_EQ(app.submitShows("login_submit"), "text");

    // The next submit clears the banner first.
    app.fill("login_password", "");
    // With the password empty the form sends nothing, so the banner must go away by the submit
    // itself and not by a new answer.
    click(app.get("login_submit"));
    EXPECT_EQ(app.banner(), std::nullopt);
    EXPECT_EQ(app.fieldMessage("login_password"), "Inserisci la password");
    service.clearFaults();
  }
}

TEST_F(AuthScreensTest, WhileASubmitRunsTheFormSendsNothingMoreAndTheLinkWaits) {
  struct Case {
    const char* location;
    const char* prefix;
    const char* path;
    const char* link;
  };
  const Case cases[] = {
      {"/login", "login", "/auth/login", "login_register_link"},
      {"/register", "register", "/auth/register", "register_login_link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    // The answer waits, so the first submit is still running during the second.
    service.addFault({{"path", c.path}, {"hold", true}});
    AuthApp app(service.baseUrl());
    app.go(c.location);
    std::string prefix = c.prefix;
    if (prefix == "login") {
      app.fill("login_email", service.demoEmail());
      app.fill("login_password", service.demoPassword());
    } else {
      // The registration has to succeed once released, so it takes a fresh invitation and values
      // that pass the field rules.
      app.fill("register_invite", service.newInviteCode());
      app.fill("register_display_name", "Lettrice Paziente");
      app.fill("register_email", "paziente@example.it");
      app.fill("register_password", "una password lunga");
    }
    Gtk::Widget& submit = app.get(prefix + "_submit");
    click(submit);
    EXPECT_FALSE(submit.get_sensitive());
    EXPECT_EQ(app.submitShows(prefix + "_submit"), "progress");
    EXPECT_FALSE(app.get(c.link).get_sensitive());

    // Three ways to act during the call: the button again, Enter in the password field and the
    // link to the other screen. The first two would show as a second request in the count, the
    // third as a changed location.
    click(submit);
    app.get(prefix + "_password").grab_focus();
    pressKey(app.window, GDK_KEY_Return);
    click(app.get(c.link));
    EXPECT_EQ(app.router().current().location, c.location);

    service.releaseHeld();
    EXPECT_TRUE(app.showsOnly("/home"));
    EXPECT_EQ(service.requestCount("POST", c.path), 1);
    service.clearFaults();
  }
}

TEST_F(AuthScreensTest, AnAnswerForAScreenAlreadyClosedIsDropped) {
  service.addFault({{"path", "/auth/login"}, {"hold", true}});
  AuthApp app(service.baseUrl());
  app.fill("login_email", service.demoEmail());
  app.fill("login_password", service.demoPassword());
  click(app.get("login_submit"));
  // The sign-in screen goes while its call is still running.
  app.go("/register");
  // go() returned with the registration screen shown, so the sign-in screen is already replaced
  // when the answer comes. The controller still takes the session, and the guard leads from
  // "/register" to "/home".
  service.releaseHeld();
  EXPECT_TRUE(app.showsOnly("/home"));
  EXPECT_EQ(app.auth().state().status, AuthStatus::authenticated);
}

TEST_F(AuthScreensTest, RegistrationWithAFreshInvitationSignsTheNewUserIn) {
  AuthApp app(service.baseUrl());
  app.go("/register");
  // Invitation, name and email are typed with blanks around them and must be taken without; the
  // password has blanks that must stay.
  app.fill("register_invite", "  " + service.newInviteCode() + " ");
  app.fill("register_display_name", "  Nuova Lettrice ");
  app.fill("register_email", " nuova.lettrice@example.it ");
  app.fill("register_password", " dieci caratteri ");
  click(app.get("register_submit"));
  ASSERT_TRUE(app.showsOnly("/home"));
  const auto& user = app.auth().state().user;
  ASSERT_TRUE(user.has_value());
  EXPECT_EQ(user->displayName, "Nuova Lettrice");
  EXPECT_EQ(user->email, "nuova.lettrice@example.it");
  EXPECT_EQ(service.requestCount("POST", "/auth/register"), 1);

  // The password went as typed, blanks included.
  auto signIn =
      service.call("POST", "/auth/login",
                   {{"email", "nuova.lettrice@example.it"}, {"password", " dieci caratteri "}});
  EXPECT_EQ(signIn.status, 200);
}

TEST_F(AuthScreensTest, TheEyeButtonShowsAndHidesThePassword) {
  struct State {
    bool visible;
    const char* icon;
    const char* tooltip;
  };
  // The first row is the state before any click, so three rows take two clicks. Icon and tooltip
  // name what the next click does: while the password is hidden they offer to show it.
  const State states[] = {
      {false, icons::kVisibility, "Mostra password"},
      {true, icons::kVisibilityOff, "Nascondi password"},
      {false, icons::kVisibility, "Mostra password"},
  };
  AuthApp app(service.baseUrl());
  for (const char* location : {"/login", "/register"}) {
    SCOPED_TRACE(location);
    app.go(location);
    std::string key = std::string(location).substr(1) + "_password";
    auto& entry = app.get<Gtk::Entry>(key);
    auto& toggle = app.get<Gtk::Button>(key + "_toggle");
    for (std::size_t i = 0; i < std::size(states); ++i) {
      if (i > 0) click(toggle);
      EXPECT_EQ(entry.get_visibility(), states[i].visible);
      auto* image = dynamic_cast<Gtk::Image*>(toggle.get_image());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->property_icon_name().get_value(), states[i].icon);
      EXPECT_EQ(toggle.get_tooltip_text(), states[i].tooltip);
    }
  }
}

TEST_F(AuthScreensTest, FieldsCarryTheirLabelsAndIcons) {
  struct Field {
    const char* location;
    const char* key;
    const char* label;
    const char* icon;
  };
  const Field fields[] = {
      {"/login", "login_email", "Email", icons::kAtSign},
      {"/login", "login_password", "Password", icons::kLock},
      {"/register", "register_invite", "Codice invito", icons::kTicket},
      {"/register", "register_display_name", "Nome visualizzato", icons::kAccount},
      {"/register", "register_email", "Email", icons::kAtSign},
      {"/register", "register_password", "Password (almeno 10 caratteri)", icons::kLock},
  };
  AuthApp app(service.baseUrl());
  for (const auto& f : fields) {
    SCOPED_TRACE(f.key);
    // The rows are grouped by screen, so it changes once and the fields of one screen are read
    // without going there again.
    if (app.router().current().location != f.location) app.go(f.location);
    auto& entry = app.get<Gtk::Entry>(f.key);
    EXPECT_EQ(entry.get_icon_name(Gtk::ENTRY_ICON_PRIMARY), f.icon);
    // Gives the labels whose mnemonic target is this entry, so one that merely stands beside the
    // field does not count. The size is checked before front(), which is undefined on an empty
    // list.
    auto labels = entry.list_mnemonic_labels();
    ASSERT_EQ(labels.size(), 1u);
    auto* label = dynamic_cast<Gtk::Label*>(labels.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->get_text(), f.label);
    // GTK does not carry the label's text into the field's own name: a screen reader reads it.
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(GTK_WIDGET(entry.gobj()))), f.label);
  }
  // Each screen's heading, and no control without a name or named after an icon.
  for (const auto& [location, heading] :
       {std::pair{"/login", "Orvane"}, std::pair{"/register", "Registrati con un invito"}}) {
    app.go(location);
    const auto tree = testing::accessibleTree(app.window);
    EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_HEADING, heading), nullptr)
        << testing::dump(tree);
    EXPECT_TRUE(testing::allReadable(tree));
  }
}

TEST_F(AuthScreensTest, TheLinksReplaceTheStackWithTheOtherScreen) {
  AuthApp app(service.baseUrl());
  EXPECT_NE(dynamic_cast<LoginScreen*>(app.screen()), nullptr);
  EXPECT_EQ(app.get<Gtk::Button>("login_register_link").get_label(),
            "Non hai un account? Registrati con un invito");
  click(app.get("login_register_link"));
  ASSERT_TRUE(app.showsOnly("/register"));
  EXPECT_NE(dynamic_cast<RegisterScreen*>(app.screen()), nullptr);
  // Nothing to go back to: the link replaced the stack, where a push would have left the sign-in
  // screen under this one.
  EXPECT_FALSE(app.router().canGoBack());

  EXPECT_EQ(app.get<Gtk::Button>("register_login_link").get_label(), "Hai già un account? Accedi");
  click(app.get("register_login_link"));
  ASSERT_TRUE(app.showsOnly("/login"));
  EXPECT_NE(dynamic_cast<LoginScreen*>(app.screen()), nullptr);
  EXPECT_EQ(authRequests(), 0);
}

TEST_F(AuthScreensTest, TheFirstFieldHasTheFocusAndEnterMovesOnThenSubmits) {
  struct Case {
    const char* location;
    std::vector<const char*> fields;
  };
  const Case cases[] = {
      {"/login", {"login_email", "login_password"}},
      {"/register",
       {"register_invite", "register_display_name", "register_email", "register_password"}},
  };
  AuthApp app(service.baseUrl());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    app.go(c.location);
    // The focus is checked before the key is pressed: on "/login" Enter moves from the email to
    // the password, and Enter there submits, which shows as a message under the email.
    for (const char* key : c.fields) {
      EXPECT_TRUE(app.focused(key)) << key;
      pressKey(app.window, GDK_KEY_Return);
    }
    // Enter in the last field submitted the (empty) form.
    EXPECT_EQ(app.fieldMessage(c.fields.front()).has_value(), true);
  }
  EXPECT_EQ(authRequests(), 0);

  // Typed and sent with Enter.
  app.go("/login");
  // Key events this time, with Enter between the fields; the wrong password keeps the app on the
  // sign-in screen with a banner to wait for.
  typeText(app.window, app.get("login_email"), service.demoEmail());
  pressKey(app.window, GDK_KEY_Return);
  typeText(app.window, app.get("login_password"), "sbagliata");
  pressKey(app.window, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return app.banner().has_value(); }));
  EXPECT_EQ(app.banner(), kWrongCredentials);
  // One request in the whole test: the empty submits above sent none, and the Enter after the
  // email just moved on.
  EXPECT_EQ(service.requestCount("POST", "/auth/login"), 1);
}

TEST_F(AuthScreensTest, TabFollowsTheFormFromTopToBottom) {
  struct Case {
    const char* location;
    std::vector<const char*> order;
  };
  const Case cases[] = {
      {"/login",
       {"login_email", "login_password", "login_password_toggle", "login_submit",
        "login_register_link"}},
      {"/register",
       {"register_invite", "register_display_name", "register_email", "register_password",
        "register_password_toggle", "register_submit", "register_login_link"}},
  };
  AuthApp app(service.baseUrl());
  // As the user's window, this one has the keyboard: in a window left inactive (by another
  // one on the same display) Tab stops at the eye button.
  app.window.present();
  ASSERT_TRUE(iterateUntil([&] { return app.window.is_active(); }));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    app.go(c.location);
    // The first field takes the focus once the screen is shown.
    EXPECT_TRUE(iterateUntil([&] { return app.focused(c.order[0]); })) << c.order[0];
    for (std::size_t i = 1; i < c.order.size(); ++i) {
      pressKey(app.window, GDK_KEY_Tab);
      EXPECT_TRUE(app.focused(c.order[i])) << c.order[i];
    }
    // Walks back from the last stop: with five of them i goes from 4 to 1 and the checks from 3 to
    // 0. The index is unsigned, so the loop ends at i > 0 and looks at i - 1.
    for (std::size_t i = c.order.size() - 1; i > 0; --i) {
      // GDK usually reports Shift+Tab as ISO_Left_Tab, not as Tab with a modifier.
      pressKey(app.window, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
      EXPECT_TRUE(app.focused(c.order[i - 1])) << "back to " << c.order[i - 1];
    }
  }
}

TEST_F(AuthScreensTest, TheRegisterFormFitsANarrowWindow) {
  AuthApp app(service.baseUrl());
  app.go("/register");
  app.window.resize(360, 640);
  // GTK does not shrink a window below the minimum width of its content, so a form that needs more
  // than 360 pixels can already fail here, as a wait that runs out.
  ASSERT_TRUE(iterateUntil([&] { return app.window.get_allocated_width() == 360; }));
  for (const char* key : {"register_invite", "register_password", "register_submit"}) {
    EXPECT_LE(app.get(key).get_allocated_width(), 360) << key;
  }
}

// Pictures of the two screens in their states, for people to look at: scripts/screenshots
// takes them; the tests never run this.
TEST_F(AuthScreensTest, DISABLED_Screenshots) {
  for (bool dark : {false, true}) {
    std::string variant = dark ? "dark" : "light";
    AuthApp app(service.baseUrl(), dark);
    app.screenshot("login-" + variant);
    app.fill("login_email", "lettore@esempio");
    click(app.get("login_submit"));
    app.screenshot("login-messages-" + variant);
    app.go("/register");
    app.screenshot("register-" + variant);
    // The refused invitation brings up the banner and creates no account, so the second variant
    // can use the same email.
    app.fill("register_invite", "NON-VALIDO");
    app.fill("register_display_name", "Lettore");
    app.fill("register_email", "lettore@esempio.it");
    app.fill("register_password", "una password lunga");
    click(app.get("register_submit"));
    iterateUntil([&] { return app.banner().has_value(); });
    app.screenshot("register-error-" + variant);
    app.window.resize(360, 640);
    iterateUntil([&] { return app.window.get_allocated_width() == 360; });
    app.screenshot("register-narrow-" + variant);

    app.window.resize(960, 760);
    app.go("/login");
    service.addFault({{"path", "/auth/login"}, {"hold", true}});
    app.fill("login_email", service.demoEmail());
    app.fill("login_password", service.demoPassword());
    click(app.get("login_submit"));
    app.screenshot("login-submitting-" + variant);
    service.releaseHeld();
    // Lets the sign-in finish before the app is destroyed and the next variant starts.
    app.showsOnly("/home");
  }
}

TEST_F(AuthScreensTest, ARestoreThatCouldNotReachTheServiceSaysSoOnTheSignInScreen) {
  auto keyring = std::make_shared<MemoryKeyring>();
  auto signedIn = service.signInDemo();
  // Tokens of an actual sign-in, stored under the program's own keys, so the app starts with a
  // session to restore.
  keyring->entries[TokenStorage::kAccessTokenKey] = signedIn.at("access_token");
  keyring->entries[TokenStorage::kRefreshTokenKey] = signedIn.at("refresh_token");
  // Set before the app is built, because the restore runs during its start.
  service.addFault({{"path", "/me"}, {"drop", true}, {"times", 0}});

  AuthApp app(service.baseUrl(), false, keyring);
  // Read without waiting: the message has to be there as soon as the sign-in screen is shown,
  // which is when the constructor returns.
  EXPECT_EQ(app.banner(), kUnreachable);
  // Kept for the next start.
  EXPECT_EQ(keyring->entries.count(TokenStorage::kRefreshTokenKey), 1u);
}

TEST_F(AuthScreensTest, AServiceMessageOfAnyLengthIsCutBeforeItIsShown) {
  // The piece has 27 characters in 28 bytes, as "è" takes two, so 5120 copies make exactly 140 ×
  // 1024 bytes. A cut that counted bytes could split an "è".
  std::string huge;
  while (huge.size() < 140 * 1024) huge += "Servizio non disponibile è ";
  service.addFault({{"path", "/auth/login"}, {"status", 503}, {"message", huge}});
  AuthApp app(service.baseUrl());
  EXPECT_EQ(app.banner(), std::nullopt);
  app.fill("login_email", service.demoEmail());
  app.fill("login_password", "una password");
  click(app.get("login_submit"));
  ASSERT_TRUE(iterateUntil([&] { return app.banner().has_value(); }));
  EXPECT_EQ(app.banner(), shownText(huge, kMaxMessageLength));
  // The line above follows shownText and its limit wherever they go; this one sets a bound of its
  // own, in characters rather than bytes, so a limit raised past it would show.
  EXPECT_LT(g_utf8_strlen(app.banner()->c_str(), -1), 510);
}

}  // namespace
}  // namespace orvane
