// The reader in a real window against the local news service, signed in as a user of its
// own, with the program's store in the test's home folder and a preferences file of the
// test's own: what the column shows for the article's parts, the local copy when the
// service cannot be reached, the text size, saving, opening and sharing, the cluster
// section, closing while loading, and the keyboard.
#include "features/article/article_screen.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/auth/auth_controller.h"
#include "core/db/account_stores.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/ui/article_image.h"
#include "core/ui/status_views.h"
#include "core/ui/transient_messages.h"
#include "core/ui/window_actions.h"
#include "core/utils/preferences_store.h"
#include "features/article/article_body.h"
#include "features/article/article_repository.h"
#include "features/article/reader_links.h"
#include "features/cluster/cluster_pages.h"
#include "features/topics/topics_routes.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/recording_launcher.h"
#include "support/temp_dir.h"
#include "support/widget_driver.h"
#include "text/field_limits.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::RecordingLauncher;
using testing::runTask;

// The tests keep and read the text size in the program's store under this key. It has to be the
// one the reader uses: with another, the sizes kept below would not reach the screen and it would
// open at 1.0.
constexpr const char* kScaleKey = "orvane.reader_text_scale";

// Each test works on one screen at a time, placed in the base's window. The container gets the
// test's own preferences and launcher, so a test can set how the launcher answers and read what
// was opened. Toast texts gather in `messages` in the order shown, and a test that counts them
// must allow for the earlier ones.
class ArticleScreenTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    // A skip inside the base's SetUp() returns from that function only. Without this line the rest
    // would go on and use a window and a service that may not have been set up.
    if (IsSkipped()) return;
    preferences = runTask(PreferencesStore::open(folder.path() / "preferences.json"));
    services = std::make_unique<ServiceContainer>(ServiceContainer::Overrides{
        .preferences = preferences, .platform = {.urlLauncher = launcher}});
    // The counter lives as long as the process, so the tests sign in as lettore1, lettore2 and so
    // on. What one test saves or marks read for its user is not found by the next.
    static int users = 0;
    const std::string email = "lettore" + std::to_string(++users) + "@orvane.test";
    service.registerAccount(email);
    runTask(services->get<AuthController>().login(email, "una-password-di-prova"));
    services->get<TransientMessages>().signalShow().connect(
        [this](const std::string& text) { messages.push_back(text); });
    window->set_default_size(1000, 800);
  }

  // The screen goes first: it holds a reference to the container and is a child of the window, and
  // the base's teardown comes after it.
  void TearDown() override {
    close();
    AppWindowTest::TearDown();
  }

  // The first article of the service, as its reader endpoint answers, that `wanted` accepts.
  json articleWhere(const std::function<bool(const json&)>& wanted) {
    // Filled by the first call and kept for the whole process, so later tests search it without
    // asking the service again. The map is ordered by id: the same condition picks the same
    // article, the one with the lowest id, unless it also looks at the store.
    static std::map<std::int64_t, json> details;
    if (details.empty()) {
      std::string token = service.signInDemo()["access_token"];
      json feed = service.call("GET", "/feed?limit=100", nullptr, token).json();
      for (const json& item : feed["items"]) {
        const std::int64_t id = item["id"];
        details[id] =
            service.call("GET", "/articles/" + std::to_string(id), nullptr, token).json()["item"];
      }
      // The readings above would otherwise count as the test's own requests and upset checks for
      // an exact number, such as a single GET of an article.
      service.resetRequestCounts();
    }
    for (const auto& [id, article] : details) {
      if (wanted(article)) return article;
    }
    // ADD_FAILURE() records the failure and lets the function go on to return a value; an ASSERT_
    // macro cannot be used in a function that returns one.
    ADD_FAILURE() << "no such article";
    return json::object();
  }
  // Whether the program's store holds the article (tests in one process share it).
  bool stored(const json& article) {
    return runTask(database().articleById(article["id"].get<std::int64_t>())).has_value();
  }
  // Both signs must agree: the flag and a text that is not empty. A test that needs an article
  // without text starts from one of these and empties its content.
  static bool fullText(const json& article) {
    return article.value("has_content", false) && article.value("content", "") != "";
  }

  // The next reading of the article answers `article` as it is given.
  void answerNext(const json& article) {
    // The article goes out bare, without the "item" around it that the service's own answers have;
    // the repository reads both forms. The fault serves one reading, so a reload after it gets the
    // service's real answer and needs no clearFaults().
    service.addFault({{"path", "/articles/" + std::to_string(article["id"].get<int>())},
                      {"method", "GET"},
                      {"status", 200},
                      {"envelope", false},
                      {"content_type", "application/json"},
                      {"body", article.dump()}});
  }
  // Until clearFaults(): libsoup repeats a dropped request once.
  void unreachable(const std::string& method, std::int64_t id, const std::string& tail = "") {
    // Zero times stands for no limit. A fault that ended after one request would let libsoup's
    // repeat through, and the call would succeed.
    service.addFault({{"path", "/articles/" + std::to_string(id) + tail},
                      {"method", method},
                      {"drop", true},
                      {"times", 0}});
  }

  // A window holds a single child, so the screen before is taken out first. The function does not
  // wait for the answer: a test can look at the loading view straight after it.
  ArticleScreen& open(std::int64_t id) {
    close();
    screen = std::make_unique<ArticleScreen>(*services, id);
    window->add(*screen);
    window->show_all();
    return *screen;
  }
  // Loading also ends when it fails, so this serves the tests of the error view too. Being mapped
  // is asked for as well, since the state alone does not tell that the widgets are on show.
  ArticleScreen& openLoaded(std::int64_t id) {
    open(id);
    EXPECT_TRUE(iterateUntil([&] { return !screen->state().loading && screen->get_mapped(); }));
    return *screen;
  }
  // May be called at any time and twice over: without a screen it does nothing, which lets
  // TearDown() follow a test that closed its own. The screen leaves the window before it is
  // destroyed.
  void close() {
    if (!screen) return;
    window->remove();
    screen.reset();
  }

  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  // False for a missing widget as well as for a greyed one. To tell the two apart, look for the
  // widget with shown().
  bool sensitive(const std::string& key) {
    Gtk::Widget* widget = shown(key);
    return widget != nullptr && widget->is_sensitive();
  }
  // The ASSERT_ leaves only this function, so the test that called it goes on after a missing
  // button. The click is emitted on the button itself, without a pointer event.
  void press(const std::string& key) {
    auto* button = dynamic_cast<Gtk::Button*>(shown(key));
    ASSERT_NE(button, nullptr) << key;
    button->clicked();
  }
  std::string tooltip(const std::string& key) {
    Gtk::Widget* widget = shown(key);
    return widget != nullptr ? std::string(widget->get_tooltip_text()) : "<none>";
  }
  std::string labelText(const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(shown(key));
    return label != nullptr ? std::string(label->get_text()) : "<none>";
  }
  ArticleBody* body() { return dynamic_cast<ArticleBody*>(shown("article_body")); }
  // Empty both while the text is not in yet and when the article has no body at all. Tests that
  // need the text wait until this is no longer empty, because the column appears before its text
  // is sure to be there.
  std::string bodyText() {
    ArticleBody* view = body();
    return view != nullptr ? std::string(view->get_buffer()->get_text()) : "";
  }
  int requests(const std::string& method, std::int64_t id, const std::string& tail = "") {
    return service.requestCount(method, "/articles/" + std::to_string(id) + tail);
  }
  AppDatabase& database() { return services->get<AccountStores>().current(); }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the
  // preferences whose file lies in it.
  testing::TempDir folder;
  std::shared_ptr<PreferencesStore> preferences;
  std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
  std::vector<std::string> messages;
  std::unique_ptr<ArticleScreen> screen;
};

