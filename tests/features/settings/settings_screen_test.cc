// The settings section in a real window against the local news service, signed in as a
// user of its own: the rows and their keys, the briefing switch and the time choice
// sending only what changed, a refused save, the manual update check against release
// hosts on 127.0.0.1, the defaults shown while the service is away, the links and "Esci".
#include "features/settings/settings_screen.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "build_config.h"
#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/transient_messages.h"
#include "core/updates/release_host.h"
#include "core/updates/update_manager.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_ready_notice.h"
#include "features/settings/briefing_settings_controller.h"
#include "features/settings/briefing_time_dialog.h"
#include "features/settings/settings_row.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/recording_launcher.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// Each test has an account of its own and plays two parts. As the program it calls start() for a
// fresh service container, signed in, and then open() for the screen. As another device it talks
// to the service directly with `accessToken`, through changeElsewhere() and stored(), so what was
// really saved can be told apart from what the screen shows.
class SettingsScreenTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    // Static, so the number goes on rising from test to test and no address is registered twice,
    // which keeps one test's saved settings away from the next.
    static int users = 0;
    email = "impostazioni" + std::to_string(++users) + "@orvane.test";
    accessToken = service.registerAccount(email).at("access_token").get<std::string>();
    window->set_default_size(700, 900);
  }

  void TearDown() override {
    // The screen was built on the services, so it goes before the base class's teardown. The
    // variable is unset because the environment belongs to the whole process and would reach later
    // tests.
    screen.reset();
    AppWindowTest::TearDown();
    g_unsetenv("ORVANE_UPDATE_HOST");
  }

  // A new run of the program, signed in, with its lookups on `updateHost`.
  void start(const std::string& updateHost = "http://127.0.0.1:9",
             std::shared_ptr<PreferencesStore> preferences = nullptr) {
    // The order matters: the screen refers to the services, so it is destroyed first, then the
    // window is emptied, and only then do the services go.
    screen.reset();
    window->remove();
    services.reset();
    // Set before the container is built, so that anything reading it from then on finds this run's
    // host. With the default one a lookup fails, which does not matter to tests that check for no
    // update.
    g_setenv("ORVANE_UPDATE_HOST", updateHost.c_str(), TRUE);
    // The version is fixed so that the version row and the offer of an update do not depend on the
    // build. The launcher only records the links, so no browser opens.
    services = std::make_unique<ServiceContainer>(
        ServiceContainer::Overrides{.preferences = std::move(preferences),
                                    .installedVersion = "1.0.0",
                                    .platform = {.urlLauncher = launcher}});
    runTask(services->get<AuthController>().login(email, "una-password-di-prova"));
    // Messages of an earlier run are dropped, and the listener is connected anew because each
    // container has its own TransientMessages.
    messages.clear();
    services->get<TransientMessages>().signalShow().connect(
        [this](const std::string& text) { messages.push_back(text); });
  }

  SettingsScreen& open() {
    screen = std::make_unique<SettingsScreen>(*services);
    window->add(*screen);
    window->show_all();
    // The settings arrive after the screen is made, and the defaults used while the service is
    // away count as data too, so this wait also ends then.
    EXPECT_TRUE(iterateUntil([&] { return settings().value().hasData() && screen->get_mapped(); }));
    return *screen;
  }

  // Changed on the service as another device would.
  void changeElsewhere(const json& change) {
    // Sent with the account's own token and not through the program, whose controller therefore
    // knows nothing of the change yet.
    ASSERT_EQ(service.call("PATCH", "/me/settings", change, accessToken).status, 200);
    service.resetRequestCounts();  // the program's own saves are counted from here
  }
  json stored() {
    return service.call("GET", "/me", nullptr, accessToken).json().at("user").at("settings");
  }
  int saves() { return service.requestCount("PATCH", "/me/settings"); }

  BriefingSettingsController& settings() { return services->get<BriefingSettingsController>(); }
  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  Gtk::Switch& briefingSwitch() {
    return *dynamic_cast<Gtk::Switch*>(shown("settings_briefing_enabled"));
  }
  // The time as the row displays it, taken from its subtitle, which may differ from stored() until
  // an answer has come in.
  std::string timeShown() {
    return dynamic_cast<SettingsButtonRow*>(shown("settings_briefing_time"))->content().subtitle();
  }
  BriefingTimeDialog& openTimeDialog() {
    click(*shown("settings_briefing_time"));
    // Keys can only be sent to the dialog once it is on screen, so the wait is for it to be mapped
    // and not just created.
    EXPECT_TRUE(iterateUntil(
        [&] { return screen->timeDialog() != nullptr && screen->timeDialog()->get_mapped(); }));
    return *screen->timeDialog();
  }
  int field(const std::string& key) {
    // Looked up in the dialog, which is a window of its own and not part of `window`.
    return dynamic_cast<Gtk::SpinButton*>(findByKey(*screen->timeDialog(), key))
        ->get_value_as_int();
  }

  std::string email;
  std::string accessToken;
  // Shared with each run's container and kept by the fixture, so the recorded links stay readable
  // whatever happens to the services.
  std::shared_ptr<testing::RecordingLauncher> launcher =
      std::make_shared<testing::RecordingLauncher>();
  std::unique_ptr<SettingsScreen> screen;
  std::vector<std::string> messages;
};

