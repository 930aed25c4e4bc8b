// The reader's body, in two figures (milliseconds, medians of the runs):
// - showing a 5,000-word article with 10 images: from setHtml (parsed on the body's
//   worker) to the first frame with the text on screen, the images still pending (their
//   server holds every request); the parse alone for comparison; and the resident
//   memory the first article adds. Goal < 30 ms.
// - a translation of the same article in 40 chunks coming one by one: each chunk's
//   piece replaced, from setHtmlPieces to its text in the buffer and to the frame
//   showing it (the chunk scrolled on screen first, as for a reader following it).
//   Goal < 16 ms per chunk.
#include <gtkmm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/ui/article_image.h"
#include "core/ui/image_loader.h"
#include "features/article/article_body.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChunks = 40;

// The article as 40 chunks of 125 words, each opening with its own "Brano N." (or
// "Passage N." in `language` "en"); a heading every 8 chunks, an image every 4.
std::vector<std::string> chunks(const testing::HttpTestServer& server,
                                const std::string& language) {
  static const char* italian[] = {"governo", "la",      "città", "riforma", "di",   "nuovo",
                                  "scuola",  "mercato", "e",     "lavoro",  "oggi", "secondo"};
  static const char* english[] = {"government", "the",    "city", "reform", "of",    "new",
                                  "school",     "market", "and",  "work",   "today", "second"};
  const char** words = language == "en" ? english : italian;
  const std::string opening = language == "en" ? "Passage " : "Brano ";
  std::vector<std::string> out;
  int word = 0;
  for (int chunk = 0; chunk < kChunks; ++chunk) {
    std::string html;
    if (chunk % 8 == 0) html += "<h2>" + opening + "— " + std::to_string(chunk / 8 + 1) + "</h2>";
    if (chunk % 4 == 2)
      html += "<figure><img src=\"" + server.url("/image/" + std::to_string(chunk)) +
              "\"><figcaption>" + words[chunk % 12] + "</figcaption></figure>";
    html += "<p>" + opening + std::to_string(chunk) + ". ";
    for (int i = 0; i < 125; ++i, ++word) {
      const char* text = words[word % 12];
      if (i % 25 == 3)
        html += std::string("<a href=\"https://esempio.it/") + text + "\">" + text + "</a> ";
      else if (i % 17 == 5)
        html += std::string("<b>") + text + "</b> ";
      else
        html += std::string(text) + " ";
      if (i == 62) html += "</p><p>";
    }
    html += "</p>";
    out.push_back(std::move(html));
  }
  return out;
}

double millis(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double worst(const std::vector<double>& values) {
  return *std::max_element(values.begin(), values.end());
}

// The main loop's time blocked waiting for something to do, so that its working time
// is the elapsed time less this: a frame's own cost without the wait for the frame clock.
Clock::duration waiting{};

gint timedPoll(GPollFD* descriptors, guint count, gint timeout) {
  const auto start = Clock::now();
  const gint ready = g_poll(descriptors, count, timeout);
  waiting += Clock::now() - start;
  return ready;
}

struct Stopwatch {
  Clock::time_point start = Clock::now();
  Clock::duration waitedBefore = waiting;
  double elapsed() const { return millis(Clock::now() - start); }
  double working() const { return millis(Clock::now() - start - (waiting - waitedBefore)); }
};

long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE) / 1024;
}

// A window with the body in a scrolled column, shown, and a flag its frames raise.
struct Reader {
  explicit Reader(ImageLoader& loader) : body(loader) {
    window.set_default_size(760, 900);
    scroller.add(body);
    window.add(scroller);
    window.show_all();
    body.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          drawn = true;
          return false;
        },
        true);
    body.get_buffer()->signal_changed().connect([this] { changed = true; });
  }
  bool nextFrame() {
    drawn = false;
    return testing::iterateUntil([&] { return drawn; });
  }

  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  ArticleBody body;
  bool drawn = false;
  bool changed = false;
};

bool imagesPending(const ArticleBody& body) {
  return body.images().size() == 10 &&
         std::all_of(body.images().begin(), body.images().end(),
                     [](auto* image) { return image->state() == ImageCanvas::State::loading; });
}

