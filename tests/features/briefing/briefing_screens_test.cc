// The briefing's card, screen and archive in a real window against the local news
// service, each test as a new user in Central European time: the card's rows and the
// not-ready view by the time of day (the service's test clock and the screens' own
// clock fixed), preparing a briefing and the card that follows it, the routes'
// "generate=1", the local copy offline, the reading layout with its keys and keyboard,
// and the archive's views.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <atk/atk.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app_screens.h"
#include "core/auth/auth_controller.h"
#include "core/db/account_stores.h"
#include "core/router/route_table.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/status_views.h"
#include "core/utils/preferences_store.h"
#include "features/briefing/briefing_archive_controller.h"
#include "features/briefing/briefing_archive_screen.h"
#include "features/briefing/briefing_cache.h"
#include "features/briefing/briefing_card.h"
#include "features/briefing/briefing_routes.h"
#include "features/briefing/briefing_screen.h"
#include "features/briefing/briefing_today_controller.h"
#include "features/feed/feed_screen.h"
#include "features/topics/topics_routes.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/local_time_zone.h"
#include "support/temp_dir.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

// registerAccount() is given just the address, so this has to equal the password it registers
// accounts with; otherwise the login in SetUp() is refused.
constexpr const char* kPassword = "una-password-di-prova";

// Today (or `days` later) at hours:minutes, local time.
DateTime todayAt(int hours, int minutes, int days = 0) {
  // Only the calendar day comes from the real clock; the hour and the minutes are the caller's. On
  // 2 March 2026 at 15:42, todayAt(7, 10, -1) steps back 24 hours and reads tm_year 126, tm_mon 2
  // and tm_mday 1, which gives "2026-03-01T07:10:00". The text has no offset, and value() counts
  // on it being well formed.
  std::time_t now = std::time(nullptr) + days * 24 * 3600;
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:00", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, hours, minutes);
  return parseIsoDateTime(text).value();
}

// Two clocks are kept apart here. serviceClock() moves the one the service prepares by, while the
// cards and screens opened through openCard() and openScreen() read `now`. A test about the time
// of day has to set both, or it depends on the hour at which it runs.
class BriefingScreensTest : public testing::AppWindowTest {
 protected:
  // The container is built before the login because the login goes through its AuthController, and
  // the widgets opened later read the same container. The service's clock is reset first, so a
  // moment fixed by an earlier test cannot carry over.
  void SetUp() override {
    AppWindowTest::SetUp();
    // A skip in the base SetUp() returns from that function alone, so it has to be asked about
    // here before the service and the window are used.
    if (IsSkipped()) return;
    service.call("DELETE", "/__test/clock");
    ServiceContainer::Overrides overrides;
    overrides.preferences = runTask(PreferencesStore::open(folder.path() / "preferences.json"));
    overrides.installedVersion = "1.0.0";
    services = std::make_unique<ServiceContainer>(std::move(overrides));
    // Static, so the number goes on rising from test to test in this process: mattino1, then
    // mattino2. A new account has no briefing, archive or changed settings, which the tests with
    // an empty archive or no preparations depend on.
    static std::atomic<int> users = 0;
    const std::string email = "mattino" + std::to_string(++users) + "@orvane.test";
    // This token serves the direct calls of the tests, such as settings(); the app gets its own
    // session from the login on the next line.
    accessToken = service.registerAccount(email).at("access_token").get<std::string>();
    runTask(services->get<AuthController>().login(email, kPassword));
    window->add(body);
    window->set_default_size(1200, 800);
  }

  // The widgets leave the box before they are destroyed, and both happen before the base class
  // takes its part down.
  void TearDown() override {
    for (auto& widget : shownWidgets) body.remove(*widget);
    shownWidgets.clear();
    service.call("DELETE", "/__test/clock");
    AppWindowTest::TearDown();
  }

  void settings(const json& changes) {
    // A failed ASSERT leaves this helper, not the test that called it: the test is marked as
    // failed but runs on with the old settings.
    ASSERT_EQ(service.call("PATCH", "/me/settings", changes, accessToken).status, 200);
  }
  // The service's clock; the screens' clock is `now`.
  void serviceClock(DateTime moment) {
    ASSERT_EQ(service.call("PUT", "/__test/clock", {{"now", formatIsoUtc(moment)}}).status, 204);
  }
  // Counts the POSTs, not the GETs that ask for a briefing already there, so 0 proves that a
  // screen looked without preparing. The tests compare it with absolute numbers, so it has to
  // start from zero in each of them.
  int preparations() { return service.requestCount("POST", "/briefings/today"); }

