// The program as a packager installs it: `cmake --install` of this build into a
// temporary prefix, checked file by file and then started from there.
#include <glib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::chrono_literals;

// Runs the build's install step into a fresh prefix for each test, then judges the result with
// outside tools as well as by reading files. Command line checks go through one helper that
// returns the exit status and the output together, so a failure can print what the tool said.
// Paths are looked up either in the prefix or in the bundle that the installed link leads to. The
// last test starts the installed program and asks the X server about its window, which takes
// repeated queries until the window and its icon appear.
constexpr const char* kAppId = "it.orvane.orvane";

// A status of -1 stands for a program not found on PATH or one still running when the wait ended.
struct RunResult {
  int status;
  std::string output;
};

// Runs a program found on PATH to its end.
RunResult run(std::vector<std::string> arguments, const std::filesystem::path& outputDir) {
  g_autofree gchar* program = g_find_program_in_path(arguments[0].c_str());
  if (program == nullptr) return {-1, arguments[0] + " non trovato"};
  // The child is started by the full path found above.
  arguments[0] = program;
  ChildProcess process(std::move(arguments), {}, outputDir);
  int status = process.waitForExit(60s).value_or(-1);
  // Standard error follows all of standard output, so the text does not show the order in which
  // the two were written.
  return {status, process.standardOutput() + process.standardError()};
}

// Cuts white space at the end only, such as the newline that closes a version file.
std::string trimmed(std::string text) {
  while (!text.empty() && g_ascii_isspace(text.back())) text.pop_back();
  return text;
}

// Width and height from a PNG's header chunk.
std::pair<uint32_t, uint32_t> pngSize(const std::filesystem::path& file) {
  // These 24 bytes hold the 8-byte signature, the chunk's length and type (4 each), then width at
  // 16 and height at 20.
  std::string header = readFile(file).substr(0, 24);
  // A short file or another first chunk gives {0, 0}, which matches none of the expected sizes.
  if (header.size() < 24 || header.compare(12, 4, "IHDR") != 0) return {0, 0};
  auto bigEndian = [&](size_t at) {
    uint32_t value = 0;
    // The cast keeps bytes from 0x80 up positive: 00 00 00 80 must give 128, and a sign-extended
    // char would set all the higher bits. 00 00 01 00 gives 256.
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(header[i]);
    return value;
  };
  return {bigEndian(16), bigEndian(20)};
}

// The sizes of the icons a window offers the window manager ("_NET_WM_ICON": width,
// height and the pixels of each icon in turn).
std::vector<std::string> windowIconSizes(const std::string& window) {
  std::string text = commandOutput("xprop -notype -id " + window + " 32c _NET_WM_ICON");
  size_t equals = text.find('=');
  // Without the property xprop prints no equals sign, and the empty list lets the caller ask
  // again.
  if (equals == std::string::npos) return {};
  std::vector<unsigned long> values;
  std::istringstream numbers(text.substr(equals + 1));
  for (std::string number; std::getline(numbers, number, ',');) {
    values.push_back(std::stoul(number));
  }
  std::vector<std::string> sizes;
  // Each icon takes two numbers plus one per pixel. After a 48x48 icon at 0 the next begins at 2 +
  // 48 * 48 = 2306.
  for (size_t at = 0; at + 1 < values.size(); at += 2 + values[at] * values[at + 1]) {
    sizes.push_back(std::to_string(values[at]) + "x" + std::to_string(values[at + 1]));
  }
  return sizes;
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunResult install =
        run({"cmake", "--install", ORVANE_BINARY_DIR, "--prefix", prefix_.path()}, logs_.path());
    // A fatal failure here keeps the test's body from running against a half-filled prefix.
    ASSERT_EQ(install.status, 0) << install.output;
  }

  std::filesystem::path installed(const std::string& relative) const { return prefix_ / relative; }

  // The bundle, wherever bin/orvane leads.
  std::filesystem::path bundle() const {
    // Resolves the link and throws if it leads nowhere.
    return std::filesystem::canonical(installed("bin/orvane")).parent_path();
  }

  TempDir prefix_;
  // Kept apart from the prefix, so that tool output never mixes with the installed files.
  TempDir logs_;
};

