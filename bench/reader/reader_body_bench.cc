// Time to show a 5,000-word article with 10 images in the reader's body: parsing the
// HTML, filling the text view, and the first frame with the text on screen, the images
// still pending (their server holds every request). Prints the medians of the runs in
// milliseconds, against a goal of 30 ms for the whole.
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

std::string article(const testing::HttpTestServer& server) {
  static const char* words[] = {"governo", "la",      "città", "riforma", "di",   "nuovo",
                                "scuola",  "mercato", "e",     "lavoro",  "oggi", "secondo"};
  std::string html;
  int word = 0;
  for (int paragraph = 0; paragraph < 50; ++paragraph) {
    if (paragraph % 10 == 0) html += "<h2>Capitolo " + std::to_string(paragraph / 10 + 1) + "</h2>";
    if (paragraph % 5 == 2)
      html += "<figure><img src=\"" + server.url("/image/" + std::to_string(paragraph)) +
              "\"><figcaption>Una foto</figcaption></figure>";
    html += "<p>";
    for (int i = 0; i < 100; ++i, ++word) {
      const char* text = words[word % 12];
      if (i % 25 == 3)
        html += std::string("<a href=\"https://esempio.it/") + text + "\">" + text + "</a> ";
      else if (i % 17 == 5)
        html += std::string("<b>") + text + "</b> ";
      else
        html += std::string(text) + " ";
    }
    html += "</p>";
  }
  return html;
}

double millis(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int run(int runs) {
  testing::HttpTestServer server;
  server.on("/image/",
            [&server](SoupServerMessage* message, const auto&) { server.hold(message); });
  const std::string html = article(server);
  ImageLoader loader;
  std::vector<double> parse, fill, frame, total;
  for (int i = 0; i < runs; ++i) {
    Gtk::Window window;
    window.set_default_size(760, 900);
    Gtk::ScrolledWindow scroller;
    ArticleBody body(loader);
    scroller.add(body);
    window.add(scroller);
    window.show_all();
    if (!testing::iterateUntil([&] { return body.get_mapped(); })) return 1;
    bool drawn = false;
    body.signal_draw().connect(
        [&](const Cairo::RefPtr<Cairo::Context>&) {
          drawn = true;
          return false;
        },
        true);
    const auto start = Clock::now();
    HtmlDocument document = parseHtmlFragment(html);
    const auto parsed = Clock::now();
    body.setDocument(std::move(document));
    const auto filled = Clock::now();
    drawn = false;
    if (!testing::iterateUntil([&] { return drawn; })) return 1;
    const auto shown = Clock::now();
    parse.push_back(millis(parsed - start));
    fill.push_back(millis(filled - parsed));
    frame.push_back(millis(shown - filled));
    total.push_back(millis(shown - start));
    const bool pending = std::all_of(body.images().begin(), body.images().end(), [](auto* image) {
      return image->state() == ImageCanvas::State::loading;
    });
    if (body.images().size() != 10 || !pending) return 1;
  }
  std::printf(
      "Reader body, 5,000 words and 10 pending images, medians of %d runs (ms): parse %.1f, "
      "fill %.1f, first frame %.1f, total %.1f (goal < 30)\n",
      runs, median(parse), median(fill), median(frame), median(total));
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
