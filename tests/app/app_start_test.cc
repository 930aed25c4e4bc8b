// Start-up of the application root with a stand-in engine host, and the container's
// entries that main() must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app_start.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "core/utils/installed_version.h"
#include "core/utils/preferences_store.h"
#include "orvane_app.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Takes the place of the engine's window. content stays null until the application hands over its
// root, which is what the start-up tests wait for.
class RecordingHost final : public engine::AppHost {
 public:
  const std::vector<std::string>& entryArguments() const override { return arguments_; }
  void setContent(GtkWidget* root) override {
    window_.add(*Glib::wrap(root));
    // Only the root is shown. The window stays hidden until showWindow(), so a test decides when
    // the first frame can be drawn.
    gtk_widget_show(root);
    content = dynamic_cast<OrvaneApp*>(Glib::wrap(root));
  }
  std::shared_ptr<void> findPlugin(std::string_view, const std::type_info&) const override {
    return nullptr;
  }
  void showWindow() { window_.show(); }

  OrvaneApp* content = nullptr;

 private:
  std::vector<std::string> arguments_;
  Gtk::Window window_;
};

TEST(ServiceContainerTest, EntriesWithoutAValueRaiseTheirMessages) {
  ServiceContainer services;
  try {
    // Reaching FAIL() means that the entry returned without a value being given; an exception of
    // another type is not caught here and fails the test too.
    services.preferences();
    FAIL();
  } catch (const NotImplementedError& error) {
    EXPECT_STREQ(error.what(), "sharedPreferencesProvider deve essere sovrascritto in main()");
  }
  try {
    services.installedVersion();
    FAIL();
  } catch (const NotImplementedError& error) {
    EXPECT_STREQ(error.what(), "localAppVersionProvider deve essere sovrascritto in main()");
  }
}

// The count is static, so it outlives the instances and shows how many were built.
struct Counter {
  explicit Counter(ServiceContainer&) { ++created; }
  static inline int created = 0;
};

TEST(ServiceContainerTest, KeepsOneInstancePerTypeUntilDiscarded) {
  ServiceContainer services;
  Counter& first = services.get<Counter>();
  EXPECT_EQ(&services.get<Counter>(), &first);
  EXPECT_EQ(Counter::created, 1);
  services.discard<Counter>();
  services.get<Counter>();
  // The count proves the rebuild; an address would not, since the new instance may land where the
  // old one was.
  EXPECT_EQ(Counter::created, 2);
}

// Each service keeps a reference to the one it was built from and uses it when it goes.
std::vector<std::string> destroyed;

// The destructors of its dependents read this name, so a wrong order of destruction would have
// them use a dead object.
struct Store {
  explicit Store(ServiceContainer&) {}
  ~Store() { destroyed.push_back(name); }
  std::string name = "Store";
};
struct Client {
  // Asking for the store inside the constructor makes the store's creation finish before the
  // client's.
  explicit Client(ServiceContainer& services) : store(services.get<Store>()) {}
  ~Client() { destroyed.push_back("Client after " + store.name); }
  Store& store;
};
struct Screen {
  explicit Screen(ServiceContainer& services) : client(services.get<Client>()) {}
  ~Screen() { destroyed.push_back("Screen after " + client.store.name); }
  Client& client;
};
struct Clock {
  explicit Clock(ServiceContainer&) {}
  ~Clock() { destroyed.push_back("Clock"); }
};

// The services are created as Clock, Store, Client, Screen, although the test asks only for the
// first and the last. Sorting by request instead of by finished creation would give another list.
TEST(ServiceContainerTest, DestroysServicesInTheReverseOrderOfTheirCreation) {
  destroyed.clear();
  {
    ServiceContainer services;
    services.get<Clock>();
    services.get<Screen>();  // creates Store, then Client, then itself
    services.get<Counter>();
    // An entry taken out early must not disturb the order of those that remain; Counter records
    // nothing when it goes.
    services.discard<Counter>();
  }
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Screen after Store", "Client after Store",
                                                 "Store", "Clock"}));
}

// A keyed family: one page per id, built from the client below it.
struct Page {
  // The key follows the container in the constructor, and the client is shared by all pages of the
  // family.
  Page(ServiceContainer& services, std::int64_t id) : client(services.get<Client>()), id(id) {
    ++created;
  }
  ~Page() { destroyed.push_back("Page " + std::to_string(id) + " after " + client.store.name); }
  Client& client;
  std::int64_t id;
  static inline int created = 0;
};
// A family with text keys, next to the integer keys of Page.
struct Slug {
  Slug(ServiceContainer&, std::string slug) : slug(std::move(slug)) {}
  std::string slug;
};

