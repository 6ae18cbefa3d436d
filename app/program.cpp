#include "app/program.h"

#include <curl/curl.h>
#include <malloc.h>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

#include "app/engine_after_paint.h"
#include "app/platform.h"
#include "app/shell.h"
#include "app/window_frame.h"

namespace varnelo {
namespace {

// The program reads no command line, so the toolkit's own option parsing stays off.
class ToolkitApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

int RunProgram(ResourceBundle resources, WindowCatalog windows, int argc, char** argv) {
  // Fetched bodies reach megabytes. Once such a block is freed, glibc raises its mmap
  // threshold and serves later big blocks from the heap, which it keeps resident after
  // they are freed: memory stepped up by tens of MiB after a few large replies. A fixed
  // threshold gives big blocks back to the system as soon as they are freed.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  wxApp::SetInstance(new ToolkitApp);
  if (!wxEntryStart(argc, argv)) return -1;
  wxTheApp->CallOnInit();
  wxTheApp->SetExitOnFrameDelete(false);
  InitPlatform();
  // libcurl and its TLS library are set up by the first fetch (HttpSession), not here:
  // about 1.7 MiB that a program never used for a lookup does not hold.

  int exit_code = 0;
  {
    Shell shell(resources, windows);
    // MainWindow is drawn before the web engine starts; its web views join once it is.
    HoldWebEngineUntilFirstPaint();
    if (const std::string error = shell.LoadTemplates(); !error.empty()) {
      // For whoever builds the program; the user sees the message box.
      std::fprintf(stderr, "varnelo: %s\n", error.c_str());
      shell.ReportFatal(FatalStep::kReadTemplates);
    } else if (!shell.LoadWindow(WindowId::kMain)) {
      shell.ReportFatal(FatalStep::kBuildStartWindow);
    } else {
      StartWebEngineOncePainted(shell.LiveFrame(WindowId::kMain));
      shell.SetLoopRunning();
      if (shell.AnyWindowLive()) wxTheApp->MainLoop();
    }
    exit_code = shell.exit_code();
  }

  curl_global_cleanup();  // balances the first fetch's set-up; nothing when none ran
  wxTheApp->OnExit();
  wxEntryCleanup();
  return exit_code;
}

}  // namespace varnelo