// The texts of a row, its title first, as the user reads them.
std::vector<std::string> textsOf(Gtk::Widget& widget) {
  std::vector<std::string> texts;
  // Goes through the widgets depth first, in the order of their containers, so a row with a title
  // and a value gives {"Orario", "06:45"}. Only the label's own visible flag is looked at, not
  // that of its parents.
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
    if (label->get_visible()) texts.push_back(label->get_text());
  } else if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      auto more = textsOf(*child);
      texts.insert(texts.end(), more.begin(), more.end());
    }
  }
  return texts;
}

TEST_F(SettingsScreenTest, TheRowsComeInOrderWithTheUsersSettingsAndTheirLinks) {
  // Both values differ from the defaults, on and 07:00, so a screen showing only defaults would
  // fail.
  changeElsewhere({{"briefing_enabled", false}, {"briefing_time", "06:45"}});
  start();
  open();
  // The list has no key of its own here; it is reached as the parent of a row that has one.
  auto* list = dynamic_cast<Gtk::Box*>(shown("settings_version")->get_parent());
  ASSERT_NE(list, nullptr);
  std::vector<std::string> order;
  for (Gtk::Widget* row : list->get_children()) {
    if (!row->get_visible()) continue;  // the update card's slot, with nothing to offer
    auto texts = textsOf(*row);
    // Joins the widget name with the first two texts, as in "settings_briefing_time: Orario /
    // 06:45". A separator has no text and gives its name alone.
    order.push_back(std::string(row->get_name()) + (texts.empty() ? "" : ": " + texts[0]) +
                    (texts.size() > 1 ? " / " + texts[1] : ""));
  }
  // GTK reports the type name for a widget that was given no name, hence entries such as
  // "gtkmm__GtkSeparator".
  const std::vector<std::string> expected = {
      "settings_version: Orvane 1.0.0 / Versione installata",
      "settings_check_updates: Cerca aggiornamenti",
      "gtkmm__GtkSeparator",
      "settings_briefing_heading: Briefing del mattino",
      "gtkmm__GtkBox: Briefing del mattino / Un riepilogo delle notizie ogni mattina",
      "settings_briefing_time: Orario / 06:45",
      "settings_open_briefing: Apri il briefing / Leggi il briefing di oggi",
      "gtkmm__GtkBox: Notifica quando il briefing è pronto / Quando Orvane non è in primo piano",
      "gtkmm__GtkSeparator",
      "settings_privacy: Informativa sulla privacy",
      "settings_site: Sito di Orvane",
      "gtkmm__GtkSeparator",
      "settings_logout: Esci",
  };
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(briefingSwitch().get_active());
  // A screen reader hears each row's title and, after it, its subtitle or value.
  const auto tree = testing::accessibleTree(*window);
  const struct {
    AtkRole role;
    const char* name;
    const char* description;
  } read[] = {
      {ATK_ROLE_LABEL, "Orvane 1.0.0", ""},
      {ATK_ROLE_LABEL, "Versione installata", ""},
      {ATK_ROLE_HEADING, "Briefing del mattino", ""},
      {ATK_ROLE_TOGGLE_BUTTON, "Briefing del mattino", "Un riepilogo delle notizie ogni mattina"},
      {ATK_ROLE_PUSH_BUTTON, "Orario", "06:45"},
      {ATK_ROLE_PUSH_BUTTON, "Apri il briefing", "Leggi il briefing di oggi"},
      {ATK_ROLE_TOGGLE_BUTTON, "Notifica quando il briefing è pronto",
       "Quando Orvane non è in primo piano"},
      {ATK_ROLE_PUSH_BUTTON, "Informativa sulla privacy", ""},
  };
  for (const auto& each : read) {
    // Role and name are both needed: "Briefing del mattino" is the name of a heading and also of a
    // switch.
    const auto* node = testing::findAccessible(tree, each.role, each.name);
    ASSERT_NE(node, nullptr) << each.name << "\n" << testing::dump(tree);
    EXPECT_EQ(node->description, each.description) << each.name;
  }
  EXPECT_TRUE(testing::allReadable(tree));

  click(*shown("settings_privacy"));
  click(*shown("settings_site"));
  ASSERT_TRUE(iterateUntil([&] { return launcher->opened.size() == 2; }));
  EXPECT_EQ(launcher->opened[0], service.origin() + "/privacy.html");
  EXPECT_EQ(launcher->opened[1], std::string("https://") + buildConfig::siteHost + "/orvane");
  click(*shown("settings_open_briefing"));
  EXPECT_EQ(services->get<Router>().current().location, "/briefing/today");
  // Opening the screen, its links and the briefing must not write anything to the service.
  EXPECT_EQ(saves(), 0);
}

