// Scrolls the real feed screen through a large feed of the local news service and prints
// what it measured as "key value" lines (bench/feed/run.sh runs it and makes a table):
// - the frames of each pass (down loading every page, up, down and up again): the work
//   of each frame, from the frame clock's before-paint to its after-paint (and how much
//   of it the main thread ran, the rest being waits on the X server), and the
//   interval from the start of one frame to the start of the next; frames in which the
//   cards of a new page were laid out for the first time are counted apart;
// - the time from the first page's answer to the end of the first frame that painted
//   its featured card;
// - the time the screen took to add the cards of each next page;
// - resident memory at the end of each pass.
// The scroll moves a fixed number of pixels per frame from a tick callback, so that every
// frame has work; with --events it sends one wheel event per frame through the display's
// event queue instead, so that the scrolled window's own handling (its step, the
// adjustment's reaction) is in the figures as with a mouse. At the bottom it waits for the
// page the screen asked for.
//
// Usage: feed_scroll_bench [--articles N] [--step PIXELS] [--events] | --warm-up
// (--warm-up only maps a window, so that the X server caches GTK's visual choice.)
#include <gtkmm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/auth/auth_controller.h"
#include "core/service_container.h"
#include "core/ui/icons.h"
#include "core/ui/theme.h"
#include "features/feed/feed_controller.h"
#include "features/feed/feed_screen.h"
#include "features/home/navigation_bar.h"
#include "process/memory_policy.h"
#include "support/local_service.h"
#include "support/test_application.h"
#include "support/test_loop.h"
#include "support/widget_driver.h"

namespace orvane {
namespace {

// The window of a laptop, with the home shell's navigation rail beside the feed (its
// texts and icons are on screen before the feed's first page, as in the program).
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
// Frames left to settle after each pass before memory is read (images arriving).
constexpr int kSettleFrames = 60;

double milliseconds(gint64 microseconds) {
  return static_cast<double>(microseconds) / 1000.0;
}

double residentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The processor time of the calling thread, in microseconds.
gint64 threadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<gint64>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

struct Frame {
  gint64 work = 0;
  gint64 cpu = 0;  // of the work, the time the main thread ran (the rest: waiting on X)
  gint64 interval = 0;
  bool moved = false;
  bool newCards = false;
  std::size_t cards = 0;  // listed when the frame ran
};

// Cards listed per group of the first pass's frame figures: how the cost grows.
constexpr std::size_t kCardsPerGroup = 500;

// "name_median", "name_p99", "name_max" and "name_count" of one kind of frame figure.
void printFigures(const std::string& name, std::vector<gint64> values) {
  std::cout << name << "_count " << values.size() << "\n";
  if (values.empty()) return;
  std::sort(values.begin(), values.end());
  auto at = [&](double share) {
    return milliseconds(values[static_cast<std::size_t>(share * (values.size() - 1))]);
  };
  std::cout << name << "_median " << at(0.5) << "\n"
            << name << "_p99 " << at(0.99) << "\n"
            << name << "_max " << milliseconds(values.back()) << "\n";
}

class ScrollRun {
 public:
  enum class Pass { down1, up1, down2, up2, done };

  ScrollRun(ServiceContainer& services, Gtk::Window& window, int step, bool events)
      : window_(window), step_(step), events_(events), feed_(services.get<FeedController>()) {
    // Connected before the screen's own handler: sees each answer before its cards exist.
    answers_ = feed_.signalChanged().connect([this] { onAnswer(); });
  }
  ~ScrollRun() {
    answers_.disconnect();
    appended_.disconnect();
  }

