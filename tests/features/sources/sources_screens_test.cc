// The sources screens in a real window against the local news service, signed in as a
// user of their own: the list with its tags and filter, removing after the question,
// the empty and error views with refreshing, the add-source sheet from validation to the
// added source, and the editor with the service's field messages and a new address.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/auth/auth_controller.h"
#include "core/router/router.h"
#include "core/router/router_host.h"
#include "core/service_container.h"
#include "core/ui/banners.h"
#include "core/ui/growing_rows.h"
#include "core/ui/scroll_end.h"
#include "core/ui/status_views.h"
#include "core/ui/transient_messages.h"
#include "features/sources/add_source_sheet.h"
#include "features/sources/sources_controller.h"
#include "features/sources/sources_repository.h"
#include "features/sources/sources_routes.h"
#include "features/sources/sources_screen.h"
#include "support/accessible_tree.h"
#include "support/app_window_test.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"
#include "text/field_limits.h"

namespace orvane {
namespace {

using nlohmann::json;
using testing::click;
using testing::findByKey;
using testing::iterateUntil;
using testing::pressKey;
using testing::runTask;

std::unique_ptr<Gtk::Widget> standIn(const std::string& key) {
  auto label = std::make_unique<Gtk::Label>(key);
  label->set_name(key);
  return label;
}

// The sources section stands for the home shell; the editor is the program's own route.
ScreenRegistry sourcesScreens() {
  ScreenRegistry screens;
  for (const char* path : {"/splash", "/login"}) {
    screens.add(path, [path](ServiceContainer&, const RouteMatch&) { return standIn(path); });
  }
  screens.add("/home", [](ServiceContainer& services, const RouteMatch&) {
    return std::make_unique<SourcesScreen>(services);
  });
  addSourcesRoutes(screens);
  return screens;
}

class SourcesScreensTest : public testing::AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    if (IsSkipped()) return;
    static int users = 0;
    email = "fonti" + std::to_string(++users) + "@orvane.test";
    accessToken = service.registerAccount(email).at("access_token").get<std::string>();
    // A new account starts with the service's default sources: this user's start with none.
    const json defaults = service.call("GET", "/sources", nullptr, accessToken).json();
    for (const json& source : defaults.at("items")) {
      const std::string path = "/sources/" + std::to_string(source.at("id").get<std::int64_t>());
      ASSERT_EQ(service.call("DELETE", path, nullptr, accessToken).status, 204);
    }
    services->get<TransientMessages>().signalShow().connect(
        [this](const std::string& text) { messages.push_back(text); });
    window->set_default_size(900, 700);
    host = std::make_unique<RouterHost>(*services, sourcesScreens());
    window->add(*host);
    host->show();
    window->show();
  }

  void TearDown() override {
    host.reset();
    AppWindowTest::TearDown();
  }

  // A source of this user, added on the service as another device would.
  std::int64_t follow(const std::string& url, const json& tags = json::array(),
                      const json& customTitle = nullptr) {
    json body = {{"url", url}, {"type", "rss"}, {"tags", tags}, {"custom_title", customTitle}};
    testing::HttpReply reply = service.call("POST", "/sources", body, accessToken);
    EXPECT_EQ(reply.status, 201) << reply.printable();
    return reply.json().at("id").get<std::int64_t>();
  }

  // Signs in: the sources section opens and loads.
  SourcesScreen& open() {
    runTask(services->get<AuthController>().login(email, "una-password-di-prova"));
    messages.clear();  // the sign-in's own notice: these tests are about the sources
    EXPECT_TRUE(iterateUntil([&] {
      return screen() != nullptr && screen()->get_mapped() && sources().value().hasData();
    }));
    return *screen();
  }