  template <typename WidgetType>
  WidgetType& show(std::unique_ptr<WidgetType> widget) {
    // The reference is taken before the pointer is moved into shownWidgets, which owns the widget
    // from then on. It stays valid until closeAll() or TearDown(), so a reference from show() must
    // not be used after either.
    WidgetType& shown = *widget;
    body.pack_start(shown, Gtk::PACK_EXPAND_WIDGET);
    shownWidgets.push_back(std::move(widget));
    window->show_all();
    return shown;
  }
  void closeAll() {
    // Keys are looked up in the whole window, so a test that opens the same kind of widget again
    // has to close the earlier one first, or shown() could find the old one.
    for (auto& widget : shownWidgets) body.remove(*widget);
    shownWidgets.clear();
  }
  BriefingClock clock() {
    // Captures the fixture, not the value: assigning `now` also changes what an open card or
    // screen reads the next time it asks for the time.
    return [this] { return now; };
  }
  BriefingCard& openCard() { return show(std::make_unique<BriefingCard>(*services, clock())); }
  BriefingScreen& openScreen(std::optional<std::int64_t> id = std::nullopt,
                             bool autoGenerate = false) {
    // Without an id the screen is that of today's briefing; with one it shows that briefing
    // whatever its date.
    return show(std::make_unique<BriefingScreen>(*services, id, autoGenerate, clock()));
  }
  bool settled(BriefingScreen& screen) { return !screen.state().loading; }

  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  bool showing(const std::string& key) {
    // Runs the main loop until the key turns up, so it can wait for an answer from the service. To
    // check that something is absent, first wait for a sign that loading has ended, then ask
    // shown().
    return iterateUntil([&] { return shown(key) != nullptr; });
  }
  std::string text(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label != nullptr ? std::string(label->get_text()) : "<none>";
  }
  // The texts of the labels below `key`, in order.
  std::string texts(const std::string& key) {
    std::string all;
    // Walks the children depth first. Buttons are containers too, so their labels count: a row
    // with a text and a button gives "Il briefing di oggi non è ancora pronto.|Prepara ora".
    // Labels that are hidden themselves are left out, and a key that is not found gives an empty
    // text.
    std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
        if (label->get_visible()) all += (all.empty() ? "" : "|") + label->get_text();
      } else if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) collect(*child);
      }
    };
    if (Gtk::Widget* root = shown(key)) collect(*root);
    return all;
  }
  Router& router() { return services->get<Router>(); }
  std::string location() { return router().current().location; }

  // Members are built in the order they are declared, so the zone must stay above `now`: todayAt()
  // already reads the local date while the fixture is being constructed.
  testing::LocalTimeZone zone{testing::kCentralEuropeanTime};
  testing::TempDir folder;
  std::string accessToken;
  DateTime now = todayAt(6, 0);
  Gtk::Box body{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::unique_ptr<Gtk::Widget>> shownWidgets;
};

