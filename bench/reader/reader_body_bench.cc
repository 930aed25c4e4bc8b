// The reader's body, in two figures (milliseconds, medians of the runs):
// - showing a 5,000-word article with 10 images: from setHtml (parsed on the body's
//   worker) to the first frame with the text on screen, the images still pending (their
//   server holds every request); the parse alone for comparison; and the resident
//   memory the first article adds. Goal < 30 ms.
// - a translation of the same article in 40 chunks coming one by one: each chunk's
//   piece replaced, from setHtmlPieces to its text in the buffer and to the frame
//   showing it (the chunk scrolled on screen first, as for a reader following it).
//   Goal < 16 ms per chunk.
// - articles of 50, 500 and 3,000 images of 160 × 90 (one short paragraph before each),
//   served on 127.0.0.1: the main loop's work from setHtml to the first frame, the
//   resident memory once the images on screen are in, and what is left after the article
//   is closed. Goal: the first frame < 30 ms whatever the count; memory about the images
//   on screen.
// - articles of 100 images opened and closed one after another (each image asked for
//   once, as the loader's byte cache would spare the second download): the resident
//   memory after the first ten and after the last, which closing must give back, and the
//   display server's connection still up.
#include <gtkmm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/api/http_test_server.h"
#include "core/ui/image_loader.h"
#include "core/ui/image_test_images.h"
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
  // Mapped and drawn once, its buffer's changes counted from now.
  bool ready() {
    if (!testing::iterateUntil([&] { return body.get_mapped(); }) || !nextFrame()) return false;
    changed = false;
    return true;
  }

  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  ArticleBody body;
  bool drawn = false;
  bool changed = false;
};

bool imagesPending(const ArticleBody& body) {
  const ReaderImages& images = body.images();
  if (images.size() != 10) return false;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const auto state = images.at(i).state;
    if (state == ReaderImage::State::loaded || state == ReaderImage::State::failed) return false;
  }
  return true;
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
    if (!reader.ready()) return false;
    const Stopwatch watch;
    reader.body.setHtml(html);
    if (!testing::iterateUntil([&] { return reader.changed; })) return false;
    filled.push_back(watch.elapsed());
    if (!reader.nextFrame()) return false;
    total.push_back(watch.elapsed());
    work.push_back(watch.working());
    if (i == 0) memory = residentKiB() - before;
    if (!imagesPending(reader.body)) return false;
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
      reader.body.queue_draw();  // a frame also where it is on screen already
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

bool loaderIdle(const ImageLoader& loader) {
  return loader.downloadsRunning() == 0 && loader.requestsQueued() == 0;
}

bool manyImages(const testing::HttpTestServer& server, ImageLoader& loader, int runs) {
  for (int count : {50, 500, 3000}) {
    std::string html;
    for (int i = 0; i < count; ++i)
      html += "<p>Foto " + std::to_string(i) + ".</p><img src=\"" +
              server.url("/thumb?n=" + std::to_string(i)) + "\">";
    std::vector<double> work;
    long loaded = 0, closed = 0;
    for (int run = 0; run < runs; ++run) {
      const long before = residentKiB();
      {
        Reader reader(loader);
        if (!reader.ready()) return false;
        const Stopwatch watch;
        reader.body.setHtml(html);
        if (!testing::iterateUntil([&] { return reader.changed; }, std::chrono::minutes(5)) ||
            !reader.nextFrame())
          return false;
        work.push_back(watch.working());
        // The images on screen in, and what they asked for answered.
        testing::iterateUntil([&] { return loaderIdle(loader); }, std::chrono::seconds(60));
        if (!reader.nextFrame()) return false;
        if (run == 0) loaded = residentKiB() - before;
      }
      testing::iterateUntil([&] { return loaderIdle(loader) && !g_main_context_pending(nullptr); },
                            std::chrono::seconds(10));
      if (run == 0) closed = residentKiB() - before;
    }
    std::printf(
        "Reader body, %d images of 160 x 90, %d runs: setHtml to the first frame, the main "
        "loop's work median %.1f ms (goal < 30); resident memory with the images on screen in "
        "+%.1f MiB, after closing +%.1f MiB\n",
        count, runs, median(work), static_cast<double>(loaded) / 1024,
        static_cast<double>(closed) / 1024);
    std::fflush(stdout);
  }
  return true;
}

bool oneAfterAnother(const testing::HttpTestServer& server, ImageLoader& loader, int articles) {
  long afterTen = 0;
  for (int article = 0; article < articles; ++article) {
    std::string html;
    for (int i = 0; i < 100; ++i)
      html += "<p>Foto " + std::to_string(i) + ".</p><img src=\"" +
              server.url("/thumb?a=" + std::to_string(article) + "&n=" + std::to_string(i)) + "\">";
    {
      Reader reader(loader);
      if (!reader.ready()) return false;
      reader.body.setHtml(html);
      if (!testing::iterateUntil([&] { return reader.changed; }) || !reader.nextFrame())
        return false;
      testing::iterateUntil([&] { return loaderIdle(loader); }, std::chrono::seconds(60));
      if (!reader.nextFrame()) return false;
    }
    testing::iterateUntil([&] { return !g_main_context_pending(nullptr); },
                          std::chrono::seconds(10));
    if (article == 9) afterTen = residentKiB();
  }
  // A display server that refused a resource would have ended the process by now.
  std::printf(
      "Reader body, %d articles of 100 images opened and closed one after another: resident "
      "memory after the first 10 %.1f MiB, after the last %.1f MiB\n",
      articles, static_cast<double>(afterTen) / 1024, static_cast<double>(residentKiB()) / 1024);
  return true;
}

int run(int runs) {
  testing::HttpTestServer server;
  for (int chunk = 0; chunk < kChunks; ++chunk)
    server.on("/image/" + std::to_string(chunk),
              [&server](SoupServerMessage* message, const auto&) { server.hold(message); });
  testing::serveBytes(server, "/thumb", testing::encodedImage(160, 90, "png"));
  ImageLoader loader;
  g_main_context_set_poll_func(nullptr, &timedPoll);
  if (!firstRender(server, loader, runs)) return 1;
  if (!translation(server, loader, std::max(1, runs / 5))) return 1;
  if (!manyImages(server, loader, std::max(1, runs / 5))) return 1;
  if (!oneAfterAnother(server, loader, std::max(10, runs * 8))) return 1;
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