  SourcesScreen* screen() { return dynamic_cast<SourcesScreen*>(host->currentScreen()); }
  SourcesController& sources() { return services->get<SourcesController>(); }
  Router& router() { return services->get<Router>(); }
  Gtk::Widget* shown(const std::string& key) { return findByKey(*window, key); }
  Gtk::Widget* card(std::int64_t id) { return shown("source_" + std::to_string(id)); }
  std::string text(Gtk::Widget& root, const std::string& key) {
    auto* label = dynamic_cast<Gtk::Label*>(findByKey(root, key));
    return label != nullptr ? std::string(label->get_text()) : std::string();
  }
  std::string text(const std::string& key) { return text(*window, key); }
  bool chosen(const std::string& key) {
    auto* chip = dynamic_cast<Gtk::ToggleButton*>(shown(key));
    return chip != nullptr && chip->get_active();
  }
  std::string chipLabel(const std::string& key) {
    auto* chip = dynamic_cast<Gtk::Button*>(shown(key));
    return chip != nullptr ? std::string(chip->get_label()) : std::string();
  }
  // Opens the card's menu and picks an entry.
  void pick(std::int64_t id, const std::string& entry) {
    const std::string menu = "source_menu_" + std::to_string(id);
    auto* button = testing::control<Gtk::MenuButton>(*window, menu);
    ASSERT_NE(button, nullptr);
    // The menu that the last pick closed fades out first: clicked while it fades, GTK
    // may leave it open and the button pressed, and the next click closes it.
    ASSERT_TRUE(iterateUntil(
        [&] { return !button->get_active() && !button->get_popover()->get_visible(); }));
    click(*button);
    Gtk::Widget* item = findByKey(*button->get_popover(), menu + "_" + entry);
    ASSERT_NE(item, nullptr);
    click(*item);
  }
  Gtk::Window& dialog() {
    Gtk::Window* open = screen()->openDialog();
    if (open == nullptr) throw std::runtime_error("no dialog is open");
    return *open;
  }
  // One key at the end of the entry's text (focusing an entry selects all of it).
  void typeAtEnd(Gtk::Window& in, Gtk::Entry& entry, guint keyval) {
    entry.grab_focus();
    entry.set_position(-1);
    pressKey(in, keyval);
  }

  std::unique_ptr<RouterHost> host;
  std::string email;
  std::string accessToken;
  std::vector<std::string> messages;
};