TEST_F(ArticleScreenTest, TheColumnShowsTheArticlesPartsAndMarksItRead) {
  const json rich = articleWhere([](const json& a) {
    // value() with a null default covers a missing address and one that is null in a single check:
    // neither is a string.
    return fullText(a) && a.contains("translation") && a.contains("ai_summary") &&
           !a.value("topics", json::array()).empty() && a.value("image_url", json()).is_string();
  });
  const std::int64_t id = rich["id"];
  // open() and not openLoaded(): the loading view and the greyed buttons exist only until the
  // answer is handled, and no turn of the main loop has run yet.
  open(id);
  EXPECT_NE(shown("article_loading"), nullptr);
  EXPECT_FALSE(sensitive("article_save_button"));
  EXPECT_FALSE(sensitive("article_share_button"));

  ASSERT_TRUE(iterateUntil([&] { return shown("article_column") != nullptr; }));
  EXPECT_EQ(shown("article_loading"), nullptr);
  EXPECT_EQ(labelText("article_title"), rich["title"].get<std::string>());
  EXPECT_NE(labelText("article_date").find(" · "), std::string::npos);
  EXPECT_TRUE(sensitive("article_save_button"));
  EXPECT_TRUE(sensitive("article_share_button"));
  EXPECT_EQ(tooltip("article_save_button"), "Salva articolo");
  AtkObject* accessible = gtk_widget_get_accessible(shown("article_save_button")->gobj());
  EXPECT_STREQ(atk_object_get_name(accessible), "Salva articolo");
  EXPECT_NE(shown("article_summary_card"), nullptr);
  for (const json& topic : rich["topics"])
    EXPECT_NE(shown("article_topic_" + topic["slug"].get<std::string>()), nullptr);
  EXPECT_NE(shown("article_image"), nullptr);
  EXPECT_TRUE(sensitive("article_deep_dive_button"));
  EXPECT_TRUE(sensitive("article_translate_button"));
  EXPECT_NE(shown("article_open_original"), nullptr);
  EXPECT_NE(shown("article_save_bottom"), nullptr);
  // Compared as two truth values, so the check holds whether or not the chosen article has a
  // discussion address: the button must be there in the one case and absent in the other.
  EXPECT_EQ(shown("article_discussion_button") != nullptr,
            rich.value("discussion_url", json()).is_string());
  EXPECT_EQ(shown("article_no_full_text"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  EXPECT_TRUE(screen->state().article->isRead);
  // The state says read at once, while the request takes its own time to reach the service; hence
  // the wait. Waiting for exactly one also fails if the mark is sent twice before the first look.
  EXPECT_TRUE(iterateUntil([&] { return requests("POST", id, "/read") == 1; }));

  // As wide as the body's measure, within margins of 16.
  Gtk::Widget* column = shown("article_column");
  // GTK gives a widget a width of 1 until its first layout, so anything above that means the
  // column has its real size.
  ASSERT_TRUE(iterateUntil([&] { return column->get_allocated_width() > 1; }));
  EXPECT_EQ(column->get_allocated_width(), body()->measure());

  // Without translation info: "Approfondisci" but no "Traduci tutto".
  json untranslated = rich;
  untranslated.erase("translation");
  answerNext(untranslated);
  openLoaded(id);
  EXPECT_NE(shown("article_deep_dive_button"), nullptr);
  EXPECT_EQ(shown("article_translate_button"), nullptr);
  EXPECT_TRUE(messages.empty());
}

// As a screen reader reads the reader: the title as a heading, a picture of the text by
// its alternative text, and every control by a name of its own.
TEST_F(ArticleScreenTest, AScreenReaderHearsTheTitleAsAHeadingAndThePicturesByTheirText) {
  json article = articleWhere(fullText);
  article["content"] =
      "<p>Primo paragrafo.</p><img src=\"http://127.0.0.1:9/piazza.jpg\" "
      "alt=\"Una piazza al tramonto\"><img src=\"http://127.0.0.1:9/b.jpg\"><p>Fine.</p>";
  answerNext(article);
  openLoaded(article["id"]);
  std::vector<testing::AccessibleNode> tree;
  // The tree is read anew at each turn, because the pictures join it only when the body is filled.
  // The last one read stays in `tree` for the checks after the loop and for the dump on failure.
  ASSERT_TRUE(iterateUntil([&] {
    tree = testing::accessibleTree(*screen);
    return testing::findAccessible(tree, ATK_ROLE_IMAGE, "Una piazza al tramonto") != nullptr;
  })) << testing::dump(tree);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_HEADING, article["title"]), nullptr)
      << testing::dump(tree);
  EXPECT_TRUE(testing::allReadable(tree));
  // The picture without one is left out.
  EXPECT_EQ(std::count_if(tree.begin(), tree.end(),
                          [](const auto& node) { return node.role == ATK_ROLE_IMAGE; }),
            1)
      << testing::dump(tree);
}