TEST(ServiceContainerTest, AKeyedFamilyKeepsOneInstancePerKeyUntilDiscarded) {
  destroyed.clear();
  Page::created = 0;
  {
    ServiceContainer services;
    Page& seven = services.get<Page>(7);
    // An int and a 64-bit integer of the same value must reach the same entry, as must a literal
    // and a std::string for Slug below.
    EXPECT_EQ(&services.get<Page>(std::int64_t{7}), &seven);
    EXPECT_EQ(seven.id, 7);
    EXPECT_NE(&services.get<Page>(8), &seven);
    EXPECT_EQ(services.get<Slug>("ai").slug, "ai");
    EXPECT_EQ(&services.get<Slug>(std::string("ai")), &services.get<Slug>("ai"));
    // Two pages so far, 7 and 8; the repeated request for 7 built nothing.
    EXPECT_EQ(Page::created, 2);

    services.discard<Page>(7);
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Page 7 after Store"}));
    // Page 7 is built anew after its discard and 9 for the first time, which makes four. The live
    // pages are now, from oldest to newest, 8, 7, 9.
    services.get<Page>(7);
    services.get<Page>(9);
    EXPECT_EQ(Page::created, 4);

    // The whole family goes, newest first; the plain entries stay.
    destroyed.clear();
    services.discardFamily<Page>();
    // Page 7 counts by its second creation, so it goes before 8.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Page 9 after Store", "Page 7 after Store",
                                                   "Page 8 after Store"}));
    services.get<Page>(8);
    EXPECT_EQ(Page::created, 5);
    // Cleared while the container still lives, so the last check sees only what its destructor
    // removes.
    destroyed.clear();
  }
  // At the end keyed and plain entries go together in the reverse order of creation.
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"Page 8 after Store", "Client after Store", "Store"}));
}

// One version file and what reading it must give; a null diagnostic means that nothing may be
// printed.
struct VersionCase {
  const char* contents;  // null: no file
  const char* version;
  const char* diagnostic;
};

TEST(InstalledVersionTest, ReadsTheVersionOrGivesEmptyWithADiagnostic) {
  const VersionCase cases[] = {
      {"1.8.0\n", "1.8.0", nullptr},
      {"2.0.1", "2.0.1", nullptr},
      {nullptr, "", "Orvane: versione non leggibile: "},
      {"\n", "", "Orvane: versione non leggibile: "},
  };
  for (const auto& testCase : cases) {
    testing::TempDir dir;
    if (testCase.contents != nullptr) {
      std::ofstream(dir / "version") << testCase.contents;
    }
    std::optional<std::string> version;
    ::testing::internal::CaptureStdout();
    // The lambda captures nothing and takes its inputs as parameters: parameters live in the
    // coroutine, while captures would belong to a temporary that is gone once this statement ends.
    spawn([](std::filesystem::path file, std::optional<std::string>& out) -> Task<void> {
      out = co_await readInstalledVersion(file);
    }(dir / "version", version));
    // The optional gets a value even when the version is empty, so it marks the end of the reading
    // and not its success.
    ASSERT_TRUE(testing::iterateUntil([&] { return version.has_value(); }));
    // Flushed before the capture is read, so that a pending diagnostic is not missed.
    flushDebugPrint();
    std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(*version, testCase.version);
    if (testCase.diagnostic != nullptr) {
      EXPECT_THAT(printed, HasSubstr(testCase.diagnostic));
    } else {
      EXPECT_EQ(printed, "");
    }
  }
}

TEST(AppStartTest, StartsWithAnEmptyVersionWhenTheVersionIsUnreadable) {
  // The test binary's folder has no data/version.
  RecordingHost host;
  // Start-up is a coroutine, so the content may arrive only after some turns of the main loop.
  spawn(startApplication(&host));
  ASSERT_TRUE(testing::iterateUntil([&] { return host.content != nullptr; }));
  EXPECT_EQ(host.content->services().installedVersion(), "");
  // Start-up must have filled this entry, which raises an error in a bare container.
  EXPECT_NO_THROW(host.content->services().preferences());
  // No stored session: the guard moves from the splash screen to the sign-in screen.
  auto& router = host.content->services().get<Router>();
  EXPECT_TRUE(testing::iterateUntil([&] { return router.current().location == "/login"; }));
}

TEST(AppStartTest, FirstFrameIsTheSplashAloneAndTheRouterStartsOnceItIsDrawn) {
  RecordingHost host;
  spawn(startApplication(&host));
  ASSERT_TRUE(testing::iterateUntil([&] { return host.content != nullptr; }));
  // Never drawn while the window stays hidden: only the splash, no router.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  // The loop above ran until no event was ready, so the router is held back by the missing frame
  // and not by work still queued.
  EXPECT_EQ(host.content->routerHost(), nullptr);
  ASSERT_NE(host.content->get_child(), nullptr);
  EXPECT_EQ(host.content->get_child()->get_name(), "splash_screen");

  host.showWindow();
  ASSERT_TRUE(testing::iterateUntil([&] { return host.content->routerHost() != nullptr; }));
  // The router's host has taken the splash's place as the root's child.
  EXPECT_EQ(host.content->get_child(), host.content->routerHost());
  auto& router = host.content->services().get<Router>();
  // The location and the screen are awaited together, as the location alone would not show that
  // the splash has been replaced.
  EXPECT_TRUE(testing::iterateUntil([&] {
    auto* screen = host.content->routerHost()->currentScreen();
    return router.current().location == "/login" && screen != nullptr &&
           screen->get_name() != "splash_screen";
  }));
}

}  // namespace
}  // namespace orvane
