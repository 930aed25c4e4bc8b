// ping_probe: how fast a GTK program's main loop answers, measured from outside. Every 20 ms
// it sends a _NET_WM_PING client message to the program's top-level window; GDK answers each
// one from its main loop by sending it back to the root window, where this probe listens
// (SubstructureNotify: no window manager runs on the private display, and the probe must not
// become one, or the program's dialogs would never map).
//
//   ping_probe --window ID --pid PID --status FILE [--grace S]
//
// SIGUSR1 starts the measured part: only pings sent after it count. While it runs, FILE is
// rewritten every 100 ms with "calm_ms N" (time since a ping last waited longer than 100 ms),
// "pending N", "gone 0|1" (the window was destroyed) and "peak_rss_mib M" (VmHWM of PID).
// SIGTERM or SIGINT stops the pings; the probe then waits up to S seconds (default 10) for
// the answers still due and prints "worst_ms", "pings", "unanswered", "peak_rss_mib" and
// "gone" lines on standard output.

#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPingInterval = 0.020;
constexpr double kStatusInterval = 0.100;
// A main loop that keeps a ping waiting longer than this is busy.
constexpr double kBusyDelay = 0.100;

volatile sig_atomic_t startRequested = 0;
volatile sig_atomic_t stopRequested = 0;

Window watchedWindow = 0;
bool windowGone = false;

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The one expected error: a ping sent to a window that was destroyed in the meantime.
int noteXError(Display*, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->resourceid == watchedWindow) windowGone = true;
  return 0;
}

double peakResidentMib(pid_t pid, double previous) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::max(previous, std::strtod(line.c_str() + 6, nullptr) / 1024.0);  // kB
    }
  }
  return previous;  // the process is gone: its last reading stands
}

struct Ping {
  double sentAt;
  double answeredAt = -1;
};

