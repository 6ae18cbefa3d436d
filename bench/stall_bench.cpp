// How long MainWindow goes without its main loop while a lookup waits for a stalled
// presence reply: the largest gap between the runs of a 10 ms main-loop timer, from the
// click on 综合查询 until the lookup has ended. A handler that fetched on the user-
// interface thread would show a gap as long as the stall. Needs a display.
//
//   stall_bench [stall in ms ...]     (default: 500 2000 5000)

#include <glib.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/platform.h"
#include "app/shell.h"
#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "resources/built_in_resources.h"
#include "tests/support/http_test_server.h"
#include "windows/program_windows.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using varnelo::test::HttpReply;
using varnelo::test::Reply;

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void PumpFor(std::chrono::milliseconds duration) {
  const auto end = Clock::now() + duration;
  while (Clock::now() < end) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(2ms);
  }
}

// Runs the program's main loop until no handler waits any more.
void RunMainLoopUntilIdle(const varnelo::HandlerRunner& runner) {
  wxGUIEventLoop loop;
  struct Watch {
    const varnelo::HandlerRunner& runner;
    wxGUIEventLoop& loop;
    static gboolean Check(gpointer data) {
      auto* watch = static_cast<Watch*>(data);
      if (watch->runner.phase() != varnelo::HandlerPhase::kIdle) return G_SOURCE_CONTINUE;
      watch->loop.ScheduleExit();
      return G_SOURCE_REMOVE;
    }
  } watch{runner, loop};
  g_timeout_add(1, &Watch::Check, &watch);
  loop.Run();
}

// The times at which a 10 ms timer of the main loop ran.
struct TickLog {
  std::vector<Clock::time_point> ticks;
  static gboolean Tick(gpointer self) {
    static_cast<TickLog*>(self)->ticks.push_back(Clock::now());
    return G_SOURCE_CONTINUE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> stalls;
  for (int i = 1; i < argc; ++i) stalls.push_back(std::atoi(argv[i]));
  if (stalls.empty()) stalls = {500, 2000, 5000};

  // An empty desktop, so that the promotional page each lookup opens goes nowhere.
  char desktop[] = "/tmp/varnelo-stall-bench-XXXXXX";
  if (!mkdtemp(desktop)) return 2;
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"})
    setenv(name, desktop, 1);
  varnelo::test::HttpTestServer service;
  setenv("GIO_USE_PROXY_RESOLVER", "libproxy", 1);
  setenv("http_proxy", service.Url("/").c_str(), 1);
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  wxTheApp->SetExitOnFrameDelete(false);
  varnelo::InitPlatform();
  {
    varnelo::Shell shell(varnelo::BuiltInResources(), varnelo::ProgramWindows());
    if (!shell.LoadTemplates().empty() || !shell.LoadWindow(varnelo::WindowId::kMain)) return 2;
    PumpFor(1500ms);  // shown, and the web views' first pages asked for
    varnelo::WindowModel* window = shell.LiveWindow(varnelo::WindowId::kMain);
    auto* number = window ? window->FindAs<varnelo::EditBox>("编辑框4") : nullptr;
    auto* lookup = window ? window->FindAs<varnelo::Button>("综合查询") : nullptr;
    if (!number || !lookup) return 2;

    std::printf("%-10s %-12s %-14s %s\n", "stall", "lookup", "largest gap", "timer runs");
    for (std::size_t i = 0; i < stalls.size(); ++i) {
      const std::string n = std::to_string(40000 + i);
      service.SetReply("http://wpa.qq.com/pa?p=1:" + n + ":41",
                       Reply()
                           .Pause(std::chrono::milliseconds(stalls[i]))
                           .Send(HttpReply(200, {}, "GIF89a not online")));
      number->SetContent(n);
      TickLog log;
      const guint source = g_timeout_add(10, &TickLog::Tick, &log);
      const auto start = Clock::now();
      lookup->Click();  // the lookup waits for its first fetch
      RunMainLoopUntilIdle(shell.runner());
      const auto end = Clock::now();
      g_source_remove(source);
      std::vector<Clock::time_point> times = {start};
      times.insert(times.end(), log.ticks.begin(), log.ticks.end());
      times.push_back(end);
      Clock::duration gap{};
      for (std::size_t t = 1; t < times.size(); ++t) gap = std::max(gap, times[t] - times[t - 1]);
      auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::duration<double, std::milli>>(d).count();
      };
      std::printf("%-10s %-12s %-14s %zu\n", (std::to_string(stalls[i]) + " ms").c_str(),
                  (std::to_string(static_cast<int>(ms(end - start))) + " ms").c_str(),
                  (std::to_string(static_cast<int>(ms(gap))) + " ms").c_str(), log.ticks.size());
      PumpFor(200ms);
    }
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  rmdir(desktop);
  return 0;
}