// The wording depends on the screens' clock against the expected time, 7:00 today. At 6:00 the
// hour is still to come and is named; at 7:10 it has passed, so preparing is offered. At 6:00 the
// day before it is 25 hours away, and "alle 7:00" would suggest the wrong day, so the view is the
// same as at 7:10.
TEST_F(BriefingScreensTest, TheCardAndTheScreenFollowTheTimeOfDay) {
  // The service says 7:00 at 6:00; the screens look at it at their own time.
  serviceClock(todayAt(6, 0));
  const struct {
    const char* name;
    DateTime now;
    const char* cardKey;
    const char* cardText;
    const char* screenText;  // none: the day is another one
    bool prepareOffered;
  } cases[] = {
      {"6:00", todayAt(6, 0), "briefing_coming_soon", "Il briefing di oggi sarà pronto alle 7:00.",
       "Sarà pronto alle 7:00.", false},
      {"7:10", todayAt(7, 10), "briefing_not_ready",
       "Il briefing di oggi non è ancora pronto.|Prepara ora", "Non è ancora pronto.", true},
      {"the day before", todayAt(6, 0, -1), "briefing_not_ready",
       "Il briefing di oggi non è ancora pronto.|Prepara ora", "Non è ancora pronto.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the card and the screen are built, so that their first look at the time is
    // already the one of this case.
    now = c.now;
    openCard();
    ASSERT_TRUE(showing(c.cardKey));
    EXPECT_EQ(texts(c.cardKey), c.cardText);
    EXPECT_EQ(shown("briefing_today_card"), nullptr);

    BriefingScreen& screen = openScreen();
    ASSERT_TRUE(showing("briefing_not_ready_view"));
    EXPECT_EQ(text("briefing_not_ready_message"), c.screenText);
    EXPECT_EQ(shown("briefing_generate_button") != nullptr, c.prepareOffered);
    // The same in all three cases, even with the screens a day behind: the expected time does not
    // move with the screens' clock.
    EXPECT_EQ(screen.state().expectedAt, todayAt(7, 0));
    closeAll();
  }

  // The scheduled row opens today's screen; the not-ready row the one that prepares.
  now = todayAt(6, 0);
  openCard();
  ASSERT_TRUE(showing("briefing_coming_soon"));
  click(*shown("briefing_coming_soon"));
  EXPECT_EQ(location(), "/briefing/today");
  closeAll();
  now = todayAt(7, 10);
  openCard();
  ASSERT_TRUE(showing("briefing_not_ready"));
  click(*shown("briefing_generate_now_button"));
  EXPECT_EQ(location(), "/briefing/today?generate=1");
  // The clicks change the router's location but no screen is built from it here, so the route with
  // "generate=1" has not prepared anything yet.
  EXPECT_EQ(preparations(), 0);
}

TEST_F(BriefingScreensTest, PreparingShowsTheBriefingAndTheCardFollowsWithoutARefresh) {
  serviceClock(todayAt(6, 0));
  now = todayAt(7, 10);
  BriefingCard& card = openCard();
  BriefingScreen& screen = openScreen();
  ASSERT_TRUE(showing("briefing_generate_button"));
  ASSERT_TRUE(showing("briefing_not_ready"));

  // clicked() runs the handler at once without the main loop, so the next line sees the state
  // before any answer can arrive.
  dynamic_cast<Gtk::Button*>(shown("briefing_generate_button"))->clicked();
  EXPECT_TRUE(screen.state().generating);
  ASSERT_TRUE(showing("briefing_generating"));
  // The button stays in view but takes no clicks while the preparation runs, which keeps a second
  // one from starting; the count of 1 below confirms it.
  EXPECT_FALSE(shown("briefing_generate_button")->get_sensitive());
  ASSERT_TRUE(showing("briefing_content"));
  EXPECT_FALSE(screen.state().generating);
  EXPECT_FALSE(screen.state().offline);
  EXPECT_EQ(preparations(), 1);

  // The card, shown all along, turns into the ready card with the same title.
  ASSERT_TRUE(showing("briefing_today_card"));
  EXPECT_EQ(shown("briefing_not_ready"), nullptr);
  EXPECT_TRUE(card.get_visible());
  // rfind() with position 0 can match only at the start, so this is a test for the beginning of
  // the text; what the card shows after the title is left open.
  EXPECT_EQ(texts("briefing_today_card")
                .rfind("Il briefing di oggi|Leggi|" + screen.state().briefing->title, 0),
            0u);
  // A screen reader hears the title, then the heading and the intro, and reaches "Leggi".
  const auto tree = testing::accessibleTree(*shown("briefing_today_card"));
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree[0].role, ATK_ROLE_PUSH_BUTTON);
  EXPECT_EQ(tree[0].name, screen.state().briefing->title);
  EXPECT_TRUE(tree[0].description.starts_with("Il briefing di oggi")) << tree[0].description;
  EXPECT_NE(tree[0].description.find(screen.state().briefing->intro), std::string::npos);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_PUSH_BUTTON, "Leggi"), nullptr)
      << testing::dump(tree);
  // And the briefing shown is the local copy now.
  auto copy = runTask(BriefingCache(*services).load());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->id, screen.state().briefing->id);

  // The card and the screen are open side by side, so both sets of buttons can be clicked without
  // opening anything again.
  click(*shown("briefing_today_read_button"));
  EXPECT_EQ(location(), "/briefing/today");
  click(*shown("briefing_archive_button"));
  EXPECT_EQ(location(), "/briefing/archive");
}

