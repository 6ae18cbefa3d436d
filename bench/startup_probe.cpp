// Times a program's start-up as the X server sees it: from just before the process
// starts until its first top-level window is mapped, and until every pixel of that
// window has been drawn at least once (painted). Drawing is observed through the
// DAMAGE extension, so the program needs no instrumentation and any toolkit can be
// compared with any other.
//
//   startup_probe [--timeout-ms N] [--snapshot file.ppm] [--linger-ms N] -- program [arguments...]
//
// Prints "mapped_ms painted_ms width height start_s" and then kills the program, or
// lets it run N ms longer first with --linger-ms (for whatever else the caller watches,
// such as the pages a web view loads); exits non-zero when the window does not appear
// or is not painted in time. start_s is the moment of the start on the steady clock
// (CLOCK_MONOTONIC), in seconds, to compare with the caller's own readings.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMinimumSize = 64;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<long> WindowPid(Display* display, Window window) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::optional<long> pid;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &remaining, &data) == Success &&
      data && format == 32 && count == 1) {
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

// Which pixels of the window have been drawn since it was mapped.
class Coverage {
 public:
  void Reset(int width, int height) {
    width_ = width;
    height_ = height;
    drawn_.assign(static_cast<std::size_t>(width) * height, 0);
    remaining_ = static_cast<long>(width) * height;
  }
  void Add(int x, int y, int width, int height) {
    for (int row = std::max(0, y); row < std::min(height_, y + height); ++row) {
      for (int column = std::max(0, x); column < std::min(width_, x + width); ++column) {
        auto& cell = drawn_[static_cast<std::size_t>(row) * width_ + column];
        if (!cell) {
          cell = 1;
          --remaining_;
        }
      }
    }
  }
  bool Complete() const { return width_ > 0 && remaining_ == 0; }

 private:
  int width_ = 0, height_ = 0;
  long remaining_ = 0;
  std::vector<unsigned char> drawn_;
};

// The program and everything it started, web engine processes included.
// Writes what the window shows as a binary PPM, to check what "painted" looked like.
void WriteSnapshot(Display* display, Window window, int width, int height, const char* path) {
  XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
  std::FILE* file = image ? std::fopen(path, "wb") : nullptr;
  if (file) {
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, file);
      }
    }
    std::fclose(file);
  }
  if (image) XDestroyImage(image);
}

void Stop(pid_t child) {
  kill(-child, SIGKILL);
  waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int timeout_ms = 30000;
  int linger_ms = 0;
  const char* snapshot = nullptr;
  int first = 1;
  for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
    if (std::strcmp(argv[first], "--timeout-ms") == 0 && first + 1 < argc) {
      timeout_ms = std::atoi(argv[++first]);
    } else if (std::strcmp(argv[first], "--snapshot") == 0 && first + 1 < argc) {
      snapshot = argv[++first];
    } else if (std::strcmp(argv[first], "--linger-ms") == 0 && first + 1 < argc) {
      linger_ms = std::atoi(argv[++first]);
    }
  }
  if (first + 1 >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--timeout-ms N] [--snapshot file.ppm] [--linger-ms N] -- program "
                 "[arguments...]\n",
                 argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  // Windows of the program may vanish between our event and our request about them.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    close(ConnectionNumber(display));
    execvp(argv[first + 1], argv + first + 1);
    std::perror("exec");
    _exit(127);
  }

  std::set<Window> candidates;  // top-level windows created since the start
  Window target = None;
  Coverage coverage;
  double mapped_ms = -1, painted_ms = -1;
  int width = 0, height = 0;

  auto begin_target = [&](Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    const std::optional<long> pid = WindowPid(display, window);
    if (!pid || *pid != child) return;
    target = window;
    mapped_ms = MillisecondsSince(start);
    width = attributes.width;
    height = attributes.height;
    coverage.Reset(width, height);
  };

  while (painted_ms < 0) {
    if (MillisecondsSince(start) > timeout_ms) {
      std::fprintf(stderr, "no painted window within %d ms\n", timeout_ms);
      Stop(child);
      return 1;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) {
      std::fprintf(stderr, "the program ended before its window was painted\n");
      return 1;
    }
    if (!XPending(display)) {
      pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
      poll(&descriptor, 1, 20);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify && !event.xcreatewindow.override_redirect &&
        event.xcreatewindow.parent == root && target == None) {
      const Window window = event.xcreatewindow.window;
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, window, &attributes) ||
          attributes.c_class != InputOutput) {
        continue;
      }
      candidates.insert(window);
      XSelectInput(display, window, StructureNotifyMask);
      // Damage is tracked from before the map so no drawing can slip past.
      XDamageCreate(display, window, XDamageReportRawRectangles);
      if (attributes.map_state == IsViewable) begin_target(window);
    } else if (event.type == MapNotify && target == None && candidates.count(event.xmap.window)) {
      begin_target(event.xmap.window);
    } else if (event.type == ConfigureNotify && event.xconfigure.window == target &&
               (event.xconfigure.width != width || event.xconfigure.height != height)) {
      // A new size is drawn afresh.
      width = event.xconfigure.width;
      height = event.xconfigure.height;
      coverage.Reset(width, height);
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      if (damage.drawable != target) continue;
      coverage.Add(damage.area.x, damage.area.y, damage.area.width, damage.area.height);
      // The window is mapped at a token size before the window manager sizes it:
      // only its real size counts.
      if (coverage.Complete() && width >= kMinimumSize && height >= kMinimumSize) {
        painted_ms = MillisecondsSince(start);
      }
    }
  }
  if (snapshot) WriteSnapshot(display, target, width, height, snapshot);
  const double start_s =
      std::chrono::duration<double>(start.time_since_epoch()).count();  // steady clock
  std::printf("%.1f %.1f %d %d %.6f\n", mapped_ms, painted_ms, width, height, start_s);
  std::fflush(stdout);
  if (linger_ms > 0) usleep(static_cast<useconds_t>(linger_ms) * 1000);
  Stop(child);
  XCloseDisplay(display);
  return 0;
}
