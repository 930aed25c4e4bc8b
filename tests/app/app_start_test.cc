// Start-up of the application root with a stand-in engine host, and the container's
// entries that main() must give.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app_start.h"
#include "core/async/spawn.h"
#include "core/router/router.h"
#include "core/service_container.h"
#include "core/utils/diagnostics.h"
#include "core/utils/installed_version.h"
#include "core/utils/preferences_store.h"
#include "orvane_app.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace orvane {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

class RecordingHost final : public engine::AppHost {
 public:
  const std::vector<std::string>& entryArguments() const override { return arguments_; }
  void setContent(GtkWidget* root) override {
    window_.add(*Glib::wrap(root));
    gtk_widget_show(root);
    content = dynamic_cast<OrvaneApp*>(Glib::wrap(root));
  }
  std::shared_ptr<void> findPlugin(std::string_view) const override { return nullptr; }
  void showWindow() { window_.show(); }

  OrvaneApp* content = nullptr;

 private:
  std::vector<std::string> arguments_;
  Gtk::Window window_;
};

TEST(ServiceContainerTest, EntriesWithoutAValueRaiseTheirMessages) {
  ServiceContainer services;
  try {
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
  EXPECT_EQ(Counter::created, 2);
}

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
    spawn([](std::filesystem::path file, std::optional<std::string>& out) -> Task<void> {
      out = co_await readInstalledVersion(file);
    }(dir / "version", version));
    ASSERT_TRUE(testing::waitUntil([&] { return version.has_value(); }, 5s));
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
  spawn(startApplication(&host));
  ASSERT_TRUE(testing::waitUntil([&] { return host.content != nullptr; }, 5s));
  EXPECT_EQ(host.content->services().installedVersion(), "");
  EXPECT_NO_THROW(host.content->services().preferences());
  // No stored session: the guard moves from the splash screen to the sign-in screen.
  auto& router = host.content->services().get<Router>();
  EXPECT_TRUE(testing::waitUntil([&] { return router.current().location == "/login"; }, 5s));
}

TEST(AppStartTest, FirstFrameIsTheSplashAloneAndTheRouterStartsOnceItIsDrawn) {
  RecordingHost host;
  spawn(startApplication(&host));
  ASSERT_TRUE(testing::waitUntil([&] { return host.content != nullptr; }, 5s));
  // Never drawn while the window stays hidden: only the splash, no router.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(host.content->routerHost(), nullptr);
  ASSERT_NE(host.content->get_child(), nullptr);
  EXPECT_EQ(host.content->get_child()->get_name(), "splash_screen");

  host.showWindow();
  ASSERT_TRUE(testing::waitUntil([&] { return host.content->routerHost() != nullptr; }, 5s));
  EXPECT_EQ(host.content->get_child(), host.content->routerHost());
  auto& router = host.content->services().get<Router>();
  EXPECT_TRUE(testing::waitUntil(
      [&] {
        auto* screen = host.content->routerHost()->currentScreen();
        return router.current().location == "/login" && screen != nullptr &&
               screen->get_name() != "splash_screen";
      },
      5s));
}

}  // namespace
}  // namespace orvane
