// What each picture bomb costs a real picture box: the bombs are assigned one after the
// other to a 110 × 56 box (Border 5, DisplayMode 2) on a real window, which then stays on
// screen for a second so that an animation plays and the box is painted. For each bomb:
// the peak resident memory added from the assignment to the end of that second (VmHWM,
// reset before each bomb through /proc/self/clear_refs), the memory still held at its
// end, the time the assignment took on the user-interface thread, and the process's CPU
// use during the second that follows it (the event loop pumps every 2 ms, which costs a
// few per cent by itself).
//
// Then the largest replies a lookup may get: MainWindow's lookup, clicked twice, with all
// four fetches answered by the same big animated GIF from a local server (in a process
// of its own, so that its copies of the replies count nowhere here). For each lookup:
// the time from the click to its last step, the resident memory added at its peak and
// held once its pictures have shown for a while (against the moment before the first
// click, the program's own pictures already shown), and the CPU use while they show.
//
//   picture_bomb_memory [--seconds S]     needs a display (tools/with_display.sh)
//   picture_bomb_memory --write DIR       saves each bomb as DIR/<name>.bin and ends,
//                                         for seeding the fuzzers

#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/platform.h"
#include "app/shell.h"
#include "app/window_frame.h"
#include "controls/edit_box/edit_box.h"
#include "controls/pic_box/pic_box.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/imaging/picture_bombs.h"
#include "tests/support/http_test_server.h"

namespace {

using namespace varnelo;
using namespace std::chrono_literals;

constexpr WindowId kId = WindowId::kMain;

// A "Vm…:" line of /proc/self/status, in KiB.
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
  }
  return -1;
}

// Makes VmHWM start again from the current resident size.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

struct Bomb {
  std::string name;
  imaging::fixture::Bytes bytes;
};

std::vector<Bomb> AllBombs() {
  using imaging::fixture::PictureBomb;
  std::vector<Bomb> bombs;
  for (PictureBomb bomb : imaging::fixture::AllPictureBombs()) {
    bombs.push_back(
        {imaging::fixture::PictureBombName(bomb), imaging::fixture::MakePictureBomb(bomb)});
  }
  return bombs;
}

int WriteBombs(const std::string& dir) {
  for (const Bomb& bomb : AllBombs()) {
    std::ofstream out(dir + "/" + bomb.name + ".bin", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bomb.bytes.data()),
              static_cast<std::streamsize>(bomb.bytes.size()));
    if (!out) return 1;
  }
  return 0;
}

// --- Four big animated GIFs in one lookup ------------------------------------------

constexpr char kNumber[] = "10001";

// The local fake of the four picture services, in a child process: answers each of the
// lookup's four fetches with `gif` (Content-Length announced, as servers do) and every
// other request with an empty 404. Gives the child's id and port; the child ends when
// `control` (the write end of a pipe kept by this process) closes.
std::pair<pid_t, int> StartPictureServer(const std::string& gif, int& control) {
  int ready[2], stop[2];
  if (pipe(ready) != 0 || pipe(stop) != 0) return {-1, 0};
  const pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(stop[1]);
    {
      test::HttpTestServer server;
      const std::string n = kNumber;
      const std::string reply = test::HttpReply(
          200, {"Content-Type: image/gif", "Content-Length: " + std::to_string(gif.size())}, gif);
      for (const std::string& address :
           {"http://wpa.qq.com/pa?p=1:" + n + ":41",
            "http://qqshow-user.tencent.com/" + n + "/11/00/",
            "http://qqshow-user.tencent.com/" + n + "/10/00/",
            "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1&dstuin=" +
                n}) {
        server.SetReply(address, test::Reply::Raw(reply));
      }
      const int port = server.port();
      if (write(ready[1], &port, sizeof port) != sizeof port) _exit(1);
      char byte;
      while (read(stop[0], &byte, 1) > 0) {
      }
    }
    _exit(0);
  }
  close(ready[1]);
  close(stop[0]);
  int port = 0;
  if (read(ready[0], &port, sizeof port) != sizeof port) port = 0;
  close(ready[0]);
  control = stop[1];
  return {child, port};
}

struct BigGifCase {
  const char* name;
  int width, height, frames;
};