TEST_F(SourcesScreensTest, TheListShowsTheTagsAndTheFilterFallsBackWhenItsTagIsGone) {
  const std::int64_t a = follow("https://a.example/feed.xml", {"AI", "tech"});
  const std::int64_t b = follow("https://b.example/rss", {"ai"});
  const std::int64_t c = follow("https://c.example/rss");
  open();
  EXPECT_EQ(text("sources_count"), "3 fonti configurate");
  EXPECT_NE(shown("source_tag_" + std::to_string(a) + "_tech"), nullptr);
  // Two cases of one tag count apart, and filter alike.
  EXPECT_EQ(chipLabel("tag_filter_AI"), "AI (1)");
  EXPECT_EQ(chipLabel("tag_filter_ai"), "ai (1)");
  EXPECT_EQ(chipLabel("tag_filter_untagged"), "Senza tag (1)");
  EXPECT_TRUE(chosen("tag_filter_all"));
  // A screen reader hears each source with its type and tags, and its menu button says
  // which source it acts on.
  const auto tree = testing::accessibleTree(*window);
  int menus = 0;
  for (const auto& node : tree) {
    if (node.role != ATK_ROLE_PUSH_BUTTON && node.role != ATK_ROLE_TOGGLE_BUTTON) continue;
    if (!node.name.starts_with("Azioni per ")) continue;
    ++menus;
    const std::string source = node.name.substr(std::string("Azioni per ").size());
    const auto* row = testing::findAccessible(tree, ATK_ROLE_LIST_ITEM, source);
    ASSERT_NE(row, nullptr) << source << "\n" << testing::dump(tree);
    EXPECT_TRUE(testing::isInside(tree, node, *row));
  }
  EXPECT_EQ(menus, 3) << testing::dump(tree);
  EXPECT_TRUE(testing::reads(tree, "AI, tech"));
  EXPECT_TRUE(testing::allReadable(tree));

  click(*shown("tag_filter_ai"));
  EXPECT_TRUE(chosen("tag_filter_ai"));
  EXPECT_FALSE(chosen("tag_filter_all"));
  EXPECT_TRUE(card(a) != nullptr && card(b) != nullptr);
  EXPECT_EQ(card(c), nullptr);
  click(*shown("tag_filter_ai"));  // the chosen chip stays chosen
  EXPECT_TRUE(chosen("tag_filter_ai"));

  click(*shown("tag_filter_untagged"));
  EXPECT_TRUE(card(a) == nullptr && card(b) == nullptr && card(c) != nullptr);

  // The only source with the chosen tag goes: all sources again, "Tutte" chosen.
  click(*shown("tag_filter_tech"));
  EXPECT_TRUE(card(a) != nullptr && card(b) == nullptr);
  pick(a, "delete");
  ASSERT_NE(screen()->openDialog(), nullptr);
  Gtk::Widget* confirm = findByKey(dialog(), "source_remove_confirm");
  EXPECT_TRUE(confirm->get_style_context()->has_class("destructive-action"));
  click(*confirm);
  ASSERT_TRUE(iterateUntil([&] { return card(a) == nullptr && card(b) != nullptr; }));
  EXPECT_NE(card(c), nullptr);
  EXPECT_TRUE(chosen("tag_filter_all"));
  EXPECT_EQ(shown("tag_filter_tech"), nullptr);
  EXPECT_EQ(text("sources_count"), "2 fonti configurate");
  EXPECT_EQ(messages, std::vector<std::string>{"Fonte rimossa"});
}