// Texts of any size and content from the network: the reader shows the title cut and
// thinned, the body thinned, and the window keeps to the screen.
TEST_F(ArticleScreenTest, AHugeTitleAndAFloodOfMarksAreShownCutAndThinned) {
  const std::string accent = "\u0301";  // combining acute accent
  std::string marks;
  for (int i = 0; i < 100000; ++i) marks += accent;
  std::string mixed;
  // Three invisible characters stand around each accent, so no two accents are neighbours. A limit
  // that counted only unbroken rows of accents would let all 30,000 through.
  for (int i = 0; i < 30000; ++i) mixed += "\u200B" + accent + "\u200F\u2067";
  json article = articleWhere(fullText);
  article["title"] = "Titolo " + std::string(5 << 20, 'x') + marks;
  article["author"] = "Z" + marks;
  article["content"] = "<p>E" + marks + " fine.</p><p>a" + mixed + "<b>" + mixed + "</b>b</p>";
  answerNext(article);
  openLoaded(article["id"]);
  // The cut text is exactly as long as the limit: 7 characters for "Titolo " with its space, the
  // limit less 8 of x, and 1 for the ellipsis. The accents at the far end of the title are cut off
  // with the rest.
  EXPECT_EQ(labelText("article_title"),
            "Titolo " + std::string(kMaxItemTitleLength - 8, 'x') + "…");
  ASSERT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  const std::string four = accent + accent + accent + accent;
  // Of the 100,000 accents after "E" four are left. After "a" the run goes on across the bold tag:
  // the 60,000 groups of both parts leave four accents in all and one of each invisible character,
  // not four for each part.
  EXPECT_EQ(bodyText(), "E" + four + " fine.\na\u200B" + accent + "\u200F\u2067" + accent + accent +
                            accent + "b");
  EXPECT_EQ(screen->state().article->author, "Z" + four);
  EXPECT_TRUE(testing::fitsOnMonitor(*window));
}

TEST_F(ArticleScreenTest, WithoutTheServiceTheStoredCopyOrTheNetworkMessageIsShown) {
  // The store is shared by the tests of the process, so an article already in it would be shown
  // from there and the error view would not appear. That is why the condition captures the
  // fixture.
  const json article = articleWhere([this](const json& a) {
    return fullText(a) && a.contains("translation") && a.contains("ai_summary") && !stored(a);
  });
  const std::int64_t id = article["id"];

  // Never stored: the error view with the client's network message; "Riprova" reloads.
  unreachable("GET", id);
  openLoaded(id);
  auto* error = dynamic_cast<ErrorStateView*>(shown("article_error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message(), "Impossibile contattare il server. Controlla la connessione.");
  EXPECT_EQ(requests("POST", id, "/read"), 0);
  // The fault has no limit and would make the retry fail too. The retry must succeed for a second
  // reason: it is this loading that puts the article in the store for the cases below.
  service.clearFaults();
  press("article_retry");
  EXPECT_NE(shown("article_loading"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return shown("article_column") != nullptr; }));

  // Stored now: shown without a message, with its summary and topics; "Traduci tutto"
  // and the deep dive only once they are stored.
  struct Case {
    bool pageStored;
  };
  // The order matters. What the second case saves stays in the store, so the case without a
  // translation and a deep dive has to come first.
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.pageStored);
    if (c.pageStored) {
      // Two parts, of which only part 0 has a translation; part 1 has none. That is enough for the
      // translate button to appear, but not for the reader to open on the translated text.
      TranslationPage page{2, {{0, "<p>uno</p>", "<p>one</p>"}, {1, "<p>due</p>", std::nullopt}}};
      runTask(database().saveTranslation(id, page));
      runTask(database().saveDeepDive(id, DeepDive{"Di che si tratta.", {"Uno."}, "Contesto."}));
    }
    unreachable("GET", id);
    openLoaded(id);
    ASSERT_NE(shown("article_column"), nullptr);
    EXPECT_EQ(shown("article_error"), nullptr);
    EXPECT_NE(shown("article_summary_card"), nullptr);
    for (const json& topic : article.value("topics", json::array()))
      EXPECT_NE(shown("article_topic_" + topic["slug"].get<std::string>()), nullptr);
    EXPECT_EQ(shown("article_translate_button") != nullptr, c.pageStored);
    EXPECT_EQ(shown("article_deep_dive_card") != nullptr, c.pageStored);
    // A partial page is kept but the article's own text is shown.
    EXPECT_FALSE(screen->state().showTranslation);
    EXPECT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  }
  // Falling back on the stored copy is silent, and so was the failure before it: the network
  // message stood in the error view and not in a toast.
  EXPECT_TRUE(messages.empty());
}

