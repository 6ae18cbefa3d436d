// Starts the toolkit on the test display, then runs the tests.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "app/platform.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/theme_assets.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  varnelo::gui_test::Handlers();
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
  wxTheApp->SetExitOnFrameDelete(false);
  varnelo::InitPlatform();
  if (!varnelo::gui_test::ThemeAssetsReady()) return 1;
  const int rc = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
