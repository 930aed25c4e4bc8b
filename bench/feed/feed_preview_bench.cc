// Previews a large RSS document through the local news service and prints what it measured as
// "key value" lines:
// - the time of one preview (the request to POST /sources/preview until its answer), over
//   several rounds one after the other;
// - the wall time of a number of previews sent at once, and the service's resident memory
//   before them and at its peak while they ran (VmHWM, reset before them).
// The document is served on 127.0.0.1 by the tests' feed server; its items carry an HTML
// description and a full text, as news sites send them.
//
// Usage: feed_preview_bench [--items N] [--rounds N] [--concurrent N]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "support/feed_server.h"
#include "support/local_service.h"

namespace orvane::testing {
namespace {

std::string largeFeed(int items) {
  const std::string paragraph =
      "Il consiglio comunale ha approvato il bilancio dopo una lunga discussione sulle opere "
      "pubbliche, sulle scuole e sui trasporti della città. ";
  std::string description;
  while (description.size() < 600) description += paragraph;
  std::string content;
  while (content.size() < 1500) content += "<p>" + paragraph + "<em>Dettagli</em>.</p>";
  std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><channel><title>Grande feed</title>"
      "<link>https://grande.example/</link>";
  for (int i = items; i > 0; --i) {
    std::string n = std::to_string(i);
    document += "<item><title>Notizia numero " + n + "</title><link>https://grande.example/" + n +
                "</link><guid>grande-" + n + "</guid><pubDate>Tue, 09 Jun 2026 08:00:00 +0200" +
                "</pubDate><dc:creator>Redazione</dc:creator><description>&lt;p&gt;" + description +
                "&lt;/p&gt;</description><content:encoded><![CDATA[" + content +
                "]]></content:encoded></item>";
  }
  return document + "</channel></rss>";
}

// A memory figure of /proc/PID/status ("VmRSS", "VmHWM"), in MiB.
double mebibytesOf(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  }
  return 0;
}

class Stopwatch {
 public:
  double milliseconds() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

bool previewed(LocalService& service, const std::string& token, const std::string& url) {
  HttpReply reply = service.call("POST", "/sources/preview", {{"url", url}}, token);
  if (reply.status == 200) return true;
  std::cerr << "preview failed: " << reply.status << " " << reply.printable() << "\n";
  return false;
}

int run(int items, int rounds, int concurrent) {
  FeedServer feeds;
  FeedServer::Document document;
  document.body = largeFeed(items);
  feeds.serve("/feed.xml", document);
  LocalService service;
  std::string token = service.signInDemo()["access_token"];
  const std::string url = feeds.url("/feed.xml");
  std::cout << "items " << items << "\ndocument_mb " << document.body.size() / 1e6 << "\n";

  std::vector<double> times;
  for (int round = 0; round < rounds; ++round) {
    Stopwatch watch;
    if (!previewed(service, token, url)) return 1;
    times.push_back(watch.milliseconds());
  }
  std::sort(times.begin(), times.end());
  std::cout << "preview_ms_median " << times[times.size() / 2] << "\npreview_ms_max "
            << times.back() << "\n";

  // Signing in hashes the password in 64 MiB, which would be the peak otherwise.
  if (!(std::ofstream("/proc/" + std::to_string(service.pid()) + "/clear_refs") << "5")) {
    std::cerr << "cannot reset the service's peak memory\n";
    return 1;
  }
  std::cout << "service_rss_before_mib " << mebibytesOf(service.pid(), "VmRSS") << "\n";
  std::vector<std::thread> previews;
  std::vector<char> succeeded(static_cast<std::size_t>(concurrent), 0);
  Stopwatch together;
  for (int i = 0; i < concurrent; ++i) {
    previews.emplace_back([&, i] { succeeded[i] = previewed(service, token, url); });
  }
  for (std::thread& preview : previews) preview.join();
  std::cout << "concurrent " << concurrent << "\nconcurrent_wall_ms " << together.milliseconds()
            << "\nservice_rss_after_mib " << mebibytesOf(service.pid(), "VmRSS")
            << "\nservice_peak_mib " << mebibytesOf(service.pid(), "VmHWM") << "\n";
  return std::all_of(succeeded.begin(), succeeded.end(), [](char ok) { return ok != 0; }) ? 0 : 1;
}

}  // namespace
}  // namespace orvane::testing

int main(int argc, char** argv) {
  int items = 1000;
  int rounds = 15;
  int concurrent = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (option == "--items") {
      items = value;
    } else if (option == "--rounds") {
      rounds = value;
    } else if (option == "--concurrent") {
      concurrent = value;
    } else {
      std::cerr << "unknown option " << option << "\n";
      return 2;
    }
  }
  if (items < 1 || rounds < 1 || concurrent < 1) return 2;
  return orvane::testing::run(items, rounds, concurrent);
}