TEST_F(ArticleScreenTest, AnAnswerOfTheWrongKindEndsInTheErrorViewAndRiprovaReloads) {
  // Not in the store yet, so no local copy can take the place of the error view.
  json article = articleWhere([this](const json& a) { return !stored(a); });
  const std::int64_t id = article["id"];
  json unreadable = article;
  // Valid JSON with a number where the title's text belongs. The service was reached and did
  // answer, so the message differs from the one for a lost connection.
  unreadable["title"] = 42;
  answerNext(unreadable);
  openLoaded(id);
  auto* error = dynamic_cast<ErrorStateView*>(shown("article_error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->message(), "Il server ha risposto con un contenuto inatteso.");
  EXPECT_EQ(requests("POST", id, "/read"), 0);
  press("article_retry");
  EXPECT_NE(shown("article_loading"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return shown("article_column") != nullptr; }));
  EXPECT_EQ(screen->state().article->id, id);
}

TEST_F(ArticleScreenTest, TheTextScaleIsClampedSteppedAndStored) {
  const std::int64_t id = articleWhere(fullText)["id"];
  const struct {
    double stored;
    double shown;
  } restored[] = {{2.0, 1.6}, {0.5, 0.8}};
  // Kept values outside the range are brought to its nearest end: 2.0 opens at 1.6 and 0.5 at 0.8.
  // At each end the button that would go further is greyed and the other one works.
  for (const auto& c : restored) {
    runTask(database().keepValue(kScaleKey, c.stored));
    openLoaded(id);
    EXPECT_DOUBLE_EQ(screen->state().textScale, c.shown);
    EXPECT_DOUBLE_EQ(body()->textScale(), c.shown);
    EXPECT_EQ(sensitive("article_text_larger"), c.shown < 1.6);
    EXPECT_EQ(sensitive("article_text_smaller"), c.shown > 0.8);
  }

  // Keeping null takes the size of the cases above out of play, and the screen opens at the
  // default of 1.0.
  runTask(database().keepValue(kScaleKey, nullptr));
  openLoaded(id);
  EXPECT_DOUBLE_EQ(screen->state().textScale, 1.0);
  for (double expected : {0.9, 0.8}) {
    press("article_text_smaller");
    EXPECT_DOUBLE_EQ(screen->state().textScale, expected);
    // This compares exactly, where EXPECT_DOUBLE_EQ allows for a few last bits. A size that had
    // gathered rounding errors from repeated steps of 0.1 would pass the line above and fail here.
    EXPECT_EQ(runTask(database().keptValue(kScaleKey)), nlohmann::json(expected));
  }
  EXPECT_FALSE(sensitive("article_text_smaller"));
  for (double expected : {0.9, 1.0, 1.1, 1.2, 1.3, 1.4}) {
    press("article_text_larger");
    EXPECT_DOUBLE_EQ(screen->state().textScale, expected);
  }
  press("article_text_larger");
  press("article_text_larger");
  EXPECT_DOUBLE_EQ(screen->state().textScale, 1.6);
  EXPECT_EQ(runTask(database().keptValue(kScaleKey)), nlohmann::json(1.6));
  EXPECT_FALSE(sensitive("article_text_larger"));
  // The body's letters are 16 pixels at size 1.0, so the largest size gives 16 × 1.6 = 25.6.
  EXPECT_DOUBLE_EQ(body()->basePixels(), 16 * 1.6);
}

TEST_F(ArticleScreenTest, WithoutFullTextTheExcerptAndTheNoteStandInForTheBody) {
  json article = articleWhere(fullText);
  // `has_content` still says true here. An empty text alone is enough for the excerpt and the note
  // to appear and for the buttons that work on the text to go.
  article["content"] = "";
  article["excerpt"] = "Il riassunto breve.";
  answerNext(article);
  openLoaded(article["id"]);
  EXPECT_EQ(labelText("article_excerpt"), "Il riassunto breve.");
  EXPECT_EQ(labelText("article_no_full_text"),
            "Il testo completo non è disponibile: apri la pagina originale per leggere "
            "l'articolo.");
  EXPECT_EQ(shown("article_body"), nullptr);
  EXPECT_EQ(shown("article_deep_dive_button"), nullptr);
  EXPECT_EQ(shown("article_translate_button"), nullptr);
}

TEST_F(ArticleScreenTest, TheBookmarkFlipsAtOnceAndBackWhenTheServiceFails) {
  const std::int64_t id = articleWhere(fullText)["id"];
  openLoaded(id);
  press("article_save_button");
  // Checked before the main loop runs again, so the change cannot come from the service's answer.
  // The message below does need that answer, hence the wait there.
  EXPECT_EQ(tooltip("article_save_button"), "Rimuovi dai salvati");
  EXPECT_EQ(shown("article_save_bottom"), nullptr);
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages.back(), "Articolo salvato");
  EXPECT_EQ(requests("POST", id, "/save"), 1);

  unreachable("DELETE", id, "/save");
  press("article_save_button");
  EXPECT_EQ(tooltip("article_save_button"), "Salva articolo");
  // `messages` is not cleared in this test: the second entry belongs to the failed removal and the
  // third to the one that succeeds.
  ASSERT_TRUE(iterateUntil([&] { return messages.size() == 2; }));
  EXPECT_EQ(messages.back(), "Impossibile contattare il server. Controlla la connessione.");
  // The service still has the article as saved, so the button must return to offering its removal
  // once the call has failed.
  EXPECT_EQ(tooltip("article_save_button"), "Rimuovi dai salvati");

  // "Salva" at the bottom removes nothing: it shows only while not saved.
  service.clearFaults();
  press("article_save_button");
  ASSERT_TRUE(iterateUntil([&] { return messages.size() == 3; }));
  EXPECT_EQ(messages.back(), "Articolo rimosso");
  press("article_save_bottom");
  EXPECT_TRUE(screen->state().saved);
}

