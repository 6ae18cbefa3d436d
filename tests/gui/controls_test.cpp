// Control kinds on a real display: common events before the control's own handling,
// fonts from the stored description, radio groups, scroll bar clicks, timer ticks.

#include <functional>

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include "app/window_frame.h"
#include "controls/radio_box.h"
#include "controls/widgets/widget.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;

constexpr WindowId kId = WindowId::kFlood;

ControlTemplate Make(ControlKind kind, const char* name, wxRect rect) {
  return gui_test::MakeControl(kind, name, rect.x, rect.y, rect.width, rect.height);
}

class ControlsTest : public ::testing::Test {
 protected:
  // `more_handlers` registers handlers of the test's own before the window is built.
  void Build(std::vector<ControlTemplate> controls,
             const std::function<void()>& more_handlers = {}) {
    const WindowTemplate t = gui_test::MakeWindow(kId, 300, 200, std::move(controls));
    shell = std::make_unique<Shell>(TemplateSet{{kId, t}}, BuiltInResources());
    shell->handlers().Add("Count", [this](const EventArgs& args) {
      ++count;
      last_args = args;
      return HandlerResult();
    });
    shell->handlers().Add("Swallow", [this](const EventArgs&) {
      ++swallowed;
      return HandlerResult(0);
    });
    if (more_handlers) more_handlers();
    ASSERT_TRUE(shell->LoadWindow(kId));
    ASSERT_TRUE(PumpUntil([&] { return shell->LiveFrame(kId)->IsShownOnScreen(); }));
    Pump(100ms);
  }
  void TearDown() override { shell.reset(); }

  std::unique_ptr<Shell> shell;
  int count = 0, swallowed = 0;
  EventArgs last_args;
};

TEST_F(ControlsTest, CommonEventsComeFirstAndFalseSwallowsTheInput) {
  auto swallowing = Make(ControlKind::kButton, "swallowing", {10, 10, 88, 24});
  swallowing.events = {{event::kLeftButtonDown, "Swallow"}, {event::kClick, "Count"}};
  auto passing = Make(ControlKind::kButton, "passing", {110, 10, 88, 24});
  passing.events = {{event::kLeftButtonDown, "DoNothing"}, {event::kClick, "Count"}};
  auto box = Make(ControlKind::kPicBox, "box", {10, 50, 60, 40});
  box.events = {{event::kLeftButtonDown, "Count"}};
  Build({swallowing, passing, box});

  gui_test::Click(*shell, kId, "swallowing");
  EXPECT_EQ(swallowed, 1);
  EXPECT_EQ(count, 0);  // the button never saw the press, so no Click
  gui_test::Click(*shell, kId, "passing");
  EXPECT_TRUE(PumpUntil([&] { return count == 1; }));
  gui_test::Click(*shell, kId, "box");
  ASSERT_TRUE(PumpUntil([&] { return count == 2; }));
  EXPECT_EQ(last_args.values[0], 30);  // the middle of the 60 × 40 box
  EXPECT_EQ(last_args.values[1], 20);
}

TEST_F(ControlsTest, DisabledButtonRaisesNoClick) {
  auto button = Make(ControlKind::kButton, "b", {10, 10, 88, 24});
  button.disabled = true;
  button.events = {{event::kClick, "Count"}};
  Build({button});
  gui_test::Click(*shell, kId, "b");
  Pump(100ms);
  EXPECT_EQ(count, 0);
  shell->Write(kId, "b", Property::kDisabled, 0);
  gui_test::Click(*shell, kId, "b");
  EXPECT_TRUE(PumpUntil([&] { return count == 1; }));
}

TEST_F(ControlsTest, RadioBoxesOfOneContainerFormAGroup) {
  Build({Make(ControlKind::kRadioBox, "a", {10, 10, 16, 16}),
         Make(ControlKind::kRadioBox, "b", {40, 10, 16, 16})});
  gui_test::Click(*shell, kId, "a");
  gui_test::Click(*shell, kId, "b");
  EXPECT_EQ(shell->ReadInt(kId, "a", Property::kChecked), 0);
  EXPECT_EQ(shell->ReadInt(kId, "b", Property::kChecked), 1);
  // What the buttons show agrees: one on, one off.
  auto shown = [&](const char* name) {
    return static_cast<wxRadioButton*>(gui_test::WindowOf(*shell, kId, name))->GetValue();
  };
  EXPECT_FALSE(shown("a"));
  EXPECT_TRUE(shown("b"));
  shell->Write(kId, "a", Property::kChecked, 1);
  EXPECT_TRUE(shown("a"));
  EXPECT_FALSE(shown("b"));
  EXPECT_EQ(gui_test::WindowOf(*shell, kId, "a")->GetSize(), wxSize(16, 16));
}

TEST(Fonts, StoredDescriptionBecomesTheToolkitFont) {
  const wxFont base = MakeFont(std::nullopt);
  LogFont stored;
  stored.height = -21;
  stored.weight = 700;
  const wxFont bold = MakeFont(stored);
  EXPECT_DOUBLE_EQ(bold.GetFractionalPointSize(), 15.75);  // 21 px at 96 DPI
  EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(bold.GetFaceName(), base.GetFaceName());  // empty face: the default one
  stored.italic = stored.underline = true;
  const wxFont styled = MakeFont(stored);
  EXPECT_EQ(styled.GetStyle(), wxFONTSTYLE_ITALIC);
  EXPECT_TRUE(styled.GetUnderlined());
}

// Ticks come from the main loop; a tick may stop its own timer or close its own window.
TEST_F(ControlsTest, TimerTicksUntilStoppedAndMayCloseItsWindow) {
  auto timer = Make(ControlKind::kTimer, "ticker", {0, 0, 32, 32});
  timer.settings["Interval"] = 20;
  timer.events = {{event::kTick, "Count"}};
  Build({timer});
  count = 0;
  Pump(300ms);
  EXPECT_GE(count, 5);  // 15 at 20 ms, with room for a slow machine
  EXPECT_LE(count, 16);

  // Interval 0 from inside a tick: no tick after that one.
  timer.events = {{event::kTick, "Stop"}};
  shell.reset();
  count = 0;
  Build({timer}, [this] {
    shell->handlers().Add("Stop", [this](const EventArgs&) {
      ++count;
      shell->Write(kId, "ticker", Property::kInterval, 0);
      return HandlerResult();
    });
  });
  Pump(200ms);
  EXPECT_EQ(count, 1);

  // A tick that closes its window: the window goes and nothing ticks into it after.
  timer.events = {{event::kTick, "Close"}};
  shell.reset();
  count = 0;
  Build({timer}, [this] {
    shell->handlers().Add("Close", [this](const EventArgs&) {
      ++count;
      shell->LiveFrame(kId)->Close(true);
      return HandlerResult();
    });
  });
  EXPECT_TRUE(PumpUntil([&] { return shell->LiveFrame(kId) == nullptr; }));
  Pump(100ms);
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace varnelo