TEST_F(SettingsScreenTest, TheNoticeSwitchIsAPreferenceOfThisDeviceOnly) {
  testing::TempDir folder;
  // The store is opened once and handed to both runs. The second run therefore shows that the
  // switch takes its state from the store when the screen is built.
  auto preferences = runTask(PreferencesStore::open(folder / "preferences.json"));
  start("http://127.0.0.1:9", preferences);
  open();
  auto* notice = dynamic_cast<Gtk::Switch*>(shown("settings_briefing_notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->get_active());  // on until turned off
  notice->set_active(false);
  EXPECT_FALSE(notice->get_active());
  EXPECT_EQ(preferences->getBool(BriefingReadyNotice::kPreferenceKey), false);
  EXPECT_FALSE(BriefingReadyNotice::enabled(*services));
  // This switch stays on the device, so no request to change the account's settings may leave.
  EXPECT_EQ(saves(), 0);
  // The next run shows it off.
  start("http://127.0.0.1:9", preferences);
  open();
  EXPECT_FALSE(dynamic_cast<Gtk::Switch*>(shown("settings_briefing_notice"))->get_active());
}

TEST_F(SettingsScreenTest, TheSwitchSendsOnlyItsValueAndARefusalPutsItBack) {
  start();
  open();
  ASSERT_TRUE(briefingSwitch().get_active());
  // Another device moved the time meanwhile: the switch must not send the old one back.
  changeElsewhere({{"briefing_time", "09:15"}});
  briefingSwitch().set_active(false);
  // The answer to the save brings back the whole settings, so the time set on the other device
  // appears although only the switch was moved.
  ASSERT_TRUE(iterateUntil([&] { return timeShown() == "09:15"; }));
  EXPECT_EQ(saves(), 1);
  // Had the switch sent everything it knew, the time would be 07:00 again. The full object also
  // shows that the time zone was left alone.
  EXPECT_EQ(
      stored(),
      json({{"briefing_enabled", false}, {"briefing_time", "09:15"}, {"timezone", "Europe/Rome"}}));
  EXPECT_FALSE(settings().value().value().briefingEnabled);

  // Limited to PATCH, so that reading the settings still works and only the save is refused.
  service.addFault({{"path", "/me/settings"},
                    {"method", "PATCH"},
                    {"status", 503},
                    {"message", "Servizio in manutenzione."}});
  briefingSwitch().set_active(true);
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages, std::vector<std::string>{"Servizio in manutenzione."});
  // The refusal is checked in three places: the switch went back, the controller kept the old
  // value and the service stored nothing.
  EXPECT_FALSE(briefingSwitch().get_active());
  EXPECT_FALSE(settings().value().value().briefingEnabled);
  EXPECT_FALSE(stored().at("briefing_enabled").get<bool>());
}

TEST_F(SettingsScreenTest, TheTimeIsChosenWithTheKeyboardAndOnlyItIsSent) {
  start();
  open();
  // Escape cancels.
  BriefingTimeDialog* dialog = &openTimeDialog();
  // A new account has the default time, 07:00.
  EXPECT_EQ(field("settings_time_hour"), 7);
  EXPECT_EQ(field("settings_time_minute"), 0);
  // Each field by its own name, with the dialog's line over both as its label.
  for (const auto& [key, name] :
       {std::pair{"settings_time_hour", "Ore"}, std::pair{"settings_time_minute", "Minuti"}}) {
    Gtk::Widget* spin = findByKey(*dialog, key);
    ASSERT_NE(spin, nullptr) << key;
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(spin->gobj())), name);
    // The name tells the two fields apart; the label they share says what the time is for.
    EXPECT_EQ(testing::labelsOf(*spin), std::vector<std::string>{"Orario del briefing"}) << key;
  }
  pressKey(*dialog, GDK_KEY_Escape);
  ASSERT_TRUE(iterateUntil([&] { return screen->timeDialog() == nullptr; }));
  // The same time again sends nothing.
  dialog = &openTimeDialog();
  // Enter confirms the dialog, but the time is still the one already set, so there is nothing to
  // save.
  pressKey(*dialog, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return screen->timeDialog() == nullptr; }));
  EXPECT_EQ(saves(), 0);

  // Another device turned the briefing off meanwhile: choosing a time keeps it off.
  changeElsewhere({{"briefing_enabled", false}});
  dialog = &openTimeDialog();
  EXPECT_EQ(dialog->get_focus(), findByKey(*dialog, "settings_time_hour"));
  // The hour has the focus from the start and goes from 7 down to 6. Tab moves to the minutes,
  // which five steps raise from 0 to 5, and the row then shows both with two digits: 06:05.
  pressKey(*dialog, GDK_KEY_Down);  // 06
  pressKey(*dialog, GDK_KEY_Tab);
  EXPECT_EQ(dialog->get_focus(), findByKey(*dialog, "settings_time_minute"));
  for (int i = 0; i < 5; ++i) pressKey(*dialog, GDK_KEY_Up);  // 05
  pressKey(*dialog, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return timeShown() == "06:05"; }));
  // Counted from changeElsewhere(), which resets the counts after its own PATCH.
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(stored().at("briefing_time"), "06:05");
  EXPECT_FALSE(stored().at("briefing_enabled").get<bool>());
  EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsScreenTest, TheManualCheckTellsTheOutcome) {
  testing::ReleaseHost nothingPublished;
  // The host answers 404, which the program takes as nothing newer being published and not as a
  // failed check.
  nothingPublished.manifestStatus = 404;
  // The answer is held back until releaseHeld(), which gives the test time to look at the row
  // while the check is running.
  nothingPublished.holdManifest = true;
  const struct {
    std::string host;
    std::vector<std::string> messages;
    bool offered;
  } cases[] = {
      {"http://127.0.0.1:9", {"Controllo non riuscito"}, false},
      {nothingPublished.server.origin(), {"Hai già l'ultima versione"}, false},
      // The local service publishes a newer release than 1.0.0: the card shows instead.
      {service.origin(), {}, true},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.host);
    // Each case is a new run, which also empties `messages`. The UpdateManager has to be fetched
    // after this, since start() replaces the container it lives in.
    start(each.host);
    open();
    UpdateManager& updates = services->get<UpdateManager>();
    Gtk::Widget* check = shown("settings_check_updates");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->is_sensitive());
    EXPECT_EQ(shown("settings_checking"), nullptr);
    click(*check);
    // Only this host holds its answer, so only here is the running check sure to last long enough
    // to be looked at.
    if (each.host == nothingPublished.server.origin()) {
      // While the lookup runs the row cannot be tapped and shows the ring.
      ASSERT_TRUE(iterateUntil([&] { return nothingPublished.lookups() == 1; }));
      EXPECT_FALSE(check->is_sensitive());
      EXPECT_NE(shown("settings_checking"), nullptr);
      nothingPublished.server.releaseHeld();
    }
    // Where an update is offered no message is expected, so the count matches from the start and
    // the wait rests on isChecking() alone.
    ASSERT_TRUE(iterateUntil(
        [&] { return !updates.isChecking() && messages.size() == each.messages.size(); }));
    // Lets pending work finish, so that one message too many would be in the list before it is
    // compared.
    testing::settle();
    EXPECT_EQ(messages, each.messages);
    EXPECT_EQ(updates.available().has_value(), each.offered);
    EXPECT_TRUE(check->is_sensitive());
  }
}

