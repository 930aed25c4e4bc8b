/*
 * Drives the built program from outside through shell commands, and reads its state from two logs
 * written by a probe loaded into it. Key presses go out through xdotool and take effect some time
 * later, so the methods that depend on a result poll the logs until it shows or time runs out. The
 * free functions prepare what surrounds the program: the service's data, the home folder, and the
 * session kept in the keyring.
 */
#include "e2e/bundle_driver.h"

#include <sstream>

#include "core/db/account_stores.h"

#include "support/temp_dir.h"
#include "support/test_loop.h"

namespace orvane::testing {

using namespace std::chrono_literals;

std::string orvaneWindow(pid_t pid) {
  std::string search =
      "xdotool search --onlyvisible --pid " + std::to_string(pid) + " --name '^Orvane$'";
  std::string windows;
  iterateUntil([&] { return !(windows = commandOutput(search)).empty(); }, 20s);
  // Keeps the first line when several windows match. If the wait ended with no window, the text is
  // empty and so is the result.
  return windows.substr(0, windows.find('\n'));
}

std::unique_ptr<ChildProcess> serveAgain(const LocalService& service,
                                         const std::filesystem::path& dir) {
  const std::string& address = service.baseUrl();
  // The port runs from after the last colon to the next slash: a base URL ending in ":8080/v1"
  // gives "8080". With no slash after it, the port runs to the end of the text.
  const std::size_t portAt = address.rfind(':') + 1;
  const std::string port = address.substr(portAt, address.find('/', portAt) - portAt);
  auto restarted = std::make_unique<ChildProcess>(
      std::vector<std::string>{ORVANE_BINARY_DIR "/service/orvane-service", "serve", "--db",
                               service.databasePath().string(), "--port", port},
      std::map<std::string, std::string>{}, dir);
  // The process exists before it can answer, so its output is watched for the word that says it is
  // listening.
  if (!iterateUntil(
          [&] { return restarted->standardOutput().find("listening") != std::string::npos; })) {
    return nullptr;
  }
  return restarted;
}

bool storeHoldsSaved(const std::filesystem::path& home, std::int64_t accountId, std::size_t count) {
  AppDatabase store(home / AccountStores::fileName(accountId));
  // The count must match exactly, so this also waits for removed articles to leave the store.
  return iterateUntil([&] {
    try {
      return runTask(store.localSavedArticles()).size() == count;
    } catch (const std::exception&) {
      return false;  // read between the program's writes
    }
  });
}

std::map<std::string, std::string> bundleEnvironment(const LocalService& service,
                                                     const std::filesystem::path& home) {
  std::filesystem::create_directories(home);
  return {{"ORVANE_API_BASE_URL", service.baseUrl()}, {"HOME", home.string()}};
}

std::vector<std::string> saveNewestArticles(LocalService& service, const std::string& accessToken,
                                            std::size_t count) {
  const nlohmann::json feed =
      service.call("GET", "/feed?limit=" + std::to_string(count), nullptr, accessToken).json();
  std::vector<std::string> rows;
  for (const auto& item : feed["items"]) {
    const std::string id = std::to_string(item["id"].get<std::int64_t>());
    if (service.call("POST", "/articles/" + id + "/save", nullptr, accessToken).status != 204) {
      throw std::runtime_error("articolo " + id + " non salvato");
    }
    rows.push_back("saved_" + id);
  }
  // Checked only after the loop, so the articles already saved stay saved on the service when this
  // throws.
  if (rows.size() != count) throw std::runtime_error("il feed ha meno articoli");
  return rows;
}

void removeSources(LocalService& service, const std::string& accessToken) {
  const nlohmann::json sources = service.call("GET", "/sources", nullptr, accessToken).json();
  for (const auto& source : sources["items"]) {
    const std::string path = "/sources/" + std::to_string(source["id"].get<std::int64_t>());
    if (service.call("DELETE", path, nullptr, accessToken).status != 204) {
      throw std::runtime_error("fonte non rimossa: " + path);
    }
  }
}

bool sessionStored() {
  return !commandOutput("secret-tool lookup key orvane.refresh_token").empty();
}

void clearStoredSession() {
  // The semicolon runs the second command even if the first one fails, for example when only one
  // of the keys is stored.
  commandOutput(
      "secret-tool clear key orvane.refresh_token; secret-tool clear key "
      "orvane.access_token");
}

BundleDriver::BundleDriver(const std::filesystem::path& dir,
                           std::map<std::string, std::string> environment)
    : focusLog_(dir / "focus.txt"), mappedLog_(dir / "mapped.txt") {
  // Set after the caller's values, so these three replace any entries of the same names.
  environment["GTK_MODULES"] = ORVANE_FOCUS_PROBE;
  environment["ORVANE_FOCUS_OUT"] = focusLog_.string();
  environment["ORVANE_MAPPED_OUT"] = mappedLog_.string();
  orvane_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{std::string(ORVANE_BUNDLE_DIR) + "/orvane"}, std::move(environment),
      dir);
  window_ = orvaneWindow(orvane_->pid());
  if (!window_.empty()) commandOutput("xdotool windowfocus --sync " + window_);
}

std::string BundleDriver::focused() const {
  std::string log = readFile(focusLog_);
  if (log.empty()) return {};
  // Drops the newline that ends the log, so that the search below finds the one before the last
  // name. With a single line there is none, and npos + 1 wraps to 0, which keeps the whole line.
  log.pop_back();
  return log.substr(log.rfind('\n') + 1);
}

bool BundleDriver::shows(const std::string& name) const {
  // "+name" when it was mapped, "-name" when unmapped; several widgets may share a name.
  std::istringstream lines(readFile(mappedLog_));
  // Counts how many widgets of this name are mapped now: "+a", "+a", "-a" leaves 1, so the name is
  // still on screen. Names must match in full after the sign.
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || line.compare(1, std::string::npos, name) != 0) continue;
    count += line[0] == '+' ? 1 : -1;
  }
  return count > 0;
}

void BundleDriver::key(const std::string& keys) const {
  commandOutput("xdotool key " + keys);
}

void BundleDriver::type(const std::string& text) const {
  commandOutput("xdotool type --delay 15 '" + text + "'");
}

std::string BundleDriver::tabTo(const std::function<bool(const std::string&)>& wanted) const {
  for (int presses = 0; presses < 40; ++presses) {
    const std::string before = focused();
    if (wanted(before)) return before;
    key("Tab");
    // Waits for the focus to move, so that one slow step is not answered with a second Tab. If it
    // does not move within 2 s, the loop tries again.
    iterateUntil([&] { return focused() != before; }, 2s);
  }
  return wanted(focused()) ? focused() : std::string();
}

bool BundleDriver::signIn(const std::string& email, const std::string& password) const {
  // Keys go to whatever has the focus, so each field must have it before its text is typed.
  if (!iterateUntil([&] { return focused() == "login_email"; }, 20s)) return false;
  type(email);
  key("Tab");
  if (!iterateUntil([&] { return focused() == "login_password"; })) return false;
  type(password);
  key("Return");
  return iterateUntil([&] { return shows("home_shell"); }, 20s);
}

}  // namespace orvane::testing