TEST_F(ArticleScreenTest, TheArticleOpenedReadIsMarkedUnreadAndBackFromTheTopBar) {
  const std::int64_t id = articleWhere(fullText)["id"];
  openLoaded(id);
  EXPECT_EQ(tooltip("article_read_button"), "Segna come non letto");
  press("article_read_button");
  EXPECT_EQ(tooltip("article_read_button"), "Segna come letto");
  // The tooltip has already changed; this waits for the request itself to arrive before the fault
  // for the way back is set.
  ASSERT_TRUE(iterateUntil([&] { return requests("DELETE", id, "/read") == 1; }));

  unreachable("POST", id, "/read");
  press("article_read_button");
  EXPECT_EQ(tooltip("article_read_button"), "Segna come non letto");  // at once
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_EQ(messages.back(), "Impossibile contattare il server. Controlla la connessione.");
  EXPECT_EQ(tooltip("article_read_button"), "Segna come letto");
}

TEST_F(ArticleScreenTest, AddressesOpenInTheBrowserOrSayWhyNot) {
  json article = articleWhere(fullText);
  const struct {
    const char* url;
    RecordingLauncher::Answer answer;
    const char* message;  // "" for none
  } cases[] = {
      {"https://example.com/pagina", RecordingLauncher::Answer::launched, ""},
      {"https://example.com/%zz", RecordingLauncher::Answer::launched, "URL non valido."},
      {"https://example.com/altra", RecordingLauncher::Answer::cannotOpen,
       "Impossibile aprire il browser."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    article["url"] = c.url;
    article["discussion_url"] = std::string(c.url) + "#discussione";
    answerNext(article);
    openLoaded(article["id"]);
    launcher->answer = c.answer;
    launcher->opened.clear();
    messages.clear();
    press("article_open_original");
    press("article_discussion_button");
    const bool parses = std::string(c.message) != "URL non valido.";
    // When no message is expected there is nothing to wait for and the condition holds at once.
    // settle() then gives a wrong message the time to arrive, without which the empty list would
    // prove little.
    ASSERT_TRUE(iterateUntil([&] { return *c.message == '\0' || messages.size() == 2; }));
    testing::settle();
    // Two buttons are pressed, the original page and the discussion, so the same message is
    // expected twice.
    const std::vector<std::string> expected =
        *c.message == '\0' ? std::vector<std::string>{} : std::vector<std::string>(2, c.message);
    EXPECT_EQ(messages, expected);
    // A browser that cannot be opened was still asked, so both addresses are recorded in that case
    // too. Only an address that does not parse stops short of the launcher.
    EXPECT_EQ(launcher->opened.size(), parses ? 2u : 0u);
  }

  // Without a discussion address there is no "Discussione".
  article.erase("discussion_url");
  answerNext(article);
  openLoaded(article["id"]);
  EXPECT_EQ(shown("article_discussion_button"), nullptr);
}

TEST_F(ArticleScreenTest, ShareCopiesTitleAndAddressAndOffersThemToTheMailComposer) {
  const json article = articleWhere(fullText);
  openLoaded(article["id"]);
  press("article_share_button");
  const std::string text =
      article["title"].get<std::string>() + "\n" + article["url"].get<std::string>();
  EXPECT_EQ(Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->wait_for_text(), text);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), "Link copiato negli appunti");
  ASSERT_TRUE(iterateUntil([&] { return launcher->opened.size() == 1; }));
  // The clipboard gets plain text, the title and the address on two lines; the mail composer gets
  // the same two inside one address, where the line feed must be encoded.
  EXPECT_EQ(launcher->opened[0], shareMailAddress(*screen->state().article));
  EXPECT_EQ(launcher->opened[0].rfind("mailto:?subject=", 0), 0u);
  EXPECT_NE(launcher->opened[0].find("%0A"), std::string::npos);  // the line feed, encoded
}

TEST_F(ArticleScreenTest, TheClusterSectionShowsOnlyForAStoryOfSeveralArticles) {
  json article = articleWhere(
      [](const json& a) { return a.contains("cluster") && a["cluster"]["size"].get<int>() > 1; });
  const std::int64_t clusterId = article["cluster"]["id"];
  const std::string clusterPath = "/clusters/" + std::to_string(clusterId);
  openLoaded(article["id"]);
  EXPECT_TRUE(iterateUntil([&] { return shown("cluster_section") != nullptr; }));
  EXPECT_TRUE(iterateUntil([&] { return service.requestCount("GET", clusterPath) == 1; }));

  close();
  // The pages loaded by the first half would otherwise still be there, and a section could appear
  // without a request. Dropping them makes the count of zero below mean something.
  services->discardFamily<ClusterPages>();
  service.resetRequestCounts();
  article["cluster"]["size"] = 1;
  answerNext(article);
  openLoaded(article["id"]);
  // One more answer of the service after the article: a cluster request would be counted.
  runTask(services->get<ArticleRepository>().fetchArticle(article["id"]));
  EXPECT_EQ(findByKey(*window, "cluster_section", false), nullptr);
  EXPECT_EQ(service.requestCount("GET", clusterPath), 0);
}