TEST_F(SettingsScreenTest, TheSilentCheckHoldsTheManualOneBack) {
  testing::ReleaseHost nothingPublished;
  nothingPublished.manifestStatus = 404;
  nothingPublished.holdManifest = true;
  start(nothingPublished.server.origin());
  open();
  UpdateManager& updates = services->get<UpdateManager>();
  Gtk::Widget* check = shown("settings_check_updates");
  ASSERT_NE(check, nullptr);
  // ATK may return null for a widget without a description; it is read as an empty text so that
  // both compare alike.
  const auto description = [&] {
    const char* text = atk_object_get_description(gtk_widget_get_accessible(check->gobj()));
    return std::string(text ? text : "");
  };
  EXPECT_EQ(description(), "");

  // The home shell's silent check, held on the host: the entry is disabled, spins and
  // says why; a real click on it starts nothing and reports nothing.
  auto silent = testing::start(updates.checkOnStartup());
  // The lookup has now reached the host and waits there, so the silent check is certainly still
  // running.
  ASSERT_TRUE(iterateUntil([&] { return nothingPublished.server.heldCount() == 1; }));
  EXPECT_FALSE(check->is_sensitive());
  EXPECT_NE(shown("settings_checking"), nullptr);
  EXPECT_EQ(description(), "Controllo in corso");
  EXPECT_TRUE(testing::mouseClick(*check));
  // Gives a lookup or message wrongly started by the click the time to appear before the counts
  // are checked.
  testing::settle();
  EXPECT_EQ(nothingPublished.lookups(), 1);
  EXPECT_TRUE(messages.empty());

  // Its end gives the entry back, still without a word to the user.
  nothingPublished.server.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return silent->done; }));
  // The silent check ends with the same 404 for which a manual one shows a message, so the pause
  // makes sure that none follows here.
  testing::settle();
  EXPECT_TRUE(check->is_sensitive());
  EXPECT_EQ(shown("settings_checking"), nullptr);
  EXPECT_EQ(description(), "");
  EXPECT_TRUE(messages.empty());

  // A manual check now runs its own lookup and tells its outcome.
  nothingPublished.holdManifest = false;
  click(*check);
  ASSERT_TRUE(iterateUntil([&] { return messages.size() == 1; }));
  EXPECT_EQ(messages.front(), "Hai già l'ultima versione");
  // The silent check and the manual one. The click made while the entry was disabled added none.
  EXPECT_EQ(nothingPublished.lookups(), 2);
}

