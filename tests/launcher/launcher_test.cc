// The launcher, started as a real process under the test X server, with the probe
// application in place of the real one (see tests/launcher_probe).
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// Starts the launcher from a private copy of the probe bundle and judges it by the report the
// probe writes, one fact per line, to a file named in the environment. Environment variables also
// tell the probe how long to stay and what else to try. Most tests wait for the process to exit
// and then read the report; those that watch a live process poll the report while it runs. Tests
// with several starts give each its own report file, so that their lines cannot mix.
const std::filesystem::path kProbeBundle = ORVANE_TEST_BUNDLE_DIR;

// A copy of the probe bundle in a temporary folder, and its probe report.
class LauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied for each test, so that one may delete files from the bundle without harming the
    // others.
    std::filesystem::copy(kProbeBundle, dir_ / "bundle", std::filesystem::copy_options::recursive);
  }

  std::unique_ptr<ChildProcess> start(std::vector<std::string> arguments,
                                      std::map<std::string, std::string> environment = {},
                                      std::string report = "probe.txt") {
    arguments.insert(arguments.begin(), (dir_ / "bundle" / "orvane").string());
    // emplace leaves an existing key alone, so a caller's own value, such as a quit delay of 4000,
    // wins over these defaults.
    environment.emplace("ORVANE_PROBE_OUT", (dir_ / report).string());
    environment.emplace("ORVANE_PROBE_QUIT_MS", "100");
    return std::make_unique<ChildProcess>(std::move(arguments), std::move(environment),
                                          dir_.path());
  }

  std::vector<std::string> report(const std::string& name = "probe.txt") const {
    std::vector<std::string> lines;
    std::string text = readFile(dir_ / name);
    // Takes only lines already closed by a newline. A line the probe is still writing is left out
    // until a later read.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  bool reported(const std::string& line, const std::string& name = "probe.txt") const {
    auto lines = report(name);
    // Compares whole lines, so "mapped" is not found inside a longer line.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  // A data folder for XDG_DATA_DIRS with the system's MIME database (which image loading
  // needs) and the hicolor theme's index, but no icons: no copy of the program's icon
  // installed on this machine is found.
  std::filesystem::path dataDirWithoutIcons(const std::string& name) const {
    std::filesystem::path dir = dir_ / name;
    // Made first, because the link to index.theme is placed inside this folder.
    std::filesystem::create_directories(dir / "icons" / "hicolor");
    for (const char* shared : {"mime", "icons/hicolor/index.theme"}) {
      // The first system folder that has the file is used. If none has it, no link is made.
      for (const gchar* const* system = g_get_system_data_dirs(); *system != nullptr; ++system) {
        std::filesystem::path path = std::filesystem::path(*system) / shared;
        if (std::filesystem::exists(path)) {
          std::filesystem::create_symlink(path, dir / shared);
          break;
        }
      }
    }
    return dir;
  }

  TempDir dir_;
};

TEST_F(LauncherTest, HandsOverExactlyTheArgumentsAfterTheProgramName) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, {"arguments 0"}},
      {{"a", "b"}, {"arguments 2", "argument a", "argument b"}},
      {{"--gapplication-service", "x y"},
       {"arguments 2", "argument --gapplication-service", "argument x y"}},
  };
  // Each case reports to its own file, args0.txt and so on, so lines from an earlier case cannot
  // satisfy a later one.
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string name = "args" + std::to_string(i) + ".txt";
    auto process = start(cases[i].arguments, {}, name);
    // A process still running after 20 seconds gives no value, which does not equal 0 and so fails
    // as well.
    ASSERT_EQ(process->waitForExit(20s), 0) << process->standardError();
    auto lines = report(name);
    // Guards the iterator range below, which would otherwise run past the end of a short report.
    ASSERT_GE(lines.size(), cases[i].expected.size());
    // Only the beginning is compared, as the report goes on with other facts. The count in its
    // first line still catches an argument too many.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + cases[i].expected.size()),
              cases[i].expected);
  }
}

TEST_F(LauncherTest, RegistersBothPluginsBeforeTheApplicationStarts) {
  auto process = start({});
  ASSERT_EQ(process->waitForExit(20s), 0);
  EXPECT_TRUE(reported("plugins 1 1"));
}

TEST_F(LauncherTest, ShowsTheWindowOnlyAfterTheFirstFrame) {
  // The delay leaves time in which a window shown too early would be noticed.
  auto process = start({}, {{"ORVANE_PROBE_DELAY_MS", "700"}});
  ASSERT_EQ(process->waitForExit(20s), 0);
  auto lines = report();
  // The line's position, or the number of lines when it is missing.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  EXPECT_TRUE(reported("visible_before_content 0"));
  // Must hold before the comparison: a missing "mapped" would get the highest position and let the
  // order below pass.
  ASSERT_TRUE(reported("mapped"));
  EXPECT_LT(at("content"), at("mapped"));
}