TEST_F(ArticleScreenTest, ClosingWhileLoadingShowsNothingAndMarksNothingRead) {
  const std::int64_t id =
      articleWhere([this](const json& a) { return fullText(a) && !stored(a); })["id"];
  service.addFault(
      {{"path", "/articles/" + std::to_string(id)}, {"method", "GET"}, {"hold", true}});
  open(id);
  // The request has to be at the service before the screen closes; otherwise there would be no
  // answer on its way to arrive late.
  ASSERT_TRUE(iterateUntil([&] { return requests("GET", id) == 1; }));
  close();
  service.releaseHeld();
  // The late answer is still kept locally; only then would the reader have marked it read.
  ASSERT_TRUE(iterateUntil([&] { return runTask(database().articleById(id)).has_value(); }));
  // One more turn through the store and one through the service give a read mark sent after the
  // late answer time to be counted. Fetching through the repository does not send one itself.
  runTask(database().articleById(id));
  runTask(services->get<ArticleRepository>().fetchArticle(id));
  EXPECT_EQ(requests("POST", id, "/read"), 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ArticleScreenTest, ATopicChipOpensItsFeedWithTheLabelOrTheSlug) {
  json article = articleWhere(fullText);
  // The first topic has an empty label, so its slug takes the place of the title: "clima" is
  // passed twice. The second has a label, and the feed is titled "Laghi".
  article["topics"] = {{{"slug", "clima"}, {"label", ""}}, {{"slug", "laghi"}, {"label", "Laghi"}}};
  answerNext(article);
  openLoaded(article["id"]);
  press("article_topic_clima");
  EXPECT_EQ(services->get<Router>().current().location, routes::topicFeed("clima", "clima"));
  // The first chip changed only the router's location. The test put the screen in the window
  // itself, so the second chip is still there to press.
  press("article_topic_laghi");
  EXPECT_EQ(services->get<Router>().current().location, routes::topicFeed("laghi", "Laghi"));
}

TEST_F(ArticleScreenTest, TheKeyboardSizesSavesOpensScrollsAndGoesBack) {
  json article = articleWhere(fullText);
  std::string longText;
  for (int i = 0; i < 80; ++i)
    longText += "<p>Un paragrafo del testo, abbastanza lungo da andare a capo.</p>";
  article["content"] = longText;
  article["topics"] = {{{"slug", "clima"}, {"label", "Clima"}}};
  // One topic and no discussion address keep the set of controls known, as the list for the Tab
  // key below names each one in order.
  article.erase("discussion_url");
  answerNext(article);
  openLoaded(article["id"]);
  ASSERT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(shown("article_scroll"));
  ASSERT_NE(scroller, nullptr);
  auto position = scroller->get_vadjustment();
  // The article opens with the focus on its text, at its top.
  ASSERT_NE(window->get_focus(), nullptr);
  EXPECT_EQ(window->get_focus()->get_name(), "article_body");
  EXPECT_EQ(position->get_value(), 0);

  // Tab walks every control in order, the body among them.
  const std::vector<std::string> order = {"article_save_button",      "article_read_button",
                                          "article_share_button",     "article_text_smaller",
                                          "article_text_larger",      "article_topic_clima",
                                          "article_deep_dive_button", "article_body",
                                          "article_open_original",    "article_save_bottom"};
  // Starting from the top bar's back button makes the first Tab land on the first control of the
  // list.
  shown("top_bar_back")->grab_focus();
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < order.size(); ++i) {
    pressKey(*window, GDK_KEY_Tab);
    walked.push_back(window->get_focus() != nullptr ? window->get_focus()->get_name() : "");
  }
  EXPECT_EQ(walked, order);

  body()->grab_focus();
  const struct {
    guint keyval;
    GdkModifierType modifiers;
    double scale;
  } sizes[] = {{GDK_KEY_plus, GDK_CONTROL_MASK, 1.1},        {GDK_KEY_equal, GDK_CONTROL_MASK, 1.2},
               {GDK_KEY_KP_Add, GDK_CONTROL_MASK, 1.3},      {GDK_KEY_minus, GDK_CONTROL_MASK, 1.2},
               {GDK_KEY_KP_Subtract, GDK_CONTROL_MASK, 1.1}, {GDK_KEY_0, GDK_CONTROL_MASK, 1.0}};
  // Each row starts from the size the one before left: 1.1, 1.2, 1.3, back to 1.2 and 1.1, then
  // Ctrl+0 to 1.0. Reordering the rows changes the sizes to expect.
  for (const auto& key : sizes) {
    pressKey(*window, key.keyval, key.modifiers);
    EXPECT_DOUBLE_EQ(screen->state().textScale, key.scale) << gdk_keyval_name(key.keyval);
  }

  pressKey(*window, GDK_KEY_s, GDK_CONTROL_MASK);
  EXPECT_TRUE(screen->state().saved);
  pressKey(*window, GDK_KEY_o, GDK_CONTROL_MASK);
  ASSERT_TRUE(iterateUntil([&] { return launcher->opened.size() == 1; }));
  EXPECT_EQ(launcher->opened[0], article["url"].get<std::string>());

  // The column at its height: the whole text in, the lead image in or gone, the related
  // articles in.
  ASSERT_TRUE(iterateUntil([&] {
    auto* lead = dynamic_cast<ArticleImage*>(findByKey(*window, "article_image", false));
    return body()->complete() &&
           (lead == nullptr || lead->state() != ImageCanvas::State::loading) &&
           findByKey(*window, "cluster_section_loading") == nullptr;
  }));
  testing::settle();
  // With more than four pages of height there are over three to scroll, so the middle lies more
  // than a page and a half from either end. A whole page up or down then moves without being
  // stopped by the end.
  ASSERT_TRUE(iterateUntil([&] { return position->get_upper() > 4 * position->get_page_size(); }));
  // Every scrolling key scrolls with the focus on the text or on a button, from the middle of
  // the column; in an entry the keys it uses type or move the cursor.
  enum class Goes { down, up, toEnd, toTop };
  const GdkModifierType none = GdkModifierType(0);
  const struct {
    guint keyval;
    GdkModifierType modifiers;
    Goes goes;
    bool entryUses;
  } scrolls[] = {
      {GDK_KEY_space, none, Goes::down, true},  {GDK_KEY_Page_Down, none, Goes::down, false},
      {GDK_KEY_Down, none, Goes::down, false},  {GDK_KEY_space, GDK_SHIFT_MASK, Goes::up, true},
      {GDK_KEY_Page_Up, none, Goes::up, false}, {GDK_KEY_Up, none, Goes::up, false},
      {GDK_KEY_End, none, Goes::toEnd, true},   {GDK_KEY_Home, none, Goes::toTop, true}};
  Gtk::Entry entry;
  // The entry belongs to this function and not to the screen, so it is taken out again at the end
  // of its use, before it goes out of scope.
  screen->pack_end(entry, Gtk::PACK_SHRINK);
  entry.show();
  for (const char* focus : {"article_body", "article_text_larger", "entry"}) {
    Gtk::Widget* focused = std::string(focus) == "entry" ? &entry : shown(focus);
    for (const auto& key : scrolls) {
      // An entry does nothing of its own with these keys, so the check that the column stays put
      // would not apply to them.
      if (focused == &entry && !key.entryUses) continue;
      focused->grab_focus();
      // Taking the focus can itself scroll the column to show the widget. Letting that finish
      // first keeps it from moving the position set below.
      testing::settle();
      const double last = position->get_upper() - position->get_page_size();
      // A whole number of pixels, because the check for the entry compares the position exactly.
      const double middle = std::round(last / 2);
      position->set_value(middle);
      pressKey(*window, key.keyval, key.modifiers);
      SCOPED_TRACE(std::string(focus) + ", " + gdk_keyval_name(key.keyval) +
                   (key.modifiers ? " with Shift" : ""));
      const double now = position->get_value();
      if (focused == &entry)
        EXPECT_EQ(now, middle);
      else if (key.goes == Goes::down)
        EXPECT_GT(now, middle);
      else if (key.goes == Goes::up)
        EXPECT_LT(now, middle);
      else
        // The end of the column as it is now, which laying its text out may still move.
        EXPECT_EQ(now,
                  key.goes == Goes::toEnd ? position->get_upper() - position->get_page_size() : 0);
    }
  }
  // The space reached the entry as text. Only the first character is looked at, as Space with
  // Shift may have typed another.
  EXPECT_EQ(entry.get_text().substr(0, 1), " ");
  EXPECT_DOUBLE_EQ(screen->state().textScale, 1.0);
  // Enter presses a focused button.
  shown("article_text_larger")->grab_focus();
  pressKey(*window, GDK_KEY_Return);
  EXPECT_DOUBLE_EQ(screen->state().textScale, 1.1);
  screen->remove(entry);

  int backs = 0;
  // The back action is bound here to a counter, so the shortcut can be checked without a router
  // that leaves the screen.
  ActionBinding back(*window, windowActions::kBack,
                     [&backs](const Glib::VariantBase&) { ++backs; });
  back.setEnabled(true);
  pressKey(*window, GDK_KEY_w, GDK_CONTROL_MASK);
  EXPECT_EQ(backs, 1);
}

