// Long texts in the reader's body: for each case, the longest time the main loop spent in
// one of its turns (milliseconds; what a user feels as a frozen window), from setHtml to
// the whole text in the body and drawn, then scrolled to its end and drawn there. The
// body sits in a scrolled column as in the reader, so it is laid out whole, not only
// where it shows. Goal < 100 ms per turn.
// Usage: reader_long_text_bench [runs] [--small] [--only WORDS] (--small: every case 50
// times smaller, the smoke round; --only: the cases whose name holds WORDS).
#include <gtkmm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/ui/image_loader.h"
#include "features/article/article_body.h"
#include "support/test_loop.h"

namespace orvane {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kLastWords = "fine del caso";

// The longest turn of the main loop since the last reset: the time from one poll's
// return to the next poll.
struct TurnWatch {
  Clock::time_point awake = Clock::now();
  Clock::duration longest{};
  void reset() {
    longest = {};
    awake = Clock::now();
  }
} turns;

gint timedPoll(GPollFD* descriptors, guint count, gint timeout) {
  turns.longest = std::max(turns.longest, Clock::now() - turns.awake);
  const gint ready = g_poll(descriptors, count, timeout);
  turns.awake = Clock::now();
  return ready;
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// An encyclopaedia's article of about `bytes`: sections of paragraphs thick with links,
// notes, emphasis and non-breaking spaces, a list, a table, notes whose addresses are
// shown whole, and now and then a navigation box of a row of many cells.
std::string encyclopaediaPage(std::size_t bytes) {
  static const char* words[] = {"storia",     "della", "regione", "nel",    "secolo", "il",
                                "territorio", "fu",    "abitato", "popoli", "che",    "commerci",
                                "lungo",      "fiume", "con",     "città",  "della",  "costa"};
  std::string html;
  int word = 0, section = 0;
  while (html.size() < bytes) {
    html += "<h2>Sezione " + std::to_string(++section) + "</h2>";
    for (int paragraph = 0; paragraph < 6; ++paragraph) {
      html += "<p>";
      for (int i = 0; i < 160; ++i, ++word) {
        const std::string text = words[word % 18];
        if (i % 9 == 4)
          html += "<a href=\"https://it.esempio.org/wiki/" + text + "_" + std::to_string(word) +
                  "\" title=\"" + text + "\">" + text + "</a> ";
        else if (i % 31 == 7)
          html += "<b>" + text + "</b> ";
        else if (i % 40 == 39)
          html += text + "<sup><a href=\"#nota" + std::to_string(word) + "\">[" +
                  std::to_string(word % 300) + "]</a></sup>. ";
        else
          html += text + " ";
      }
      html += "</p>";
    }
    html += "<ul>" + repeated("<li>una voce dell'elenco con <i>un titolo</i></li>", 8) + "</ul>";
    html += "<table><tr><th>Anno</th><th>Evento</th></tr>" +
            repeated("<tr><td>1848</td><td>una rivolta nella città</td></tr>", 6) + "</table>";
    html += "<ol>";
    for (int note = 0; note < 12; ++note)
      html += "<li><span class=\"cite\">Autore, <i>Titolo dell'opera</i>, 1990, p.&#160;" +
              std::to_string(note) + ", <a href=\"https://archivio.esempio.org/x\">" +
              "https://archivio.esempio.org/documenti/2019/storia_della_regione_volume_" +
              std::to_string(section * 100 + note) + ".pdf</a></span></li>";
    html += "</ol>";
    if (section % 5 == 0)
      html +=
          "<table><tr>" +
          repeated("<td><a href=\"https://it.esempio.org/wiki/voce\">voce collegata</a></td>", 80) +
          "</tr></table>";
  }
  return html;
}

struct Case {
  const char* name;
  std::function<std::string(std::size_t scale)> html;  // scale: 1, or 50 times smaller
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"token of 500,000 characters",
       [](std::size_t small) { return "<p>" + std::string(500000 / small, 'x') + "</p>"; }},
      {"400,000 &amp; in a paragraph",
       [](std::size_t small) { return "<p>" + repeated("&amp;", 400000 / small) + "</p>"; }},
      {"paragraph of 1 MB",
       [](std::size_t small) {
         return "<p>" + repeated("parola ", (1 << 20) / 7 / small) + "</p>";
       }},
      {"pre of 490 KB",
       [](std::size_t small) {
         // Minified code: no line break of its own.
         return "<pre>" +
                repeated("int valore = calcola(indice, passo) + 1; /* nota */ ",
                         490000 / 52 / small) +
                "</pre>";
       }},
      {"token of 10,000 characters",
       [](std::size_t small) {
         return "<p>prima</p><p>" + std::string(10000 / small, 'x') + "</p><p>dopo</p>";
       }},
      {"encyclopaedia page of 420 KB",
       [](std::size_t small) { return encyclopaediaPage(420000 / small); }},
  };
  return all;
}