TEST_F(InstallTest, BinOrvaneLeadsToTheBundleWhoseRunPathsStayInsideIt) {
  ASSERT_TRUE(std::filesystem::is_symlink(installed("bin/orvane")));
  std::filesystem::path bundle = this->bundle();
  EXPECT_EQ(bundle.filename(), "orvane");
  for (const char* file : {"data/version", "data/app_assets/assets/icon/icon_rounded.png"}) {
    EXPECT_TRUE(std::filesystem::exists(bundle / file)) << file;
  }
  struct Case {
    std::string binary;
    std::string runPath;
  };
  // The program finds its libraries in lib beside it, and the libraries find each other in their
  // own folder. The closing bracket in each value rules out a further directory at the end.
  const std::vector<Case> cases = {
      {"orvane", "[$ORIGIN/lib]"},
      {"lib/libapp.so", "[$ORIGIN]"},
      {"lib/libengine.so", "[$ORIGIN]"},
      {"lib/libsecure_storage_plugin.so", "[$ORIGIN]"},
      {"lib/liburl_launcher_plugin.so", "[$ORIGIN]"},
  };
  for (const auto& [binary, runPath] : cases) {
    RunResult dynamic = run({"readelf", "--dynamic", bundle / binary}, logs_.path());
    ASSERT_EQ(dynamic.status, 0) << binary << ": " << dynamic.output;
    EXPECT_THAT(dynamic.output, HasSubstr("Library runpath: " + runPath)) << binary;
    // The older rpath entry is searched before LD_LIBRARY_PATH and runpath after it, so the two
    // are not interchangeable.
    EXPECT_THAT(dynamic.output, Not(HasSubstr("Library rpath"))) << binary;
  }
}

TEST_F(InstallTest, DesktopEntryAndMetainfoValidate) {
  std::string desktop = installed("share/applications/" + std::string(kAppId) + ".desktop");
  std::string metainfo = installed("share/metainfo/" + std::string(kAppId) + ".metainfo.xml");
  RunResult entry = run({"desktop-file-validate", desktop}, logs_.path());
  EXPECT_EQ(entry.status, 0) << entry.output;
  // The validator can print warnings and still exit with 0, so the output has to be empty too.
  EXPECT_EQ(entry.output, "");
  RunResult appstream = run({"appstreamcli", "validate", "--no-net", metainfo}, logs_.path());
  EXPECT_EQ(appstream.status, 0) << appstream.output;

  // The newest release listed is the version the program reports.
  std::string version = trimmed(readFile(bundle() / "data/version"));
  std::string listing = readFile(metainfo);
  // The space after the name keeps the enclosing "<releases>" from matching. Only the first entry
  // is read, up to its closing bracket, so the newest release must stay at the top.
  size_t release = listing.find("<release ");
  ASSERT_NE(release, std::string::npos);
  EXPECT_THAT(listing.substr(release, listing.find('>', release) - release),
              HasSubstr("version=\"" + version + "\""));
}

TEST_F(InstallTest, IconsInTheHicolorThemeAreNamedAfterTheApplicationId) {
  std::string apps = "share/icons/hicolor/";
  EXPECT_TRUE(std::filesystem::exists(installed(apps + "scalable/apps/" + kAppId + ".svg")));
  for (uint32_t size : {48u, 128u, 256u}) {
    std::string folder = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_EQ(pngSize(installed(apps + folder + "/apps/" + kAppId + ".png")),
              std::make_pair(size, size))
        << folder;
  }
}

TEST_F(InstallTest, InstalledProgramOpensItsWindowWithTheThemeIcon) {
  // The installed icons first; the toolkit's own theme and data from the system.
  const char* system = g_getenv("XDG_DATA_DIRS");
  // The prefix goes first so that its icons win over a copy installed on the system. An unset or
  // empty variable falls back to /usr/share, since an empty entry would leave the toolkit without
  // its data.
  std::string dataDirs = installed("share").string() + ":" +
                         (system != nullptr && *system != '\0' ? system : "/usr/share");
  TempDir work;
  ChildProcess orvane(
      {installed("bin/orvane").string()},
      {{"XDG_DATA_DIRS", dataDirs}, {"ORVANE_API_BASE_URL", "http://127.0.0.1:9/api/v1"}},
      work.path());
  std::string search = "xdotool search --all --onlyvisible --pid " + std::to_string(orvane.pid()) +
                       " --name '^Orvane$'";
  std::string windows;
  // The assignment inside the condition keeps the last answer, from which the window's id is taken
  // below.
  ASSERT_TRUE(iterateUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s))
      << orvane.standardError();
  std::string window = windows.substr(0, windows.find('\n'));

  // The bundle's own icon is one 256 × 256 picture; the theme has the smaller sizes too. The
  // icon follows the window's first frame.
  std::vector<std::string> sizes;
  EXPECT_TRUE(iterateUntil([&] { return !(sizes = windowIconSizes(window)).empty(); }, 20s));
  EXPECT_THAT(sizes, Contains("48x48"));
  EXPECT_THAT(sizes, Contains("128x128"));
  // The desktop entry is matched to the window by its class.
  std::string entry = readFile(installed("share/applications/" + std::string(kAppId) + ".desktop"));
  // The newline makes the class match to its end, as the quotes do for the window's own class
  // below.
  EXPECT_THAT(entry, HasSubstr("StartupWMClass=" + std::string(kAppId) + "\n"));
  EXPECT_THAT(commandOutput("xprop -id " + window + " WM_CLASS"),
              HasSubstr("\"" + std::string(kAppId) + "\""));
}

}  // namespace
}  // namespace orvane::testing