// About 70–75 characters a line at the default text size, whatever the window's width
// beyond; a narrower window narrows the column with it.
TEST_F(ArticleScreenTest, TheColumnKeepsAMeasureOfAboutSeventyCharactersALine) {
  json article = articleWhere(
      [](const json& a) { return fullText(a) && a.value("image_url", json()).is_string(); });
  std::string words;
  // 28 characters 40 times make 1,120, far more than one line holds. The first line is therefore
  // filled to its edge and its length tells the measure.
  for (int i = 0; i < 40; ++i) words += "una frase di parole comuni, ";
  article["content"] =
      "<p>" + words + "</p><img src='" + article["image_url"].get<std::string>() + "'>";
  answerNext(article);
  openLoaded(article["id"]);
  ASSERT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  auto charactersOnFirstLine = [&] {
    // Moving from the start of the text to the next line as displayed gives an offset equal to the
    // characters on the first line. It is 0 while there is no second line yet, which the wait
    // below takes as not laid out.
    auto line = body()->get_buffer()->begin();
    return body()->forward_display_line(line) ? line.get_offset() : 0;
  };
  ASSERT_TRUE(iterateUntil([&] {
    return body()->get_allocated_width() == body()->measure() && charactersOnFirstLine() > 0;
  }));
  // Wider than the 70 to 75 aimed at, since the count depends on the font in use and on where the
  // words break.
  EXPECT_GE(charactersOnFirstLine(), 66);
  EXPECT_LE(charactersOnFirstLine(), 80);

  window->resize(600, 800);
  ASSERT_TRUE(iterateUntil([&] { return window->get_allocated_width() == 600; }));
  // The 32 are the two side margins of 16, which leaves the body at most 568 pixels.
  ASSERT_TRUE(iterateUntil([&] { return body()->get_allocated_width() <= 600 - 32; }));
  EXPECT_GT(charactersOnFirstLine(), 40);
  // The picture in the text narrows with it.
  ASSERT_EQ(body()->images().size(), 1u);
  EXPECT_TRUE(
      iterateUntil([&] { return body()->images().at(0).width <= body()->get_allocated_width(); }));
}

