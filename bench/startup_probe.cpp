// SPDX-License-Identifier: MIT
// Starts a program on the X display and measures how long it takes until its
// first top-level window is mapped, and how much memory it holds then.
//
//   startup_probe [--field NAME]... [--idle SECONDS | --painted PICTURE] PROGRAM [ARGUMENTS...]
//
// Prints one line:  <milliseconds to map> <VmRSS KiB at map> [<idle ticks>]
// Each --field names a line of /proc/PID/status (VmRSS, RssAnon ...) to
// print at map instead of VmRSS, in the order given.
// With --painted, the clock stops instead when the mapped window first shows
// exactly the pixels in the file PICTURE, its complete first paint, and the
// time to the map follows at the end of the line:
//   <milliseconds to paint> <the fields at map> <milliseconds to map>
// When PICTURE does not exist yet, the probe waits two seconds after the map
// and writes the window's pixels there (run it so once, unmeasured, first).
// The clock starts just before the program is spawned and stops when the X
// server reports the MapNotify of a new top-level window (the probe listens
// on the root window, so run it without a window manager, which would map its
// own frame instead). With --idle, it then waits half a second for the first
// paint and counts the CPU clock ticks (utime + stime) the program uses over
// the next SECONDS seconds. The program is then ended with SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The value (in KiB) of the line "NAME:" of /proc/PID/status, or -1.
long StatusKiB(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string head = name + ":";
  while (std::getline(status, line))
    if (line.rfind(head, 0) == 0) return std::strtol(line.c_str() + head.size(), nullptr, 10);
  return -1;
}

// utime + stime, in clock ticks, from /proc/PID/stat (fields 14 and 15).
long CpuTicks(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const auto end = stat.rfind(')');  // the command name may hold spaces
  if (end == std::string::npos) return -1;
  std::istringstream fields(stat.substr(end + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

int Stop(pid_t pid, int rc) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  return rc;
}

}  // namespace

// The window's pixels, as the X server holds them now ("" when it cannot say).
std::string WindowPixels(Display* display, Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return "";
  XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) return "";
  std::string pixels(image->data, static_cast<std::size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return pixels;
}

int main(int argc, char** argv) {
  int first = 1;
  double idleSeconds = 0;
  const char* picture = nullptr;
  std::vector<std::string> fields;
  while (first + 1 < argc) {
    if (std::strcmp(argv[first], "--field") == 0) {
      fields.emplace_back(argv[first + 1]);
    } else if (std::strcmp(argv[first], "--idle") == 0) {
      idleSeconds = std::atof(argv[first + 1]);
    } else if (std::strcmp(argv[first], "--painted") == 0) {
      picture = argv[first + 1];
    } else {
      break;
    }
    first += 2;
  }
  if (fields.empty()) fields.emplace_back("VmRSS");
  if (first >= argc) {
    std::fprintf(
        stderr,
        "usage: startup_probe [--field NAME]... [--idle SECONDS | --painted PICTURE] PROGRAM "
        "[ARGUMENTS...]\n");
    return 2;
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "startup_probe: cannot open the display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = NowMs();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
    std::perror("startup_probe: spawn");
    return 2;
  }

  const double deadline = start + 30000;
  double mappedAt = 0;
  std::vector<long> memory;
  Window mapped = 0;
  while (mappedAt == 0) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
        mappedAt = NowMs();
        for (const std::string& field : fields) memory.push_back(StatusKiB(pid, field));
        mapped = event.xmap.window;
        break;
      }
    }
    if (mappedAt != 0) break;
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_probe: %s ended before mapping a window\n", argv[first]);
      return 1;
    }
    const double left = deadline - NowMs();
    if (left <= 0) {
      std::fprintf(stderr, "startup_probe: no window from %s in 30 s\n", argv[first]);
      return Stop(pid, 1);
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, left < 100 ? static_cast<int>(left) + 1 : 100);
  }

  const double mapMs = mappedAt - start;
  if (picture != nullptr) {
    std::ifstream in(picture, std::ios::binary);
    const std::string wanted((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (wanted.empty()) {
      usleep(2000000);
      std::ofstream(picture, std::ios::binary) << WindowPixels(display, mapped);
    } else {
      while (WindowPixels(display, mapped) != wanted) {
        if (NowMs() > deadline) {
          std::fprintf(stderr, "startup_probe: %s never showed its first paint\n", argv[first]);
          return Stop(pid, 1);
        }
        usleep(500);
      }
      mappedAt = NowMs();
    }
  }
  std::printf("%.2f", mappedAt - start);
  for (const long kib : memory) std::printf(" %ld", kib);
  if (picture != nullptr) std::printf(" %.2f", mapMs);
  if (idleSeconds > 0) {
    usleep(500000);
    const long before = CpuTicks(pid);
    usleep(static_cast<useconds_t>(idleSeconds * 1e6));
    const long after = CpuTicks(pid);
    std::printf(" %ld", after - before);
  }
  std::printf("\n");
  XCloseDisplay(display);
  return Stop(pid, 0);
}