TEST_F(BriefingScreensTest, AFailedPreparationShowsItsMessageAndRiprovaTriesAgain) {
  serviceClock(todayAt(6, 0));
  now = todayAt(7, 10);
  BriefingScreen& screen = openScreen();
  ASSERT_TRUE(showing("briefing_generate_button"));
  const struct {
    int status;
    const char* message;
  } cases[] = {
      {409, "Non ci sono abbastanza articoli per preparare il briefing di oggi."},
      {429, "Hai raggiunto il limite di tentativi per oggi. Riprova domani."},
      {502, "Non è stato possibile preparare il briefing. Riprova."},
      {503, "L'AI non è disponibile in questo momento. Riprova più tardi."},
      {500, "Errore simulato dal servizio di prova."},
  };
  // The first case starts from the view's own button, the later ones from "Riprova" in the notice
  // left by the case before, so the retry is tried after each kind of refusal but the last; the
  // click after the loop covers that one.
  const char* button = "briefing_generate_button";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // A fault without "times" is used up by one request. That is why each case adds its own, and
    // why the click after the loop gets through without clearFaults().
    service.addFault({{"path", "/briefings/today"}, {"method", "POST"}, {"status", c.status}});
    click(*shown(button));
    // The end of the attempt is awaited first, since the notice of the case before could otherwise
    // satisfy the check for the error.
    ASSERT_TRUE(iterateUntil([&] { return !screen.state().generating; }));
    ASSERT_TRUE(showing("briefing_generate_error"));
    EXPECT_EQ(text("briefing_generate_error_text"), c.message);
    EXPECT_NE(shown("briefing_generate_button"), nullptr);  // the rest of the view stays
    button = "briefing_generate_retry";
  }
  click(*shown("briefing_generate_retry"));
  ASSERT_TRUE(showing("briefing_content"));
  EXPECT_EQ(shown("briefing_generate_error"), nullptr);
}

TEST_F(BriefingScreensTest, GenerateOnTheRoutePreparesOnlyWhatIsNotReady) {
  // The routes build the screen with the real clock: the briefing is ready from 00:00.
  settings({{"briefing_time", "00:00"}});
  const ScreenRegistry screens = appScreens();
  auto open = [&](const char* path) {
    // Goes through the app's own route table rather than openScreen(), so the reading of
    // "generate=1" from the path is part of what is tested.
    std::unique_ptr<Gtk::Widget> built = screens.build(*services, path);
    EXPECT_NE(dynamic_cast<BriefingScreen*>(built.get()), nullptr) << path;
    show(std::move(built));
  };
  open("/briefing/today?generate=1");
  ASSERT_TRUE(showing("briefing_content"));
  // The briefing was already there, so "generate=1" led to no POST: the screen asks first and
  // prepares only when the answer is that nothing is ready.
  EXPECT_EQ(preparations(), 0);
  closeAll();

  // Not ready, and no local copy of today: only "generate=1" prepares it.
  runTask(services->get<AccountStores>().current().keepValue(BriefingCache::kKey, nullptr));
  // Two answers of 404, one for each opening below. The second opening needs its own, since a GET
  // that succeeded would show the briefing without the POST that the last line counts. The copy
  // saved by the first opening was replaced with null above, or it could stand in for the missing
  // briefing.
  const json notReady = {
      {"path", "/briefings/today"}, {"method", "GET"}, {"status", 404}, {"times", 2}};
  service.addFault(notReady);
  open("/briefing/today");
  ASSERT_TRUE(showing("briefing_not_ready_view"));
  EXPECT_EQ(preparations(), 0);
  closeAll();
  open("/briefing/today?generate=1");
  ASSERT_TRUE(showing("briefing_content"));
  EXPECT_EQ(preparations(), 1);
}