TEST_F(LauncherTest, TwoStartsGiveTwoWindows) {
  // Replaces the default of 100 ms, so that both windows are still open while they are searched
  // for.
  std::map<std::string, std::string> lingering = {{"ORVANE_PROBE_QUIT_MS", "4000"}};
  auto first = start({}, lingering, "first.txt");
  auto second = start({}, lingering, "second.txt");
  ASSERT_TRUE(iterateUntil(
      [&] { return reported("mapped", "first.txt") && reported("mapped", "second.txt"); }, 20s));
  // A search gives nothing when another test's window goes away during it: ask again.
  for (pid_t pid : {first->pid(), second->pid()}) {
    // Filtering by process id ties each window to its own start, since both have the same title.
    std::string search =
        "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '^Orvane$'";
    EXPECT_TRUE(iterateUntil([&] { return !commandOutput(search).empty(); }, 3s)) << pid;
  }
  EXPECT_EQ(first->waitForExit(20s), 0);
  EXPECT_EQ(second->waitForExit(20s), 0);
}

TEST_F(LauncherTest, TakesTheWindowIconFromTheIconThemeElseFromTheBundle) {
  // Only the 48x48 icon is added to the first folder; the second stays without any. Both keep the
  // theme index, so the icon file is what differs between the cases.
  std::filesystem::path themeIcons =
      dataDirWithoutIcons("installed") / "icons" / "hicolor" / "48x48" / "apps";
  std::filesystem::create_directories(themeIcons);
  std::filesystem::copy_file(std::filesystem::path(ORVANE_BINARY_DIR) /
                                 "data/icons/hicolor/48x48/apps/it.orvane.orvane.png",
                             themeIcons / "it.orvane.orvane.png");
  dataDirWithoutIcons("not-installed");
  struct Case {
    std::string dataDir;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"installed", "window_icon name it.orvane.orvane"},
      {"not-installed", "window_icon file 256x256"},
  };
  for (const auto& [dataDir, expected] : cases) {
    std::string name = dataDir + ".txt";
    // Replaces the whole search path, so that the system's own icon folders are out of reach.
    auto process = start({}, {{"XDG_DATA_DIRS", (dir_ / dataDir).string()}}, name);
    ASSERT_EQ(process->waitForExit(20s), 0) << process->standardError();
    EXPECT_TRUE(reported(expected, name)) << readFile(dir_ / name);
  }
}

TEST_F(LauncherTest, MissingIconLeavesOnlyTheDebugMessage) {
  std::filesystem::path icon =
      dir_ / "bundle" / "data" / "app_assets" / "assets" / "icon" / "icon_rounded.png";
  // Removed from the copy; the built bundle keeps its icon.
  std::filesystem::remove(icon);
  std::map<std::string, std::string> noThemeIcon = {
      {"XDG_DATA_DIRS", dataDirWithoutIcons("no-icons").string()}};

  auto quiet = start({}, noThemeIcon, "quiet.txt");
  ASSERT_EQ(quiet->waitForExit(20s), 0);
  EXPECT_TRUE(reported("mapped", "quiet.txt"));
  EXPECT_TRUE(reported("window_icon none", "quiet.txt"));
  // With neither icon the window still opens, and the program must print nothing at all.
  EXPECT_EQ(quiet->standardOutput() + quiet->standardError(), "");

  // Turns on debug output for the "orvane" log domain only. The first start took its own copy of
  // the map, so it ran without this.
  noThemeIcon.emplace("G_MESSAGES_DEBUG", "orvane");
  auto verbose = start({}, noThemeIcon, "verbose.txt");
  ASSERT_EQ(verbose->waitForExit(20s), 0);
  // GLib writes debug messages to standard output.
  EXPECT_THAT(verbose->standardOutput(),
              HasSubstr("Impossibile caricare l'icona della finestra " + icon.string() + ": "));
  EXPECT_THAT(verbose->standardError(), Not(HasSubstr("WARNING")));
  EXPECT_THAT(verbose->standardError(), Not(HasSubstr("CRITICAL")));
}

TEST_F(LauncherTest, SecureStoragePluginStoresReadsAndDeletesAString) {
  auto process = start({}, {{"ORVANE_PROBE_KEYRING", "1"}, {"ORVANE_PROBE_QUIT_MS", "3000"}});
  // Also ends when the process is gone, as waiting 0 ms only asks whether it has exited. The
  // reread is the last of the four steps, so once it is reported the others are in the file too.
  ASSERT_TRUE(iterateUntil(
      [&] { return reported("keyring reread <none>") || process->waitForExit(0ms).has_value(); },
      20s));
  EXPECT_TRUE(reported("keyring write ok"));
  EXPECT_TRUE(reported("keyring read valore di prova"));
  EXPECT_TRUE(reported("keyring remove ok"));
  // Nothing may come back after the removal, which shows that the delete reached the keyring.
  EXPECT_TRUE(reported("keyring reread <none>"));
}

}  // namespace
}  // namespace orvane::testing