// A service that lists 100000 sources: the first ones are read, the header says how many
// there are and a note that the list was cut; cards are built only near the view, the
// keyboard and the scroll build more, and the filter finds a source no card was built for.
// The filter bar shows the first of the 151 tags and says so.
TEST_F(SourcesScreensTest, AHugeListIsCutWithANoteAndBuildsCardsOnlyNearTheView) {
  constexpr int kListed = 100000;
  constexpr std::int64_t kRare = 900;
  json items = json::array();
  for (int id = 1; id <= kListed; ++id) {
    items.push_back({{"id", id},
                     {"type", "rss"},
                     {"url", "https://fonte" + std::to_string(id) + ".example/rss"},
                     {"tags", id == kRare ? json::array({"rara"})
                              : id <= 150 ? json::array({"t" + std::to_string(id)})
                                          : json::array()}});
  }
  service.addFault({{"path", "/sources"},
                    {"method", "GET"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", json{{"items", items}}.dump()}});
  open();
  EXPECT_EQ(sources().value().value().size(), SourcesRepository::kMaxListedSources);
  EXPECT_EQ(text("sources_count"), "100000 fonti configurate");
  EXPECT_EQ(text("sources_cut_note"), "Sono mostrate le prime 1000 fonti su 100000.");
  EXPECT_TRUE(testing::reads(testing::accessibleTree(*window),
                             "Sono mostrate le prime 1000 fonti su 100000."));

  EXPECT_EQ(text("tag_filter_cut_note"), "Sono mostrati i primi 100 tag su 151.");
  EXPECT_EQ(shown("tag_filter_t53"), nullptr);  // the 101st in the order of the bar
  EXPECT_NE(shown("tag_filter_t52"), nullptr);

  auto* cards = dynamic_cast<Gtk::ListBox*>(shown("sources_cards"));
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(shown("sources_list"));
  ASSERT_TRUE(cards != nullptr && scroller != nullptr);
  auto built = [&] { return cards->get_children().size(); };
  ASSERT_TRUE(
      iterateUntil([&] { return built() > 0 && !nearTheEnd(scroller->get_vadjustment()); }));
  const std::size_t first = built();
  EXPECT_LE(first, 3 * GrowingRows::kBatch);
  EXPECT_EQ(card(kRare), nullptr);

  // The keyboard on the last card built: the next ones come, and Down reaches them.
  auto* last = dynamic_cast<Gtk::ListBoxRow*>(cards->get_children().back());
  last->grab_focus();
  ASSERT_TRUE(iterateUntil([&] { return built() > first; }));
  pressKey(*window, GDK_KEY_Down);
  EXPECT_EQ(window->get_focus(), card(static_cast<std::int64_t>(first) + 1));

  // Scrolling to the end builds more.
  const std::size_t before = built();
  auto position = scroller->get_vadjustment();
  position->set_value(position->get_upper());
  ASSERT_TRUE(iterateUntil([&] { return built() > before; }));
  EXPECT_LT(built(), SourcesRepository::kMaxListedSources);

  click(*shown("tag_filter_rara"));
  ASSERT_TRUE(iterateUntil([&] { return card(kRare) != nullptr; }));
  EXPECT_EQ(built(), 1u);
}

TEST_F(SourcesScreensTest, RemovingAsksFirstAndARefusalOrALostConnectionKeepsTheSource) {
  const std::int64_t id = follow("https://solo.example/rss");
  const std::string path = "/sources/" + std::to_string(id);
  open();
  EXPECT_EQ(text("sources_count"), "1 fonte configurata");
  EXPECT_EQ(shown("sources_tag_filter"), nullptr);  // no source has tags

  pick(id, "delete");
  EXPECT_EQ(text(dialog(), "source_remove_text"),
            "\"solo.example\" verrà rimossa dal tuo account.");
  // "Annulla" is the default: Enter does not remove.
  EXPECT_TRUE(findByKey(dialog(), "source_remove_cancel")->has_default());
  click(*findByKey(dialog(), "source_remove_cancel"));
  EXPECT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));
  pick(id, "delete");
  pressKey(dialog(), GDK_KEY_Escape);
  EXPECT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));
  EXPECT_EQ(service.requestCount("DELETE", path), 0);
  EXPECT_NE(card(id), nullptr);

  // Kept until cleared: the HTTP client sends an idempotent request again once.
  service.addFault({{"path", path}, {"method", "DELETE"}, {"drop", true}, {"times", 0}});
  pick(id, "delete");
  click(*findByKey(dialog(), "source_remove_confirm"));
  ASSERT_TRUE(iterateUntil([&] { return !messages.empty(); }));
  EXPECT_NE(messages.front(), "Fonte rimossa");
  EXPECT_NE(card(id), nullptr);
  EXPECT_EQ(sources().value().value().size(), 1u);
}