class Probe {
 public:
  Probe(Display* display, Window window, pid_t pid, std::string statusPath)
      : display_(display), window_(window), pid_(pid), statusPath_(std::move(statusPath)) {
    protocols_ = XInternAtom(display_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(display_, "_NET_WM_PING", False);
    root_ = DefaultRootWindow(display_);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    lastBusy_ = nowSeconds();
  }

  void run(double grace) {
    double nextPing = nowSeconds();
    double nextStatus = nextPing;
    double deadline = 0;
    for (;;) {
      const double now = nowSeconds();
      if (startRequested) {
        startRequested = 0;
        firstCounted_ = pings_.size();
      }
      if (stopRequested && deadline == 0) deadline = now + grace;
      if (deadline != 0 && (now >= deadline || windowGone || pendingCounted() == 0)) break;
      if (deadline == 0 && !windowGone && now >= nextPing) {
        sendPing(now);
        nextPing += kPingInterval;
        if (nextPing < now) nextPing = now + kPingInterval;  // never a burst after a pause
      }
      if (now >= nextStatus) {
        peakMib_ = peakResidentMib(pid_, peakMib_);
        writeStatus(now);
        nextStatus = now + kStatusInterval;
      }
      readReplies();
      if (windowGone && goneAt_ == 0) goneAt_ = nowSeconds();
      const double wake = std::min(deadline == 0 ? nextPing : deadline, nextStatus);
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      const int timeout = std::max(0, static_cast<int>((wake - nowSeconds()) * 1000.0) + 1);
      if (XPending(display_) == 0) poll(&connection, 1, timeout);
    }
    peakMib_ = peakResidentMib(pid_, peakMib_);
    report();
  }

 private:
  void sendPing(double now) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = protocols_;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping_);
    event.xclient.data.l[1] = static_cast<long>(pings_.size());  // echoed back unchanged
    event.xclient.data.l[2] = static_cast<long>(window_);
    pings_.push_back({now});
    XSendEvent(display_, window_, False, NoEventMask, &event);
    XFlush(display_);
  }

  void readReplies() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
        windowGone = true;
      }
      if (event.type != ClientMessage || event.xclient.message_type != protocols_ ||
          static_cast<Atom>(event.xclient.data.l[0]) != ping_ ||
          static_cast<Window>(event.xclient.data.l[2]) != window_) {
        continue;
      }
      const auto index = static_cast<std::size_t>(event.xclient.data.l[1]);
      if (index >= pings_.size() || pings_[index].answeredAt >= 0) continue;
      const double now = nowSeconds();
      pings_[index].answeredAt = now;
      if (now - pings_[index].sentAt > kBusyDelay) lastBusy_ = now;
    }
  }

  std::size_t pendingCounted() const {
    return static_cast<std::size_t>(
        std::count_if(pings_.begin() + static_cast<std::ptrdiff_t>(firstCounted_), pings_.end(),
                      [](const Ping& ping) { return ping.answeredAt < 0; }));
  }

  void writeStatus(double now) {
    std::size_t pending = 0;
    for (const Ping& ping : pings_) {
      if (ping.answeredAt >= 0) continue;
      ++pending;
      if (now - ping.sentAt > kBusyDelay) lastBusy_ = now;
    }
    const std::string temporary = statusPath_ + ".tmp";
    if (FILE* out = std::fopen(temporary.c_str(), "w")) {
      std::fprintf(out, "calm_ms %.0f\npending %zu\ngone %d\npeak_rss_mib %.1f\n",
                   (now - lastBusy_) * 1000.0, pending, windowGone ? 1 : 0, peakMib_);
      std::fclose(out);
      std::rename(temporary.c_str(), statusPath_.c_str());
    }
  }

  // An unanswered ping counts with the time it waited (until the window went, if it did), a
  // lower bound of its delay.
  void report() const {
    const double end = goneAt_ != 0 ? goneAt_ : nowSeconds();
    double worst = 0;
    std::size_t unanswered = 0;
    for (std::size_t i = firstCounted_; i < pings_.size(); ++i) {
      const Ping& ping = pings_[i];
      if (ping.answeredAt < 0) ++unanswered;
      worst = std::max(worst, (ping.answeredAt >= 0 ? ping.answeredAt : end) - ping.sentAt);
    }
    std::printf("worst_ms %.1f\npings %zu\nunanswered %zu\npeak_rss_mib %.1f\ngone %d\n",
                worst * 1000.0, pings_.size() - firstCounted_, unanswered, peakMib_,
                windowGone ? 1 : 0);
  }

  Display* display_;
  Window window_;
  Window root_;
  pid_t pid_;
  std::string statusPath_;
  Atom protocols_;
  Atom ping_;
  std::vector<Ping> pings_;
  std::size_t firstCounted_ = 0;
  double lastBusy_;
  double goneAt_ = 0;
  double peakMib_ = 0;
};

void onSignal(int number) {
  if (number == SIGUSR1) {
    startRequested = 1;
  } else {
    stopRequested = 1;
  }
}

int usage() {
  std::fprintf(stderr, "usage: ping_probe --window ID --pid PID --status FILE [--grace S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Window window = 0;
  pid_t pid = 0;
  std::string status;
  double grace = 10;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--window") {
      window = static_cast<Window>(std::strtoul(argv[i + 1], nullptr, 0));
    } else if (option == "--pid") {
      pid = static_cast<pid_t>(std::atoi(argv[i + 1]));
    } else if (option == "--status") {
      status = argv[i + 1];
    } else if (option == "--grace") {
      grace = std::strtod(argv[i + 1], nullptr);
    } else {
      return usage();
    }
  }
  if (window == 0 || pid <= 0 || status.empty() || argc % 2 == 0) return usage();

  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGUSR1, SIGTERM, SIGINT}) sigaction(number, &action, nullptr);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "ping_probe: cannot open display %s\n", XDisplayName(nullptr));
    return 2;
  }
  watchedWindow = window;
  XSetErrorHandler(noteXError);
  Probe probe(display, window, pid, status);
  probe.run(grace);
  XCloseDisplay(display);
  return 0;
}
