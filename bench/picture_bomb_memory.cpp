// What each picture bomb costs a real picture box: the bombs are assigned one after the
// other to a 110 × 56 box (Border 5, DisplayMode 2) on a real window, which then stays on
// screen for a second so that an animation plays and the box is painted. For each bomb:
// the peak resident memory added from the assignment to the end of that second (VmHWM,
// reset before each bomb through /proc/self/clear_refs), the memory still held at its
// end, the time the assignment took on the user-interface thread, and the process's CPU
// use during the second that follows it (the event loop pumps every 2 ms, which costs a
// few per cent by itself).
//
//   picture_bomb_memory [--seconds S]     needs a display (tools/with_display.sh)
//   picture_bomb_memory --write DIR       saves each bomb as DIR/<name>.bin and ends,
//                                         for seeding the fuzzers

#include <malloc.h>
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
#include "controls/pic_box/pic_box.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/imaging/picture_bombs.h"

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
  // As the program does at start-up: freed big blocks go back to the system at once.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  wxTheApp->SetExitOnFrameDelete(false);
  InitPlatform();
  const int rc = Run(shown);
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
