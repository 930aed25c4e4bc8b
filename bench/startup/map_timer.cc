// map_timer: runs a command and measures how long it takes until one of its top-level windows
// with a given title is mapped on the X server named by DISPLAY.
//
//   map_timer [--timeout S] [--rss-after S] TITLE -- COMMAND [ARG...]
//
// Prints "mapped SECONDS" once the window is mapped. With --rss-after it then waits S seconds
// more and prints "rss_mib MIB", the resident memory (VmRSS) of the process that owns the window
// (its _NET_WM_PID, else the spawned process). The command is then ended (SIGTERM, SIGKILL after
// a grace period) together with its process group, and reaped.
// Exit status: 0 on success, 1 if the window did not show up in time or the command exited
// first, 2 on bad usage or when the display cannot be opened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

double nowSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Windows can disappear between an event and our queries about them; such errors are expected.
int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

struct Atoms {
  Atom net_wm_name;
  Atom net_wm_pid;
  Atom utf8_string;
};

std::optional<std::string> netWmName(Display* display, Window window, const Atoms& atoms) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atoms.net_wm_name, 0, 1024, False, atoms.utf8_string,
                         &type, &format, &count, &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<std::string> name;
  if (data != nullptr && type == atoms.utf8_string && format == 8) {
    name = std::string(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return name;
}

std::optional<std::string> wmName(Display* display, Window window) {
  XTextProperty property{};
  if (XGetWMName(display, window, &property) == 0) return std::nullopt;
  std::optional<std::string> name;
  if (property.value != nullptr && property.format == 8) {
    name = std::string(reinterpret_cast<const char*>(property.value), property.nitems);
  }
  if (property.value != nullptr) XFree(property.value);
  return name;
}

bool hasTitle(Display* display, Window window, const Atoms& atoms, const std::string& title) {
  std::optional<std::string> name = netWmName(display, window, atoms);
  if (!name) name = wmName(display, window);
  return name && *name == title;
}

bool isViewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  return attributes.map_state == IsViewable;
}

std::optional<pid_t> windowPid(Display* display, Window window, const Atoms& atoms) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atoms.net_wm_pid, 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &remaining, &data) != Success) {
    return std::nullopt;
  }
  std::optional<pid_t> pid;
  if (data != nullptr && type == XA_CARDINAL && format == 32 && count == 1) {
    // Xlib hands 32-bit properties back as longs.
    pid = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return pid;
}

std::optional<double> residentMib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) {
      return std::strtod(line.c_str() + 6, nullptr) / 1024.0;  // the kernel reports kB
    }
  }
  return std::nullopt;
}

// Polls for the child's exit; true once it has been reaped.
bool childExited(pid_t child, int* status) {
  pid_t result = waitpid(child, status, WNOHANG);
  return result == child || (result < 0 && errno == ECHILD);
}

void endChild(pid_t child, bool reaped) {
  if (reaped) {
    kill(-child, SIGKILL);  // whatever the command left behind in its group
    return;
  }
  kill(-child, SIGTERM);
  kill(child, SIGTERM);
  int status = 0;
  double deadline = nowSeconds() + 3.0;
  while (nowSeconds() < deadline) {
    if (childExited(child, &status)) {
      kill(-child, SIGKILL);
      return;
    }
    usleep(20 * 1000);
  }
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
}

void sleepSeconds(double seconds) {
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(seconds);
  ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: map_timer [--timeout S] [--rss-after S] TITLE -- COMMAND [ARG...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  double timeout = 60.0;
  std::optional<double> rss_after;
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0 && argv[i][2] != '\0'; i += 2) {
    if (i + 1 >= argc) return usage();
    if (std::strcmp(argv[i], "--timeout") == 0) {
      timeout = std::strtod(argv[i + 1], nullptr);
    } else if (std::strcmp(argv[i], "--rss-after") == 0) {
      rss_after = std::strtod(argv[i + 1], nullptr);
    } else {
      return usage();
    }
  }
  if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) return usage();
  const std::string title = argv[i];
  char** command = argv + i + 2;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: cannot open display %s\n", XDisplayName(nullptr));
    return 2;
  }
  XSetErrorHandler(ignoreXError);
  const Atoms atoms{XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "_NET_WM_PID", False),
                    XInternAtom(display, "UTF8_STRING", False)};
  const Window root = DefaultRootWindow(display);
  // Selected before the command starts, so that no window of it can be missed.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  std::fflush(stdout);
  const double start = nowSeconds();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("map_timer: fork");
    return 2;
  }
  if (child == 0) {
    setpgid(0, 0);
    close(ConnectionNumber(display));
    execvp(command[0], command);
    std::fprintf(stderr, "map_timer: cannot run %s: %s\n", command[0], std::strerror(errno));
    _exit(127);
  }
  setpgid(child, child);

  std::optional<Window> found;
  double mapped_at = 0.0;
  bool reaped = false;
  int child_status = 0;
  const int fd = ConnectionNumber(display);
  while (!found) {
    while (!found && XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
        // Follow the new top-level window itself too: its map (also when a window manager
        // reparents it) and a title set after it was mapped.
        XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask | PropertyChangeMask);
      } else if (event.type == MapNotify) {
        if (hasTitle(display, event.xmap.window, atoms, title)) {
          mapped_at = nowSeconds();
          found = event.xmap.window;
        }
      } else if (event.type == PropertyNotify && (event.xproperty.atom == atoms.net_wm_name ||
                                                  event.xproperty.atom == XA_WM_NAME)) {
        if (isViewable(display, event.xproperty.window) &&
            hasTitle(display, event.xproperty.window, atoms, title)) {
          mapped_at = nowSeconds();
          found = event.xproperty.window;
        }
      }
    }
    if (found) break;
    if (!reaped && childExited(child, &child_status)) {
      reaped = true;
      std::fprintf(stderr, "map_timer: the command exited (status %d) before mapping \"%s\"\n",
                   child_status, title.c_str());
      break;
    }
    const double left = start + timeout - nowSeconds();
    if (left <= 0) {
      std::fprintf(stderr, "map_timer: no window \"%s\" within %.1f s\n", title.c_str(), timeout);
      break;
    }
    pollfd waiting{fd, POLLIN, 0};
    // Short slices, so that an early exit of the command is noticed.
    poll(&waiting, 1, left < 0.1 ? static_cast<int>(left * 1000) + 1 : 100);
  }

  if (!found) {
    endChild(child, reaped);
    XCloseDisplay(display);
    return 1;
  }
  std::printf("mapped %.6f\n", mapped_at - start);
  std::fflush(stdout);

  if (rss_after) {
    const pid_t owner = windowPid(display, *found, atoms).value_or(child);
    sleepSeconds(*rss_after);
    std::optional<double> rss = residentMib(owner);
    if (rss) {
      std::printf("rss_mib %.1f\n", *rss);
    } else {
      std::fprintf(stderr, "map_timer: no resident memory for process %d\n", owner);
    }
    std::fflush(stdout);
  }

  endChild(child, childExited(child, &child_status));
  XCloseDisplay(display);
  return 0;
}