// A server may name a source with a text of any size: the list shows it cut, the window
// keeps to the screen, and the source can still be opened and removed.
TEST_F(SourcesScreensTest, ASourceWithAHugeTitleIsShownCutAndCanStillBeOpenedAndRemoved) {
  const std::int64_t id = follow("https://enorme.example/rss");
  json list = service.call("GET", "/sources", nullptr, accessToken).json();
  ASSERT_EQ(list.at("items").size(), 1u);
  list["items"][0]["title"] = std::string(1 << 20, 'x');
  service.addFault({{"path", "/sources"},
                    {"method", "GET"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", list.dump()}});
  open();
  const std::string cut = std::string(kMaxSourceTitleLength - 1, 'x') + "…";
  ASSERT_NE(card(id), nullptr);
  EXPECT_EQ(card(id)->get_accessible()->get_name(), cut);
  EXPECT_TRUE(testing::fitsOnMonitor(*window));

  pick(id, "edit");
  ASSERT_TRUE(iterateUntil([&] { return shown("source_edit_title") != nullptr; }));
  EXPECT_TRUE(testing::fitsOnMonitor(*window));
  router().back();
  ASSERT_TRUE(iterateUntil([&] { return card(id) != nullptr; }));

  pick(id, "delete");
  EXPECT_EQ(text(dialog(), "source_remove_text"), "\"" + cut + "\" verrà rimossa dal tuo account.");
  EXPECT_TRUE(testing::fitsOnMonitor(dialog()));
  click(*findByKey(dialog(), "source_remove_confirm"));
  ASSERT_TRUE(iterateUntil([&] { return card(id) == nullptr; }));
  EXPECT_EQ(messages, std::vector<std::string>{"Fonte rimossa"});
  EXPECT_EQ(service.call("GET", "/sources", nullptr, accessToken).json().at("items").size(), 0u);
}

TEST_F(SourcesScreensTest, ARefreshKeepsTheListInViewAndAFailedOneShowsTheErrorUntilRetried) {
  follow("https://uno.example/rss");
  open();
  const int before = service.requestCount("GET", "/sources");
  service.addFault({{"path", "/sources"}, {"method", "GET"}, {"status", 502}, {"hold", true}});
  pressKey(*window, GDK_KEY_F5);
  ASSERT_TRUE(screen()->refreshing());
  EXPECT_NE(shown("sources_list"), nullptr);  // under the ring, not the loading view
  ASSERT_TRUE(iterateUntil([&] { return service.requestCount("GET", "/sources") == before + 1; }));
  service.releaseHeld();
  ASSERT_TRUE(iterateUntil([&] { return shown("sources_error") != nullptr; }));
  EXPECT_EQ(service.requestCount("GET", "/sources"), before + 1);
  EXPECT_EQ(dynamic_cast<ErrorStateView*>(shown("sources_error"))->message(),
            "Errore simulato dal servizio di prova.");

  click(*shown("sources_retry"));
  ASSERT_TRUE(iterateUntil([&] { return shown("sources_list") != nullptr; }));
  EXPECT_EQ(text("sources_count"), "1 fonte configurata");
}

TEST_F(SourcesScreensTest, TheSheetChecksTheAddressPreviewsItAndAddsWhatThePreviewFound) {
  open();
  EXPECT_EQ(text("sources_count"), "0 fonti configurate");
  EXPECT_NE(shown("sources_empty"), nullptr);
  EXPECT_EQ(shown("sources_tag_filter"), nullptr);

  click(*shown("sources_add_button"));
  ASSERT_NE(screen()->openDialog(), nullptr);
  Gtk::Window& sheet = dialog();
  ASSERT_TRUE(iterateUntil([&] { return sheet.get_mapped(); }));
  auto* url = dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_url"));
  ASSERT_TRUE(url != nullptr && sheet.get_focus() == url);
  auto* submit = findByKey(sheet, "add_source_submit");
  EXPECT_FALSE(submit->get_sensitive());
  // A screen reader hears the field by its label and the sheet's title as a heading.
  const auto tree = testing::accessibleTree(sheet);
  EXPECT_NE(testing::findAccessible(tree, ATK_ROLE_TEXT, "URL o indirizzo"), nullptr)
      << testing::dump(tree);
  EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const auto& node) {
    return node.role == ATK_ROLE_HEADING;
  })) << testing::dump(tree);
  EXPECT_TRUE(testing::allReadable(tree));

  // Refused addresses never reach the service.
  pressKey(sheet, GDK_KEY_Return);
  EXPECT_EQ(text(sheet, "add_source_url_error"), "Inserisci l'URL della fonte");
  testing::typeText(sheet, *url, "parola");
  pressKey(sheet, GDK_KEY_Return);
  EXPECT_EQ(text(sheet, "add_source_url_error"), "Inserisci un URL o un indirizzo valido");
  EXPECT_EQ(service.requestCount("POST", "/sources/preview"), 0);

  // A source the service reads already: its name and its newest titles, three at most.
  url->set_text("ilfogliotecnico.example/feed.xml");
  pressKey(sheet, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return findByKey(sheet, "add_source_preview") != nullptr; }));
  EXPECT_EQ(text(sheet, "add_source_preview_title"), "Il Foglio Tecnico");
  EXPECT_TRUE(text(sheet, "add_source_preview_kind").starts_with("RSS"));
  EXPECT_TRUE(text(sheet, "add_source_sample_0").starts_with("• "));
  EXPECT_NE(text(sheet, "add_source_sample_0").find(" · "), std::string::npos);  // its age
  EXPECT_EQ(findByKey(sheet, "add_source_sample_3"), nullptr);
  EXPECT_TRUE(submit->get_sensitive());

  // Any change of the address drops the preview.
  typeAtEnd(sheet, *url, GDK_KEY_x);
  EXPECT_EQ(findByKey(sheet, "add_source_preview"), nullptr);
  EXPECT_EQ(findByKey(sheet, "add_source_name"), nullptr);
  EXPECT_FALSE(submit->get_sensitive());
  pressKey(sheet, GDK_KEY_BackSpace);
  pressKey(sheet, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return findByKey(sheet, "add_source_preview") != nullptr; }));

  // A blank name is no name; the tags go normalised; Enter adds.
  auto* name = dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_name"));
  ASSERT_TRUE(name != nullptr && sheet.get_focus() == name);
  name->set_text("   ");
  auto* tags = dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_tags"));
  tags->set_text("Économie, tech ,ÉCONOMIE,");
  EXPECT_NE(findByKey(sheet, "tag_chip_tech"), nullptr);
  // The fields the preview brought, by their labels; each tag chip by its tag.
  const auto previewed = testing::accessibleTree(sheet);
  for (const char* label : {"Nome (opzionale)", "Tag (opzionali)"})
    EXPECT_NE(testing::findAccessible(previewed, ATK_ROLE_TEXT, label), nullptr)
        << label << "\n"
        << testing::dump(previewed);
  EXPECT_NE(testing::findAccessible(previewed, ATK_ROLE_PUSH_BUTTON, "tech"), nullptr);
  EXPECT_TRUE(testing::allReadable(previewed));
  name->grab_focus();
  pressKey(sheet, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));
  EXPECT_EQ(messages, std::vector<std::string>{"Fonte aggiunta"});
  ASSERT_EQ(sources().value().value().size(), 1u);
  const Source& added = sources().value().value().front();
  EXPECT_EQ(added.url, "https://ilfogliotecnico.example/feed.xml");  // the preview's form
  EXPECT_EQ(added.tags, (std::vector<std::string>{"tech", "Économie"}));
  EXPECT_EQ(added.customTitle, std::nullopt);
  EXPECT_NE(card(added.id), nullptr);
}