// The reader's column: the body in a box in a scrolled window, as wide as the reader's.
struct Reader {
  explicit Reader(ImageLoader& loader) : body(loader) {
    window.set_default_size(760, 900);
    column.pack_start(body, Gtk::PACK_SHRINK);
    scroller.add(column);
    window.add(scroller);
    window.show_all();
    body.signal_draw().connect(
        [this](const Cairo::RefPtr<Cairo::Context>&) {
          drawn = true;
          return false;
        },
        true);
  }
  bool nextFrame() {
    drawn = false;
    body.queue_draw();
    return testing::iterateUntil([&] { return drawn; }, 600s);
  }
  bool complete() {
    auto buffer = body.get_buffer();
    auto from = buffer->end();
    from.backward_chars(static_cast<int>(std::strlen(kLastWords)));
    return buffer->get_text(from, buffer->end()) == kLastWords;
  }

  Gtk::Window window;
  Gtk::ScrolledWindow scroller;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL, 0};
  ArticleBody body;
  bool drawn = false;
};

// The longest turn for one case, in milliseconds; negative when it never showed.
double longestTurn(ImageLoader& loader, const std::string& html) {
  Reader reader(loader);
  if (!testing::iterateUntil([&] { return reader.body.get_mapped(); }) || !reader.nextFrame())
    return -1;
  turns.reset();
  reader.body.setHtml(html);
  if (!testing::iterateUntil([&] { return reader.complete(); }, 600s) || !reader.nextFrame())
    return -1;
  auto position = reader.scroller.get_vadjustment();
  position->set_value(position->get_upper() - position->get_page_size());
  if (!reader.nextFrame()) return -1;
  return std::chrono::duration<double, std::milli>(turns.longest).count();
}

int run(int runs, std::size_t small, const std::string& only) {
  ImageLoader loader;
  g_main_context_set_poll_func(nullptr, &timedPoll);
  {
    // What the first window of the process costs once is no case's.
    if (longestTurn(loader, "<p>" + std::string(kLastWords) + "</p>") < 0) return 1;
  }
  std::printf(
      "Reader body, long texts: the main loop's longest turn (ms, median of %d), goal < 100\n",
      runs);
  for (const Case& c : cases()) {
    if (std::string(c.name).find(only) == std::string::npos) continue;
    const std::string html = c.html(small) + "<p>" + kLastWords + "</p>";
    std::vector<double> longest;
    for (int i = 0; i < runs; ++i) {
      const double turn = longestTurn(loader, html);
      if (turn < 0) {
        std::fprintf(stderr, "reader_long_text_bench: %s never showed whole\n", c.name);
        return 1;
      }
      longest.push_back(turn);
    }
    std::sort(longest.begin(), longest.end());
    std::printf("  %-32s %9.1f\n", c.name, longest[longest.size() / 2]);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  int runs = 3;
  std::size_t small = 1;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--small") == 0)
      small = 50;
    else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      only = argv[++i];
    else
      runs = std::max(1, std::atoi(argv[i]));
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "reader_long_text_bench: no display\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  return orvane::run(runs, small, only);
}