bool firstRender(const testing::HttpTestServer& server, ImageLoader& loader, int runs) {
  std::string html;
  for (const auto& chunk : chunks(server, "it")) html += chunk;
  std::vector<double> parse, filled, total, work;
  long memory = 0;
  {
    // What the first window of the process costs once is not the article's.
    Reader warm(loader);
    warm.body.setHtml("<p>prova</p>");
    if (!testing::iterateUntil([&] { return warm.changed && warm.drawn; })) return false;
  }
  for (int i = 0; i < runs; ++i) {
    const auto parseStart = Clock::now();
    const HtmlDocument document = parseHtmlFragment(html);
    parse.push_back(millis(Clock::now() - parseStart));

    const long before = residentKiB();
    Reader reader(loader);
    if (!testing::iterateUntil([&] { return reader.body.get_mapped(); }) || !reader.nextFrame())
      return false;
    reader.changed = false;
    const Stopwatch watch;
    reader.body.setHtml(html);
    if (!testing::iterateUntil([&] { return reader.changed; })) return false;
    filled.push_back(watch.elapsed());
    if (!reader.nextFrame()) return false;
    total.push_back(watch.elapsed());
    work.push_back(watch.working());
    if (i == 0) memory = residentKiB() - before;
    // The rest of the text comes in slices after the first frame.
    if (!testing::iterateUntil([&] { return reader.body.complete(); }) ||
        !imagesPending(reader.body))
      return false;
  }
  std::printf(
      "Reader body, 5,000 words and 10 pending images, medians of %d runs (ms): setHtml to "
      "first frame %.1f (goal < 30), to the text in the body %.1f, the parse alone (on the "
      "worker) %.1f, the main loop's work %.1f; resident memory of the first article +%.1f MiB\n",
      runs, median(total), median(filled), median(parse), median(work),
      static_cast<double>(memory) / 1024);
  return true;
}

bool translation(const testing::HttpTestServer& server, ImageLoader& loader, int runs) {
  std::vector<std::string> original = chunks(server, "it");
  const std::vector<std::string> translated = chunks(server, "en");
  std::vector<double> update, frame, work;
  for (int run = 0; run < runs; ++run) {
    Reader reader(loader);
    reader.body.setHtmlPieces(original);
    if (!testing::iterateUntil([&] { return reader.body.images().size() == 10; }) ||
        !reader.nextFrame())
      return false;
    std::vector<std::string> pieces = original;
    for (int chunk = 0; chunk < kChunks; ++chunk) {
      // The chunk on screen, as for a reader following the translation.
      auto buffer = reader.body.get_buffer();
      Gtk::TextIter found, foundEnd;
      const std::string opening = "Brano " + std::to_string(chunk) + ".";
      if (!buffer->begin().forward_search(opening, Gtk::TEXT_SEARCH_TEXT_ONLY, found, foundEnd))
        return false;
      reader.body.scroll_to(found, 0.0, 0.0, 0.3);
      if (!reader.nextFrame()) return false;

      pieces[chunk] = translated[chunk];
      reader.changed = false;
      reader.drawn = false;
      const Stopwatch watch;
      reader.body.setHtmlPieces(pieces);
      if (!testing::iterateUntil([&] { return reader.changed; })) return false;
      update.push_back(watch.elapsed());
      if (!testing::iterateUntil([&] { return reader.drawn; })) return false;
      frame.push_back(watch.elapsed());
      work.push_back(watch.working());
    }
    if (!imagesPending(reader.body)) return false;
  }
  std::printf(
      "Reader body, a translation in %d chunks shown one by one, %d runs (ms per chunk): the "
      "main loop's work up to the frame showing it median %.2f, worst %.2f (goal < 16); to "
      "the text in the body median %.2f, worst %.2f; to the frame median %.1f, worst %.1f\n",
      kChunks, runs, median(work), worst(work), median(update), worst(update), median(frame),
      worst(frame));
  return true;
}

int run(int runs) {
  testing::HttpTestServer server;
  for (int chunk = 0; chunk < kChunks; ++chunk)
    server.on("/image/" + std::to_string(chunk),
              [&server](SoupServerMessage* message, const auto&) { server.hold(message); });
  ImageLoader loader;
  g_main_context_set_poll_func(nullptr, &timedPoll);
  if (!firstRender(server, loader, runs)) return 1;
  if (!translation(server, loader, std::max(1, runs / 5))) return 1;
  return 0;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "reader_body_bench: no display\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  return orvane::run(runs);
}