TEST_F(SourcesScreensTest, ASuggestionPreviewsTheBridgeAndAFailureShowsInTheBanner) {
  open();
  click(*shown("sources_add_button"));
  Gtk::Window& sheet = dialog();
  ASSERT_TRUE(iterateUntil([&] { return sheet.get_mapped(); }));
  service.addFault({{"path", "/sources/preview"}, {"status", 502}});
  click(*findByKey(sheet, "add_source_suggestion_hn_frontpage"));
  ASSERT_TRUE(iterateUntil([&] { return findByKey(sheet, "error_banner") != nullptr; }));
  EXPECT_EQ(dynamic_cast<ErrorBanner*>(findByKey(sheet, "error_banner"))->message(),
            "Errore simulato dal servizio di prova.");
  auto* url = dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_url"));
  EXPECT_EQ(url->get_text(), hackerNewsBridgeAddress() + "/frontpage");

  // The service would read the bridge's feed from the internet: its answer stands in.
  const std::string top = hackerNewsBridgeAddress() + "/frontpage?points=100";
  service.addFault({{"path", "/sources/preview"},
                    {"status", 200},
                    {"envelope", false},
                    {"content_type", "application/json"},
                    {"body", json{{"type", "hn"},
                                  {"url", top},
                                  {"title", "Hacker News"},
                                  {"site_url", nullptr},
                                  {"icon_url", nullptr},
                                  {"sample", json::array()}}
                                 .dump()}});
  click(*findByKey(sheet, "add_source_suggestion_hn_top"));
  ASSERT_TRUE(iterateUntil([&] { return findByKey(sheet, "add_source_preview") != nullptr; }));
  EXPECT_EQ(url->get_text(), top);
  EXPECT_EQ(findByKey(sheet, "error_banner"), nullptr);
  EXPECT_TRUE(text(sheet, "add_source_preview_kind").starts_with("Hacker News"));

  pressKey(sheet, GDK_KEY_Escape);  // cancels: no message
  ASSERT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(sources().value().value().empty());
}