// A link "#name" scrolls to its target; Alt+Left scrolls back, jump by jump, and then
// goes back from the screen as before.
TEST_F(ArticleScreenTest, ALinkInsideTheArticleJumpsAndAltLeftComesBack) {
  json article = articleWhere(fullText);
  std::string content = "<p id='rimando'>Testo<sup><a href='#nota-1'>1</a></sup></p>";
  for (int i = 0; i < 60; ++i) content += "<p>Un paragrafo del testo, che va avanti.</p>";
  content += "<p id='nota-1'>Nota uno, <a href='#rimando'>torna</a></p>";
  // The text after the note leaves room to scroll. Without it the view would stop at the end of
  // the column before the note reached the top.
  for (int i = 0; i < 60; ++i) content += "<p>Altro testo dopo le note.</p>";
  article["content"] = content;
  answerNext(article);
  openLoaded(article["id"]);
  ASSERT_TRUE(iterateUntil([&] { return !bodyText().empty(); }));
  auto position = dynamic_cast<Gtk::ScrolledWindow*>(shown("article_scroll"))->get_vadjustment();
  ASSERT_TRUE(iterateUntil([&] { return position->get_upper() > 4 * position->get_page_size(); }));
  // Where the target's line is in the scrolled view.
  auto shownAt = [&](const std::string& name) {
    Gdk::Rectangle place;
    body()->get_iter_location(
        body()->get_buffer()->get_iter_at_offset(body()->targetOffset(name).value()), place);
    int x = 0, y = 0, top = 0;
    body()->buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, place.get_y(), x, y);
    body()->translate_coordinates(*shown("article_column")->get_parent(), 0, y, x, top);
    return top - position->get_value();
  };

  // The router's way back is there all along; the jumps take Alt+Left from it.
  int backs = 0;
  ActionBinding back(*window, windowActions::kBack,
                     [&backs](const Glib::VariantBase&) { ++backs; });
  back.setEnabled(true);
  ASSERT_TRUE(body()->openLink("#nota-1"));
  EXPECT_GT(position->get_value(), position->get_page_size());
  EXPECT_TRUE(iterateUntil([&] { return std::abs(shownAt("nota-1")) < 1; }));
  // The 40 pixels of scrolling by hand separate the place that was left from the target itself.
  // Alt+Left must return to the former.
  const double atNote = position->get_value() + 40;
  position->set_value(atNote);
  ASSERT_TRUE(body()->openLink("#rimando"));
  EXPECT_LT(position->get_value(), atNote);
  // An unknown name is refused and leaves no jump behind: the two Alt+Left below undo the two real
  // jumps, and the third reaches the back action.
  EXPECT_FALSE(body()->openLink("#altrove"));

  pressKey(*window, GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_DOUBLE_EQ(position->get_value(), atNote);
  pressKey(*window, GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_DOUBLE_EQ(position->get_value(), 0);
  EXPECT_EQ(backs, 0);
  pressKey(*window, GDK_KEY_Left, GDK_MOD1_MASK);
  EXPECT_EQ(backs, 1);
  EXPECT_DOUBLE_EQ(position->get_value(), 0);
  // Links to a place in the article are handled by the body and are not passed to the browser.
  EXPECT_TRUE(launcher->opened.empty());
}

// GoogleTest leaves out tests with this prefix unless told to run disabled ones. It checks little
// and writes pictures of the reader, top and end, in both themes, and of the error view.
TEST_F(ArticleScreenTest, DISABLED_Screenshots) {
  const json article = articleWhere([](const json& a) {
    return fullText(a) && a.contains("ai_summary") && a.value("image_url", json()).is_string() &&
           a.contains("cluster") && a["cluster"]["size"].get<int>() > 1;
  });
  window->set_default_size(1000, 900);
  openLoaded(article["id"]);
  auto* image = dynamic_cast<ArticleImage*>(shown("article_image"));
  ASSERT_NE(image, nullptr);
  // Still pictures need everything that arrives late to be in: the lead image, the text and the
  // related articles. A lead image that failed also counts, as it is no longer loading.
  ASSERT_TRUE(iterateUntil([&] {
    return image->state() != ImageCanvas::State::loading && !bodyText().empty() &&
           findByKey(*window, "cluster_section_loading") == nullptr;
  }));
  auto position = dynamic_cast<Gtk::ScrolledWindow*>(shown("article_scroll"))->get_vadjustment();
  for (bool dark : {false, true}) {
    theme->apply(dark);
    testing::waitForStillPicture(*window);  // the colours' transitions start late here
    for (bool end : {false, true}) {
      position->set_value(end ? position->get_upper() - position->get_page_size() : 0);
      testing::waitForStillPicture(*window);
      testing::saveScreenshot(
          *window, std::string("reader-") + (end ? "end-" : "top-") + (dark ? "dark" : "light"));
    }
  }
  unreachable("GET", 999999);
  openLoaded(999999);
  // The loop above ended in the dark theme.
  theme->apply(false);
  testing::waitForStillPicture(*window);
  testing::saveScreenshot(*window, "reader-error-light");
}

}  // namespace
}  // namespace orvane