// Both lookups of one case, each clicked like a user does, with the figures of each.
int RunLookups(const BigGifCase& big, std::chrono::milliseconds shown) {
  const std::string gif = imaging::fixture::BigAnimatedGif(big.width, big.height, big.frames);
  int control = -1;
  const auto [server, port] = StartPictureServer(gif, control);
  if (server <= 0 || port == 0) return 1;
  setenv("GIO_USE_PROXY_RESOLVER", "libproxy", 1);
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(port) + "/").c_str(), 1);
  for (const char* name : {"HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    unsetenv(name);
  }
  int rc = 0;
  {
    auto shell = gui_test::MakeProgramShell();
    if (!shell || !gui_test::OpenWindow(*shell, kId)) return 1;
    gui_test::Pump(1500ms);  // the web views show their first pages
    gui_test::ControlNamed<EditBox>(*shell, kId, "编辑框4").SetContent(kNumber);
    gui_test::Pump(200ms);
    malloc_trim(0);
    ResetPeak();
    const long before = StatusKiB("VmRSS:");
    std::printf(
        "\n| Lookup of four %s (%d × %d, %d frames, %zu bytes) | Click to last step | "
        "Peak added | Held after | CPU after it |\n|---|---|---|---|---|\n",
        big.name, big.width, big.height, big.frames, gif.size());
    for (int round = 1; round <= 2; ++round) {
      const std::size_t opened = gui_test::Handlers().Records().size();
      const auto clicked = std::chrono::steady_clock::now();
      gui_test::Click(*shell, kId, "综合查询");
      if (!gui_test::PumpUntil([&] { return gui_test::Handlers().Records().size() > opened; },
                               60s)) {
        std::fprintf(stderr, "the lookup did not end\n");
        rc = 1;
        break;
      }
      const auto ended = std::chrono::steady_clock::now();
      const double cpu_before = CpuSeconds();
      gui_test::Pump(shown);
      const double cpu = CpuSeconds() - cpu_before;
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - ended).count();
      std::printf("| %d | %.0f ms | %+ld KiB | %+ld KiB | %.0f %% |\n", round,
                  std::chrono::duration<double, std::milli>(ended - clicked).count(),
                  StatusKiB("VmHWM:") - before, StatusKiB("VmRSS:") - before,
                  100.0 * cpu / elapsed);
      std::fflush(stdout);
    }
  }
  gui_test::Pump(300ms);
  close(control);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  return rc;
}

int Run(std::chrono::milliseconds shown) {
  const std::vector<Bomb> bombs = AllBombs();
  ControlTemplate box = MakeControlTemplate(PicBox::Descriptor(), "box", 10, 10, 110, 56);
  auto& settings = box.EditSettings<PicBoxSettings>();
  settings.border = BorderStyle::kSingleLine;
  settings.display_mode = imaging::DisplayMode::kCentreShrink;
  Shell shell(BuiltInResources(), gui_test::WindowsWithoutHandlers(),
              TemplateSet{{kId, gui_test::MakeWindow(kId, 200, 100, {box})}});
  if (!gui_test::OpenWindow(shell, kId)) return 1;
  PicBox* shown_box = gui_test::ControlIn<PicBox>(shell, kId, "box");
  if (!shown_box) return 1;
  gui_test::Pump(300ms);
  if (!ResetPeak()) {
    std::fprintf(stderr, "cannot reset the peak through /proc/self/clear_refs\n");
    return 1;
  }

  std::printf("| Bomb | Bytes | Peak added | Held at the end | Assignment | CPU while shown |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const auto& bomb : bombs) {
    shown_box->SetImage(ByteSet());
    gui_test::Pump(200ms);
    malloc_trim(0);
    ResetPeak();
    const long before = StatusKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    shown_box->SetImage(ByteSet(bomb.bytes.begin(), bomb.bytes.end()));
    const auto assigned = std::chrono::steady_clock::now();
    const double cpu_before = CpuSeconds();
    gui_test::Pump(shown);
    const double cpu = CpuSeconds() - cpu_before;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - assigned).count();
    const long peak = StatusKiB("VmHWM:");
    const long held = StatusKiB("VmRSS:");
    std::printf("| %s | %zu | %+ld KiB | %+ld KiB | %.1f ms | %.0f %% |\n", bomb.name.c_str(),
                bomb.bytes.size(), peak - before, held - before,
                std::chrono::duration<double, std::milli>(assigned - start).count(),
                100.0 * cpu / elapsed);
    std::fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::chrono::milliseconds shown = 1s;
  const char* write_dir = nullptr;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) {
      shown = std::chrono::milliseconds(static_cast<long>(std::atof(argv[i + 1]) * 1000));
    } else if (std::strcmp(argv[i], "--write") == 0) {
      write_dir = argv[i + 1];
    }
  }
  if (write_dir) return WriteBombs(write_dir);
  // Before any look-up of an application through GIO: the lookup's last step opens a
  // page, which goes to a recording handler instead of a browser.
  gui_test::Handlers();
  // As the program does at start-up: freed big blocks go back to the system at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  wxTheApp->SetExitOnFrameDelete(false);
  InitPlatform();
  int rc = Run(shown);
  // The reported case (3072 × 2048 screens, about 60 MiB each), then the largest
  // animation a box still plays beside its file.
  const BigGifCase cases[] = {{"reported GIFs", 3072, 2048, 9},
                              {"animations at the limit", 3072, 1024, 6}};
  for (const BigGifCase& big : cases) {
    if (rc == 0) rc = RunLookups(big, std::max(shown, std::chrono::milliseconds(3000)));
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