  void attach(FeedScreen& screen) {
    screen_ = &screen;
    appended_ = feed_.signalChanged().connect([this] { onCardsAdded(); });
    GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_.gobj()));
    g_signal_connect(clock, "before-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                       static_cast<ScrollRun*>(self)->frameStart_ = g_get_monotonic_time();
                       static_cast<ScrollRun*>(self)->frameCpuStart_ = threadMicroseconds();
                     }),
                     this);
    g_signal_connect_after(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             static_cast<ScrollRun*>(self)->onFrameEnd();
                           }),
                           this);
    screen.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) { return onTick(); });
  }

  bool done() const { return pass_ == Pass::done; }
  // The feed's cards so far.
  std::size_t listed() const {
    return feed_.value().hasData() ? feed_.value().value().items.size() : 0;
  }

  void print() const {
    static const char* const names[] = {"down1", "up1", "down2", "up2"};
    std::cout << "first_page_ms " << (shownAt_ ? milliseconds(shownAt_ - answeredAt_) : -1.0)
              << "\n";
    printFigures("page_append", appendTimes_);
    for (int pass = 0; pass < 4; ++pass) {
      std::vector<gint64> work, cpu, interval, newWork;
      for (const Frame& frame : frames_[pass]) {
        if (!frame.moved) continue;
        (frame.newCards ? newWork : work).push_back(frame.work);
        if (!frame.newCards) {
          cpu.push_back(frame.cpu);
          interval.push_back(frame.interval);
        }
      }
      std::string name = names[pass];
      printFigures(name + "_work", work);
      printFigures(name + "_cpu", cpu);
      printFigures(name + "_interval", interval);
      printFigures(name + "_newcards_work", newWork);
      std::cout << name << "_rss_mib " << rss_[pass] << "\n";
    }
    std::vector<std::vector<gint64>> groups;
    for (const Frame& frame : frames_[0]) {
      if (!frame.moved || frame.newCards) continue;
      const std::size_t group = (frame.cards - 1) / kCardsPerGroup;
      if (groups.size() <= group) groups.resize(group + 1);
      groups[group].push_back(frame.work);
    }
    for (std::size_t group = 0; group < groups.size(); ++group)
      printFigures("down1_upto" + std::to_string((group + 1) * kCardsPerGroup), groups[group]);
    std::cout << "cards " << listed() << "\n";
  }

 private:
  void onAnswer() {
    const AsyncValue<FeedState>& value = feed_.value();
    if (!value.hasData()) return;
    if (answeredAt_ == 0 && !value.value().items.empty() && !value.value().isOffline)
      answeredAt_ = g_get_monotonic_time();
    if (feed_.lastChange().kind == FeedChange::Kind::appended)
      appendStart_ = g_get_monotonic_time();
  }

  void onCardsAdded() {
    if (appendStart_ == 0) return;
    appendTimes_.push_back(g_get_monotonic_time() - appendStart_);
    appendStart_ = 0;
    newCards_ = true;
  }

  void onFrameEnd() {
    const gint64 end = g_get_monotonic_time();
    if (answeredAt_ != 0 && shownAt_ == 0) {
      Gtk::Widget* featured = testing::findByKey(window_, "featured_article");
      if (featured && featured->get_mapped()) shownAt_ = end;
    }
    if (pass_ != Pass::done && frameStart_ != 0) {
      Frame frame{end - frameStart_,
                  threadMicroseconds() - frameCpuStart_,
                  previousStart_ ? frameStart_ - previousStart_ : 0,
                  moved_,
                  newCardsInFrame_,
                  listed()};
      frames_[static_cast<int>(pass_)].push_back(frame);
    }
    previousStart_ = frameStart_;
    moved_ = false;
    newCardsInFrame_ = false;
  }

  bool onTick() {
    if (pass_ == Pass::done || !feed_.value().hasData()) return pass_ != Pass::done;
    // Cards added since the last frame are laid out and drawn in this one.
    newCardsInFrame_ = newCards_;
    newCards_ = false;
    if (settle_ > 0) {
      if (--settle_ == 0) nextPass();
      return true;
    }
    auto position = screen_->scrollPosition();
    const bool down = pass_ == Pass::down1 || pass_ == Pass::down2;
    const double bottom = position->get_upper() - position->get_page_size();
    const double value = position->get_value();
    if (down && value < bottom) {
      scroll(GDK_SCROLL_DOWN, std::min(bottom, value + step_));
    } else if (!down && value > 0) {
      scroll(GDK_SCROLL_UP, std::max(0.0, value - step_));
    } else if (!down || !waitingForPage()) {
      settle_ = kSettleFrames;
    }
    return true;
  }

  void scroll(GdkScrollDirection direction, double to) {
    moved_ = true;
    if (!events_) {
      screen_->scrollPosition()->set_value(to);
      return;
    }
    // Into the list's viewport, where the pointer would be; it bubbles up to the scrolled
    // window as a wheel's event does.
    auto* list = dynamic_cast<Gtk::ScrolledWindow*>(testing::findByKey(window_, "feed_list"));
    auto* viewport = list ? dynamic_cast<Gtk::Viewport*>(list->get_child()) : nullptr;
    if (!viewport) return;
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(viewport->get_bin_window()->gobj()));
    event->scroll.send_event = TRUE;
    event->scroll.time = GDK_CURRENT_TIME;
    event->scroll.direction = direction;
    event->scroll.x = viewport->get_allocated_width() / 2.0;
    event->scroll.y = viewport->get_allocated_height() / 2.0;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(
                                    gdk_window_get_display(event->scroll.window))));
    gdk_display_put_event(gdk_window_get_display(event->scroll.window), event);
    gdk_event_free(event);
  }

  bool waitingForPage() const {
    const FeedState& state = feed_.value().value();
    return state.isLoadingMore || state.nextCursor.has_value();
  }

  void nextPass() {
    rss_[static_cast<int>(pass_)] = residentMiB();
    pass_ = static_cast<Pass>(static_cast<int>(pass_) + 1);
  }

  Gtk::Window& window_;
  const int step_;
  const bool events_;
  FeedController& feed_;
  FeedScreen* screen_ = nullptr;
  sigc::connection answers_;
  sigc::connection appended_;

  Pass pass_ = Pass::down1;
  int settle_ = 0;
  bool moved_ = false;
  bool newCards_ = false;
  bool newCardsInFrame_ = false;
  gint64 frameStart_ = 0;
  gint64 frameCpuStart_ = 0;
  gint64 previousStart_ = 0;
  gint64 answeredAt_ = 0;
  gint64 shownAt_ = 0;
  gint64 appendStart_ = 0;
  std::vector<gint64> appendTimes_;
  std::vector<Frame> frames_[4];
  double rss_[4] = {};
};