TEST_F(SourcesScreensTest,
       TheEditorShowsTheServiceMessagesUnderTheFieldsAndANewAddressKeepsThePlace) {
  const std::int64_t id = follow("https://x.example/rss", {"a", "b"}, "Mia");
  const std::int64_t other = follow("https://y.example/rss");
  open();
  router().push(routes::sourceEdit(999999));
  ASSERT_TRUE(iterateUntil([&] { return shown("source_edit_not_found") != nullptr; }));
  EXPECT_FALSE(shown("source_edit_save")->get_sensitive());
  router().back();

  ASSERT_TRUE(iterateUntil([&] { return card(id) != nullptr; }));
  // Enter on a card edits it, as a click and "Modifica" do.
  card(other)->grab_focus();
  pressKey(*window, GDK_KEY_Up);
  ASSERT_TRUE(card(id)->is_focus());
  pressKey(*window, GDK_KEY_Return);
  ASSERT_TRUE(iterateUntil([&] { return shown("source_edit_title") != nullptr; }));
  Gtk::Widget* save = shown("source_edit_save");
  auto* title = dynamic_cast<Gtk::Entry*>(shown("source_edit_title"));
  EXPECT_EQ(title->get_text(), "Mia");
  EXPECT_FALSE(save->get_sensitive());
  typeAtEnd(*window, *title, GDK_KEY_x);
  EXPECT_TRUE(save->get_sensitive());
  pressKey(*window, GDK_KEY_BackSpace);
  EXPECT_FALSE(save->get_sensitive());
  click(*shown("source_edit_reset_title"));
  EXPECT_EQ(title->get_text(), "");
  EXPECT_TRUE(save->get_sensitive());

  // A word is no address: refused here, without a request.
  auto* url = dynamic_cast<Gtk::Entry*>(shown("source_edit_url"));
  url->set_text("parola");
  EXPECT_NE(shown("source_edit_url_note"), nullptr);
  click(*save);
  EXPECT_EQ(text("source_edit_url_error"), "Inserisci un URL o un indirizzo valido");
  const std::string path = "/sources/" + std::to_string(id);
  EXPECT_EQ(service.requestCount("PATCH", path), 0);

  // The service's message for the address goes under the address, not in the banner.
  service.addFault({{"path", path},
                    {"method", "PATCH"},
                    {"status", 422},
                    {"code", "validation_error"},
                    {"message", "Controlla i campi."},
                    {"fields", {{"url", {"Indirizzo già in uso"}}}}});
  url->set_text("https://z.example/rss");
  click(*save);
  ASSERT_TRUE(
      iterateUntil([&] { return text("source_edit_url_error") == "Indirizzo già in uso"; }));
  EXPECT_EQ(shown("error_banner"), nullptr);
  EXPECT_TRUE(save->get_sensitive());

  // Saved: back in the list, the replaced source in its place under its new id.
  click(*save);
  ASSERT_TRUE(iterateUntil([&] { return router().current().location == "/home"; }));
  EXPECT_EQ(messages, std::vector<std::string>{"Fonte aggiornata"});
  const std::vector<Source>& list = sources().value().value();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0].id, id);
  EXPECT_EQ(list[0].url, "https://z.example/rss");
  EXPECT_EQ(list[0].customTitle, std::nullopt);
  EXPECT_EQ(list[1].id, other);
  ASSERT_TRUE(iterateUntil([&] { return card(list[0].id) != nullptr; }));
}