TEST_F(SettingsScreenTest, DefaultsShownForAnAbsentServiceGiveWayToTheUsersSettings) {
  changeElsewhere({{"briefing_enabled", false}, {"briefing_time", "06:45"}});
  // With `times` at 0 the fault does not wear out after one request but holds until clearFaults(),
  // so each read of the account fails while the screen opens.
  service.addFault({{"path", "/me"}, {"method", "GET"}, {"drop", true}, {"times", 0}});
  start();
  open();
  // standingIn() tells these defaults from real settings. They are the opposite of what the user
  // saved: on and 07:00 against off and 06:45.
  EXPECT_TRUE(settings().standingIn());
  EXPECT_EQ(timeShown(), "07:00");
  EXPECT_TRUE(briefingSwitch().get_active());

  // Shown again once the service is back.
  service.clearFaults();
  // Being shown again is what makes the screen ask once more; clearing the fault changes nothing
  // on screen by itself.
  screen->hide();
  screen->show();
  ASSERT_TRUE(iterateUntil([&] { return timeShown() == "06:45"; }));
  EXPECT_FALSE(briefingSwitch().get_active());
  EXPECT_FALSE(settings().standingIn());
  // The defaults were only displayed. A save here would have written them over the user's own
  // settings.
  EXPECT_EQ(saves(), 0);
}

TEST_F(SettingsScreenTest, EsciSignsOutAtOnce) {
  start();
  open();
  click(*shown("settings_logout"));
  // No dialog is answered in between: the one click is enough to sign out.
  ASSERT_TRUE(iterateUntil([&] {
    return services->get<AuthController>().state().status == AuthStatus::unauthenticated;
  }));
}

TEST_F(SettingsScreenTest, DISABLED_Screenshots) {
  // One run serves both themes. Each round builds a new screen in open().
  start();
  for (bool dark : {false, true}) {
    theme->apply(dark);
    const std::string variant = dark ? "dark" : "light";
    open();
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "settings-" + variant);
    openTimeDialog();
    testing::waitForStillPicture(*screen->timeDialog());
    testing::saveScreenshot(*screen->timeDialog(), "settings-time-" + variant);
    // The dialog is closed and the window emptied before the next round, because a GTK window
    // holds a single child and open() adds another screen.
    pressKey(*screen->timeDialog(), GDK_KEY_Escape);
    window->remove();
  }
}

}  // namespace
}  // namespace orvane
