// The sources screen against a service that lists a very large number of sources, in
// figures (milliseconds, medians of the runs unless said otherwise):
// - the answer's decoding with the list cut to what the screen keeps, and the reading of
//   what is kept, run here on the main thread for comparison (the program does both off
//   it, on the HTTP client's worker);
// - from the screen's creation (which starts the load) to the end of the first frame that
//   paints its cards;
// - the longest stretch the main loop spent without coming back to a 1 ms timer from the
//   creation to that frame (worst of the runs): what a click waits for at most. Goal < 100;
// - the cards built, and resident memory before the first run and after the last one
//   (freed memory handed back first, so that the figures are what is in use).
// The service is a canned answer on a thread of its own, so its sending is not counted.
//
// Usage: sources_list_bench [--sources N] [--runs N]
#include <gtkmm.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/api/body_decode.h"
#include "core/models/json_read.h"
#include "core/models/source.h"
#include "core/service_container.h"
#include "features/sources/sources_repository.h"
#include "features/sources/sources_screen.h"
#include "support/feed_server.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double residentMiB() {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

std::string sourcesBody(int count) {
  nlohmann::json items = nlohmann::json::array();
  for (int id = 1; id <= count; ++id) {
    items.push_back({{"id", id},
                     {"type", "rss"},
                     {"url", "https://fonte" + std::to_string(id) + ".example/rss"},
                     {"title", "Fonte numero " + std::to_string(id)},
                     {"site_url", "https://fonte" + std::to_string(id) + ".example"},
                     {"icon_url", nullptr},
                     {"custom_title", nullptr},
                     {"category", "Categoria " + std::to_string(id % 40)},
                     {"tags", {"tag" + std::to_string(id % 30)}}});
  }
  return nlohmann::json{{"items", items}}.dump();
}

// The longest wait between two calls of a 1 ms timer while it runs.
class LoopWatch {
 public:
  LoopWatch() : last_(Clock::now()) { id_ = g_timeout_add(1, &LoopWatch::onTick, this); }
  ~LoopWatch() { g_source_remove(id_); }
  double longest() const { return longest_; }

 private:
  static gboolean onTick(gpointer data) {
    auto* self = static_cast<LoopWatch*>(data);
    self->longest_ = std::max(self->longest_, since(self->last_));
    self->last_ = Clock::now();
    return G_SOURCE_CONTINUE;
  }
  Clock::time_point last_;
  double longest_ = 0;
  guint id_ = 0;
};

struct Run {
  double firstFrame = 0;
  double longestGap = 0;
  std::size_t cards = 0;
};

bool showScreen(Run& run) {
  ServiceContainer services;
  Gtk::Window window;
  window.set_default_size(900, 700);
  bool painted = false;
  Gtk::ListBox* cards = nullptr;
  const Clock::time_point start = Clock::now();
  LoopWatch watch;
  auto screen = std::make_unique<SourcesScreen>(services);
  window.add(*screen);
  window.show_all();
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  struct Paint {
    Gtk::Window* window;
    Gtk::ListBox** cards;
    bool* painted;
  } paint{&window, &cards, &painted};
  gulong handler = g_signal_connect_after(
      clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
        auto* p = static_cast<Paint*>(data);
        auto* list = dynamic_cast<Gtk::ListBox*>(testing::findByKey(*p->window, "sources_cards"));
        if (list != nullptr && list->get_mapped() && !list->get_children().empty()) {
          *p->cards = list;
          *p->painted = true;
        }
      }),
      &paint);
  const bool shown = testing::iterateUntil([&] { return painted; }, std::chrono::seconds(120));
  run.firstFrame = since(start);
  run.longestGap = watch.longest();
  g_signal_handler_disconnect(clock, handler);
  if (!shown) return false;
  run.cards = cards->get_children().size();
  window.remove();
  return true;
}

int benchmark(int sources, int runs) {
  const std::string body = sourcesBody(sources);
  testing::FeedServer server;
  testing::FeedServer::Document answer;
  answer.contentType = "application/json";
  answer.body = body;
  server.serve("/api/v1/sources", answer);
  setenv("ORVANE_API_BASE_URL", server.url("/api/v1").c_str(), 1);

  const double residentBefore = residentMiB();
  std::vector<double> decode, read, firstFrame;
  double longestGap = 0;
  std::size_t cards = 0;
  for (int i = 0; i < runs; ++i) {
    Clock::time_point start = Clock::now();
    DecodedBody decoded =
        decodeBody(body, "application/json", SourcesRepository::kMaxListedSources);
    decode.push_back(since(start));
    start = Clock::now();
    const std::vector<Source> kept = readItemList<Source>(decoded.data, "items");
    read.push_back(since(start));
    if (kept.size() != std::min<std::size_t>(sources, SourcesRepository::kMaxListedSources))
      return 1;

    Run run;
    if (!showScreen(run)) return 1;
    firstFrame.push_back(run.firstFrame);
    longestGap = std::max(longestGap, run.longestGap);
    cards = run.cards;
  }
  std::printf("sources %d\nruns %d\nbody_mib %.1f\n", sources, runs,
              static_cast<double>(body.size()) / (1024.0 * 1024.0));
  std::printf("decode_ms %.1f\nread_ms %.2f\nfirst_frame_ms %.1f\nlongest_gap_ms %.1f\n",
              median(decode), median(read), median(firstFrame), longestGap);
  std::printf("cards_built %zu\nrss_before_mib %.1f\nrss_after_mib %.1f\n", cards, residentBefore,
              residentMiB());
  return 0;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  int sources = 100000;
  int runs = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--sources") == 0) sources = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "sources_list_bench: no display\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  return orvane::benchmark(sources, runs);
}