TEST_F(SourcesScreensTest, TheEditorShowsTheNameInUseAsTextWithOneTagHeading) {
  // A source the service knows by name; the user gave it none.
  const std::int64_t id = follow("https://news.ycombinator.example/");
  open();
  ASSERT_TRUE(iterateUntil([&] { return card(id) != nullptr; }));
  pick(id, "edit");
  ASSERT_TRUE(iterateUntil([&] { return shown("source_edit_title") != nullptr; }));
  auto* title = dynamic_cast<Gtk::Entry*>(shown("source_edit_title"));
  Gtk::Widget* save = shown("source_edit_save");
  EXPECT_EQ(title->get_text(), "Hacker News");
  EXPECT_EQ(text("source_edit_title_counter"), "11/255");
  EXPECT_FALSE(save->get_sensitive());
  typeAtEnd(*window, *title, GDK_KEY_x);
  EXPECT_TRUE(save->get_sensitive());
  click(*shown("source_edit_reset_title"));
  EXPECT_EQ(title->get_text(), "Hacker News");
  EXPECT_FALSE(save->get_sensitive());

  // "Tag" once, above the field and its chips.
  std::vector<std::string> labels;
  std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped())
      labels.push_back(label->get_text());
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
      container->forall([&](Gtk::Widget& child) { collect(child); });
  };
  collect(*shown("source_edit_screen"));
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Tag"), 1);
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "Aggiungi tag"), 0);
}

TEST_F(SourcesScreensTest, DISABLED_Screenshots) {
  const std::int64_t id = follow("https://ilfogliotecnico.example/feed.xml", {"tech", "Italia"});
  follow("https://www.reddit.com/r/italy/", {"Italia"}, "Reddit Italia");
  follow("https://news.ycombinator.com/rss");
  open();
  for (bool dark : {false, true}) {
    theme->apply(dark);
    const std::string variant = dark ? "dark" : "light";
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "sources-list-" + variant);

    click(*shown("sources_add_button"));
    Gtk::Window& sheet = dialog();
    ASSERT_TRUE(iterateUntil([&] { return sheet.get_mapped(); }));
    dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_url"))
        ->set_text("northwind-review.example/rss");
    pressKey(sheet, GDK_KEY_Return);
    ASSERT_TRUE(iterateUntil([&] { return findByKey(sheet, "add_source_preview") != nullptr; }));
    dynamic_cast<Gtk::Entry*>(findByKey(sheet, "add_source_tags"))->set_text("scienza,clima,");
    testing::waitForStillPicture(sheet);
    testing::saveScreenshot(sheet, "sources-add-" + variant);
    pressKey(sheet, GDK_KEY_Escape);
    ASSERT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));

    pick(id, "delete");
    ASSERT_TRUE(iterateUntil([&] { return dialog().get_mapped(); }));
    testing::waitForStillPicture(dialog());
    testing::saveScreenshot(dialog(), "sources-remove-" + variant);
    pressKey(dialog(), GDK_KEY_Escape);
    ASSERT_TRUE(iterateUntil([&] { return screen()->openDialog() == nullptr; }));

    router().push(routes::sourceEdit(id));
    ASSERT_TRUE(iterateUntil([&] { return shown("source_edit_url") != nullptr; }));
    dynamic_cast<Gtk::Entry*>(shown("source_edit_url"))->set_text("https://altro.example/rss");
    testing::waitForStillPicture(*window);
    testing::saveScreenshot(*window, "sources-edit-" + variant);
    router().back();
    ASSERT_TRUE(iterateUntil([&] { return screen() != nullptr; }));
  }
}

}  // namespace
}  // namespace orvane