TEST_F(BriefingScreensTest, WithoutTheServiceOnlyTheMatchingLocalCopyShows) {
  auto copy = [](std::int64_t id, DateTime date) {
    return Briefing{.id = id, .date = date, .title = "Copia " + std::to_string(id)};
  };
  BriefingCache cache(*services);
  // "times" 0 means the fault does not run out: it goes on dropping the connection for every case
  // of the loop until clearFaults().
  service.addFault({{"path", "/briefings/today"}, {"drop", true}, {"times", 0}});
  service.addFault({{"path", "/briefings/50"}, {"drop", true}, {"times", 0}});
  service.addFault({{"path", "/briefings/51"}, {"drop", true}, {"times", 0}});
  now = todayAt(9, 0);

  // Which copy may stand in depends on what was asked for. Today's screen goes by the date, so a
  // copy dated yesterday is refused. A screen with an id goes by the id alone, so copy 50 serves
  // briefing 50 although it is from yesterday, but not briefing 51.
  const struct {
    const char* name;
    Briefing saved;
    std::optional<std::int64_t> id;
    bool showsCopy;
  } cases[] = {
      {"yesterday's copy for today", copy(50, todayAt(0, 0, -1)), std::nullopt, false},
      {"today's copy for today", copy(50, todayAt(0, 0)), std::nullopt, true},
      {"the same id", copy(50, todayAt(0, 0, -1)), 50, true},
      {"another id", copy(50, todayAt(0, 0, -1)), 51, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cache holds one briefing, so saving replaces the copy of the case before.
    runTask(cache.save(c.saved));
    BriefingScreen& screen = openScreen(c.id);
    // Waits for loading to end, whatever the result, so that the checks below do not look at a
    // view still on its way.
    ASSERT_TRUE(iterateUntil([&] { return settled(screen); }));
    if (c.showsCopy) {
      ASSERT_TRUE(showing("briefing_offline_note"));
      EXPECT_EQ(text("briefing_title"), c.saved.title);
      EXPECT_TRUE(screen.state().offline);
    } else {
      ASSERT_TRUE(showing("briefing_error"));
      auto* error = dynamic_cast<ErrorStateView*>(shown("briefing_error"));
      EXPECT_FALSE(error->message().empty());
      EXPECT_EQ(shown("briefing_content"), nullptr);
    }
    closeAll();
  }

  // "Riprova" loads again, and reaches the service once it answers.
  service.clearFaults();
  // With the time at 00:00 the service has today's briefing at whatever hour the test runs, so
  // "Riprova" finds one. The copy saved next is from yesterday, so the first attempt still ends in
  // the error.
  settings({{"briefing_time", "00:00"}});
  runTask(cache.save(copy(50, todayAt(0, 0, -1))));
  service.addFault({{"path", "/briefings/today"}, {"drop", true}, {"times", 0}});
  openScreen();
  ASSERT_TRUE(showing("briefing_error"));
  service.clearFaults();
  click(*shown("briefing_retry"));
  ASSERT_TRUE(showing("briefing_content"));
  EXPECT_EQ(shown("briefing_offline_note"), nullptr);
}

json articleRef(int id, const char* source) {
  // An empty `source` makes an article without a source title, for which the screen writes
  // "Fonte".
  return {{"id", id}, {"title", "Articolo " + std::to_string(id)}, {"source_title", source}};
}

TEST_F(BriefingScreensTest, TheLayoutCarriesItsKeysAndTheKeyboardReachesEveryLink) {
  json briefing = {
      {"id", 77},
      {"date", "2026-03-02"},
      {"title", "Il mattino in breve"},
      {"intro", "Tre notizie e un argomento."},
      {"top",
       {{{"headline", "Una sola fonte"},
         {"text", "Raccontata da una fonte."},
         {"cluster_id", 5},
         {"articles", {articleRef(101, "Fonte Uno")}}},
        {{"headline", "Due fonti"},
         {"text", "Raccontata da due…"},
         {"full_text", "Raccontata da due fonti, per intero."},
         {"cluster_id", 6},
         {"articles", {articleRef(102, "Fonte Due"), articleRef(103, "")}}}}},
      {"topics",
       {{{"slug", "clima"},
         {"label", "Clima e ambiente"},
         {"text", "Cosa è successo."},
         {"articles", {articleRef(104, "Fonte Quattro")}}}}},
      {"brief",
       {{{"text", "Senza articolo"}, {"article", nullptr}},
        {{"text", "Con articolo"}, {"article", articleRef(105, "")}}}},
  };
  // The fault serves as a canned answer: with "envelope" false the body goes out as written, and
  // the screen reads it like any briefing fetched by its id.
  service.addFault({{"path", "/briefings/77"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", json{{"briefing", briefing}}.dump()}});
  BriefingScreen& screen = openScreen(77);
  ASSERT_TRUE(showing("briefing_content"));
  EXPECT_FALSE(screen.state().offline);
  EXPECT_EQ(text("briefing_title"), "Il mattino in breve");
  EXPECT_EQ(text("briefing_date"), "lunedì 2 marzo 2026");
  // Keys count stories from 0 but name articles by id: this is article 103 in the second story.
  EXPECT_EQ(texts("briefing_top_1_article_103"), "Articolo 103 · Fonte");
  EXPECT_EQ(texts("briefing_brief_1"), "•|Con articolo|Fonte");
  EXPECT_EQ(shown("briefing_cluster_0"), nullptr);  // one article: no full coverage
  // Assistive technologies read the visible text.
  const std::pair<const char*, const char*> names[] = {
      {"briefing_top_0_article_101", "Articolo 101 · Fonte Uno"},
      {"briefing_cluster_1", "Copertura completa"},
      {"briefing_brief_1", "Con articolo"}};
  for (const auto& [key, name] : names)
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(shown(key)->gobj())), name) << key;
  // Opening a briefing by its id also makes it the local copy, whatever its date.
  EXPECT_EQ(runTask(BriefingCache(*services).load())->id, 77);

  // At most 760 wide, within margins of 16.
  Gtk::Widget* title = shown("briefing_title");
  // GTK reports a width of 1 until the first layout, so the size is compared only after that. The
  // window is 1200 wide, so the limit decides: 760 less two margins of 16 leaves 728.
  ASSERT_TRUE(iterateUntil([&] { return title->get_allocated_width() > 1; }));
  EXPECT_EQ(title->get_allocated_width(), BriefingContent::kMaxWidth - 32);

  // A brief item without an article is only text.
  EXPECT_EQ(dynamic_cast<Gtk::Button*>(shown("briefing_brief_0")), nullptr);
  EXPECT_FALSE(shown("briefing_brief_0")->get_can_focus());

  // Tab goes through every chip, the coverage button and the row with an article.
  const std::vector<std::string> order = {
      "briefing_top_0_article_101",       "briefing_top_1_more", "briefing_top_1_article_102",
      "briefing_top_1_article_103",       "briefing_cluster_1",  "briefing_topic_clima",
      "briefing_topic_clima_article_104", "briefing_brief_1"};
  // The first chip gets the focus by hand and the loop then presses Tab once per entry. Anything
  // else that took the focus in between, such as the brief item without an article, would shift
  // the order and fail the check.
  shown(order.front())->grab_focus();
  for (std::size_t i = 1; i < order.size(); ++i) {
    pressKey(*window, GDK_KEY_Tab);
    EXPECT_TRUE(shown(order[i])->has_focus()) << order[i];
  }
  // A cut text opens to the whole and closes again.
  EXPECT_EQ(texts("briefing_top_1_summary"), "Raccontata da due…|Mostra tutto");
  for (const char* expected :
       {"Raccontata da due fonti, per intero.|Mostra meno", "Raccontata da due…|Mostra tutto"}) {
    // The focus is set again for each round, so the second press reaches the button whether or not
    // it kept the focus when its text changed.
    shown("briefing_top_1_more")->grab_focus();
    pressKey(*window, GDK_KEY_space);
    EXPECT_EQ(texts("briefing_top_1_summary"), expected);
  }
  EXPECT_EQ(shown("briefing_top_0_summary"), nullptr);  // whole already: no button
  // The coverage key carries the story's position, the route the cluster's id:
  // "briefing_cluster_1" belongs to the second story and opens cluster 6. Enter changes just the
  // location, so one open screen serves the whole list.
  const struct {
    const char* key;
    std::string location;
  } opens[] = {
      {"briefing_brief_1", "/article/105"},
      {"briefing_top_1_article_103", "/article/103"},
      {"briefing_cluster_1", "/clusters/6"},
      {"briefing_topic_clima", routes::topicFeed("clima", "Clima e ambiente")},
      {"briefing_topic_clima_article_104", "/article/104"},
  };
  for (const auto& open : opens) {
    shown(open.key)->grab_focus();
    pressKey(*window, GDK_KEY_Return);
    EXPECT_EQ(location(), open.location) << open.key;
  }
}

TEST_F(BriefingScreensTest, TheArchiveShowsItsErrorItsEmptyViewAndItsTiles) {
  service.addFault({{"path", "/briefings"}, {"method", "GET"}, {"status", 503}});
  show(std::make_unique<BriefingArchiveScreen>(*services));
  ASSERT_TRUE(showing("briefing_archive_error"));
  EXPECT_EQ(dynamic_cast<ErrorStateView*>(shown("briefing_archive_error"))->message(),
            "Errore simulato dal servizio di prova.");
  // The fault covered one request, so this one reaches the service, which has no briefings for a
  // new account.
  click(*shown("briefing_archive_retry"));
  ASSERT_TRUE(showing("briefing_archive_empty"));
  EXPECT_EQ(texts("briefing_archive_empty"),
            "Nessun briefing|I briefing degli ultimi giorni compariranno qui.");
  closeAll();

  json prepared = service.call("POST", "/briefings/today", nullptr, accessToken).json();
  // Had the preparation been refused there would be no id, and converting the missing value to a
  // number throws, which ends the test here.
  const std::int64_t id = prepared["briefing"]["id"];
  // The controller lives in the container, not in the screen, and still holds the empty list. The
  // briefing was prepared behind the app's back, so without this the new screen would start from
  // that old list.
  services->discard<BriefingArchiveController>();
  show(std::make_unique<BriefingArchiveScreen>(*services));
  const std::string tile = "briefing_archive_" + std::to_string(id);
  ASSERT_TRUE(showing(tile));
  EXPECT_EQ(texts(tile).rfind(prepared["briefing"]["title"].get<std::string>(), 0), 0u);
  shown(tile)->grab_focus();
  pressKey(*window, GDK_KEY_Return);
  EXPECT_EQ(location(), routes::briefing(id));
}

TEST_F(BriefingScreensTest, TheFeedsRefreshAlsoRefreshesTheCard) {
  settings({{"briefing_enabled", false}});
  auto& feed = show(std::make_unique<FeedScreen>(*services));
  ASSERT_TRUE(iterateUntil([&] { return feed.get_mapped() && shown("feed_list") != nullptr; }));
  // The absence of the card means something only once its controller has finished; before that the
  // card would be missing in any case.
  ASSERT_TRUE(
      iterateUntil([&] { return !services->get<BriefingTodayController>().value().isLoading(); }));
  EXPECT_EQ(shown("briefing_card"), nullptr);  // nothing known: nothing shown

  settings({{"briefing_enabled", true}, {"briefing_time", "00:00"}});
  pressKey(*window, GDK_KEY_F5);
  ASSERT_TRUE(showing("briefing_today_card"));
  // Looked up below the feed's slot, so a card placed elsewhere in the window does not count.
  EXPECT_TRUE(findByKey(*shown("feed_briefing_slot"), "briefing_today_card") != nullptr);
  // The card can be there before the feed has finished its own refresh; the test waits for that
  // too before the widgets are taken down.
  ASSERT_TRUE(iterateUntil([&] { return !feed.refreshing(); }));
}

// GoogleTest leaves out tests whose name starts with DISABLED_ unless asked to run them too. This
// one is for taking pictures and sets up each view in turn.
TEST_F(BriefingScreensTest, DISABLED_Screenshots) {
  auto take = [&](const std::string& name) {
    for (bool dark : {false, true}) {
      theme->apply(dark);
      testing::waitForStillPicture(*window);
      testing::saveScreenshot(*window, "briefing-" + name + (dark ? "-dark" : "-light"));
    }
    theme->apply(false);
  };
  serviceClock(todayAt(6, 0));
  now = todayAt(7, 10);
  openCard();
  BriefingScreen& screen = openScreen();
  ASSERT_TRUE(showing("briefing_not_ready"));
  ASSERT_TRUE(showing("briefing_generate_button"));
  // The refusal puts the error notice into the "not-ready" picture. It is used up by the first
  // generate(), so the second one prepares the briefing that the later pictures show.
  service.addFault({{"path", "/briefings/today"}, {"method", "POST"}, {"status", 409}});
  runTask(screen.generate());
  take("not-ready");
  runTask(screen.generate());
  closeAll();

  openCard();
  ASSERT_TRUE(showing("briefing_today_card"));
  take("card");
  closeAll();

  openScreen();
  ASSERT_TRUE(showing("briefing_content"));
  take("screen");
  auto position = dynamic_cast<BriefingContent*>(shown("briefing_content"))->get_vadjustment();
  // Until the content is laid out and taller than the view there is nothing to scroll, and the
  // position would stay at 0.
  ASSERT_TRUE(iterateUntil([&] { return position->get_upper() > position->get_page_size(); }));
  // GTK limits the value to the upper end less the page size: with 2000 and 760 it becomes 1240,
  // the very bottom.
  position->set_value(position->get_upper());
  take("screen-end");
  closeAll();

  show(std::make_unique<BriefingArchiveScreen>(*services));
  ASSERT_TRUE(showing("briefing_archive_list"));
  take("archive");
}

}  // namespace
}  // namespace orvane