void waitForMap(Gtk::Window& window) {
  testing::iterateUntil([&] { return window.get_mapped(); });
}

int warmUp() {
  Gtk::Window window;
  window.show_all();
  waitForMap(window);
  return 0;
}

int run(int articles, int step, bool events) {
  testing::LocalService service(
      {.testFaults = false, .seedArguments = {"--articles", std::to_string(articles)}});
  g_setenv("ORVANE_API_BASE_URL", service.baseUrl().c_str(), TRUE);
  installIcons();
  ThemeController theme;
  theme.apply(false);
  // As main() does: an installed version. Its update check goes to a closed loopback port,
  // so it stays on this machine and no update card joins the scrolled feed.
  g_setenv("ORVANE_UPDATE_HOST", "http://127.0.0.1:9", FALSE);
  ServiceContainer services(ServiceContainer::Overrides{.installedVersion = "1.0.0"});
  testing::runTask(
      services.get<AuthController>().login(service.demoEmail(), service.demoPassword()));

  Gtk::Window window;
  testing::joinTestApplication(window);
  window.set_default_size(kWindowWidth, kWindowHeight);
  Gtk::Box body{Gtk::ORIENTATION_HORIZONTAL, 0};
  NavigationBar rail(NavigationBar::Kind::rail);
  rail.setSelected(0);
  body.pack_start(rail, Gtk::PACK_SHRINK);
  window.add(body);
  window.show_all();
  waitForMap(window);

  // The first page is asked for once the window is on screen, as after a start-up.
  int result = 0;
  {
    ScrollRun scroll(services, window, step, events);
    FeedScreen screen(services);
    body.pack_start(screen, Gtk::PACK_EXPAND_WIDGET);
    screen.show();
    scroll.attach(screen);
    if (!testing::iterateUntil([&] { return scroll.done(); }, std::chrono::minutes(30))) {
      std::cerr << "feed_scroll_bench: the scroll did not end\n";
      result = 1;
    } else if (scroll.listed() != static_cast<std::size_t>(articles)) {
      // Paging stopped short: the figures would be of a shorter feed.
      std::cerr << "feed_scroll_bench: " << scroll.listed() << " cards of " << articles << "\n";
      result = 1;
    }
    scroll.print();
  }
  return result;
}

}  // namespace
}  // namespace orvane

int main(int argc, char** argv) {
  // As the program's own start does.
  orvane::returnLargeBlocksToTheSystem();
  int articles = 2000;
  int step = 40;
  bool warmUp = false;
  bool events = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--warm-up") {
      warmUp = true;
    } else if (argument == "--articles" && i + 1 < argc) {
      articles = std::atoi(argv[++i]);
    } else if (argument == "--step" && i + 1 < argc) {
      step = std::atoi(argv[++i]);
    } else if (argument == "--events") {
      events = true;
    } else {
      std::cerr
          << "usage: feed_scroll_bench [--articles N] [--step PIXELS] [--events] | --warm-up\n";
      return 2;
    }
  }
  if (!gtk_init_check(nullptr, nullptr)) {
    std::cerr << "feed_scroll_bench: no display\n";
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  return warmUp ? orvane::warmUp() : orvane::run(articles, step, events);
}
