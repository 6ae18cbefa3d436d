// Control kinds on a real display: common events before the control's own handling,
// fonts from the stored description, radio groups, scroll bar clicks, timer ticks.

#include <functional>

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/group_box/group_box.h"
#include "controls/hyper_linker/hyper_linker.h"
#include "controls/label/label.h"
#include "controls/pic_box/pic_box.h"
#include "controls/radio_box/radio_box.h"
#include "controls/shape_box/shape_box.h"
#include "controls/tab/tab_control.h"
#include "controls/timer/timer.h"
#include "controls/widgets/widget.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/model/test_templates.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::ControlNamed;
using gui_test::EventNumber;
using gui_test::Pump;
using gui_test::PumpUntil;
using testing::Named;

constexpr WindowId kId = WindowId::kFlood;
constexpr int kLeftButtonDown = EventNumber(CommonEvent::kLeftButtonDown);
constexpr int kClick = EventNumber(ButtonEvent::kClick);

ControlTemplate Make(const KindDescriptor& kind, const char* name, wxRect rect) {
  return MakeControlTemplate(kind, name, rect.x, rect.y, rect.width, rect.height);
}

class ControlsTest : public ::testing::Test {
 protected:
  // `more_handlers` registers handlers of the test's own before the window is built.
  // With `closes_itself` the window may go again before it is ever active.
  void Build(std::vector<ControlTemplate> controls, const std::function<void()>& more_handlers = {},
             bool closes_itself = false) {
    const WindowTemplate t = gui_test::MakeWindow(kId, 300, 200, std::move(controls));
    shell = std::make_unique<Shell>(BuiltInResources(), windows.catalog(), TemplateSet{{kId, t}});
    windows.Add(kId, "Count", [this](const HandlerCall& call) {
      ++count;
      last_args = call.args;
      return HandlerResult();
    });
    windows.Add(kId, "Swallow", [this](const HandlerCall&) {
      ++swallowed;
      return HandlerResult(0);
    });
    if (more_handlers) more_handlers();
    if (closes_itself) {
      ASSERT_TRUE(shell->LoadWindow(kId));
      return;
    }
    ASSERT_TRUE(gui_test::OpenWindow(*shell, kId));
    Pump(100ms);
  }
  void TearDown() override { shell.reset(); }

  gui_test::TestWindows windows;
  std::unique_ptr<Shell> shell;
  int count = 0, swallowed = 0;
  EventArgs last_args;
};

TEST_F(ControlsTest, CommonEventsComeFirstAndFalseSwallowsTheInput) {
  auto swallowing = Make(Button::Descriptor(), "swallowing", {10, 10, 88, 24});
  swallowing.events = {{kLeftButtonDown, "Swallow"}, {kClick, "Count"}};
  auto passing = Make(Button::Descriptor(), "passing", {110, 10, 88, 24});
  passing.events = {{kLeftButtonDown, "DoNothing"}, {kClick, "Count"}};
  auto box = Make(PicBox::Descriptor(), "box", {10, 50, 60, 40});
  box.events = {{kLeftButtonDown, "Count"}};
  Build({swallowing, passing, box});

  gui_test::Click(*shell, kId, "swallowing");
  EXPECT_TRUE(PumpUntil([&] { return swallowed == 1; }));
  EXPECT_EQ(count, 0);  // the button never saw the press, so no Click
  gui_test::Click(*shell, kId, "passing");
  EXPECT_TRUE(PumpUntil([&] { return count == 1; }));
  gui_test::Click(*shell, kId, "box");
  ASSERT_TRUE(PumpUntil([&] { return count == 2; }));
  EXPECT_EQ(last_args.values[0], 30);  // the middle of the 60 × 40 box
  EXPECT_EQ(last_args.values[1], 20);
}

TEST_F(ControlsTest, DisabledButtonRaisesNoClick) {
  auto button = Make(Button::Descriptor(), "b", {10, 10, 88, 24});
  button.disabled = true;
  button.events = {{kClick, "Count"}};
  Build({button});
  gui_test::Click(*shell, kId, "b");
  Pump(100ms);  // time for a click to arrive, if the disabled button let one through
  EXPECT_EQ(count, 0);
  ControlNamed(*shell, kId, "b").SetDisabled(false);
  gui_test::Click(*shell, kId, "b");
  EXPECT_TRUE(PumpUntil([&] { return count == 1; }));
}

TEST_F(ControlsTest, RadioBoxesOfOneContainerFormAGroup) {
  Build({Make(RadioBox::Descriptor(), "a", {10, 10, 16, 16}),
         Make(RadioBox::Descriptor(), "b", {40, 10, 16, 16})});
  auto& a = ControlNamed<RadioBox>(*shell, kId, "a");
  auto& b = ControlNamed<RadioBox>(*shell, kId, "b");
  gui_test::Click(*shell, kId, "a");
  ASSERT_TRUE(PumpUntil([&] { return a.checked(); }));
  gui_test::Click(*shell, kId, "b");
  ASSERT_TRUE(PumpUntil([&] { return b.checked(); }));
  EXPECT_FALSE(a.checked());
  // What the buttons show agrees: one on, one off.
  auto shown = [&](const char* name) {
    auto* radio = dynamic_cast<wxRadioButton*>(&gui_test::WindowNamed(*shell, kId, name));
    return radio && radio->GetValue();
  };
  EXPECT_FALSE(shown("a"));
  EXPECT_TRUE(shown("b"));
  a.SetChecked(true);
  EXPECT_TRUE(shown("a"));
  EXPECT_FALSE(shown("b"));
  EXPECT_EQ(gui_test::WindowNamed(*shell, kId, "a").GetSize(), wxSize(16, 16));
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
  auto timer = Make(Timer::Descriptor(), "ticker", {0, 0, 32, 32});
  timer.EditSettings<TimerSettings>().interval = 20;
  constexpr int kTick = EventNumber(TimerEvent::kTick);
  timer.events = {{kTick, "Count"}};
  Build({timer});
  count = 0;
  Pump(300ms);
  EXPECT_GE(count, 5);  // 15 at 20 ms, with room for a slow machine
  EXPECT_LE(count, 16);

  // Interval 0 from inside a tick: no tick after that one.
  timer.events = {{kTick, "Stop"}};
  shell.reset();
  count = 0;
  Build({timer}, [this] {
    windows.Add(kId, "Stop", [this](const HandlerCall& call) {
      ++count;
      Named<Timer>(call.window, "ticker").SetInterval(0);
      return HandlerResult();
    });
  });
  Pump(200ms);
  EXPECT_EQ(count, 1);

  // A tick that closes its window: the window goes and nothing ticks into it after.
  timer.events = {{kTick, "Close"}};
  shell.reset();
  count = 0;
  Build(
      {timer},
      [this] {
        windows.Add(kId, "Close", [this](const HandlerCall&) {
          ++count;
          gui_test::FrameOf(*shell, kId).Close(true);
          return HandlerResult();
        });
      },
      /*closes_itself=*/true);
  EXPECT_TRUE(PumpUntil([&] { return shell->LiveFrame(kId) == nullptr; }));
  Pump(100ms);
  EXPECT_EQ(count, 1);
}

// Kinds that take no focus keep it where it is when clicked: the caret stays in the
// edit box and typing goes on there.
TEST_F(ControlsTest, ClickOnAControlThatTakesNoFocusLeavesTheFocus) {
  // The link has no address, so a click on it opens nothing.
  Build({Make(EditBox::Descriptor(), "edit", {10, 10, 120, 21}),
         Make(Label::Descriptor(), "label", {150, 10, 60, 20}),
         Make(PicBox::Descriptor(), "pic", {10, 40, 40, 40}),
         Make(ShapeBox::Descriptor(), "shape", {60, 40, 40, 40}),
         Make(GroupBox::Descriptor(), "group", {110, 40, 60, 50}),
         Make(TabControl::Descriptor(), "tab", {180, 40, 100, 60}),
         Make(HyperLinker::Descriptor(), "link", {10, 100, 80, 24})});
  auto& edit = ControlNamed<EditBox>(*shell, kId, "edit");
  gui_test::Click(*shell, kId, "edit");
  ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kId) == "edit"; }));
  wxUIActionSimulator sim;
  std::string typed;
  for (const char* passive : {"label", "pic", "shape", "group", "tab", "link", ""}) {
    SCOPED_TRACE(*passive ? passive : "the window itself");
    if (*passive) {
      gui_test::Click(*shell, kId, passive);
    } else {
      sim.MouseMove(gui_test::FrameOf(*shell, kId).ClientToScreen(wxPoint(250, 150)));
      Pump(30ms);
      sim.MouseClick();
      Pump(50ms);
    }
    EXPECT_EQ(gui_test::FocusedControl(*shell, kId), "edit");
    typed += '7';
    sim.Text("7");
    EXPECT_TRUE(PumpUntil([&] { return edit.content() == typed; }));
    typed = edit.content();
  }
}

// Pixels of the selection highlight: saturated blue, unlike the black text on white.
int HighlightPixels(const wxImage& image) {
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 120) ++count;
  return count;
}

// HideSelection: a box that hides it shows its selection only while it has the focus,
// and keeps it for when the focus comes back; the others always show it.
TEST_F(ControlsTest, SelectionShowsWhileFocusedUnlessTheBoxKeepsShowingIt) {
  struct Box {
    const char* name;
    bool hide, multiline;
  };
  const Box boxes[] = {{"hides", true, false},
                       {"shows", false, false},
                       {"hides lines", true, true},
                       {"shows lines", false, true}};
  std::vector<ControlTemplate> controls;
  int top = 10;
  for (const Box& b : boxes) {
    auto t = Make(EditBox::Descriptor(), b.name, {10, top, 200, b.multiline ? 48 : 21});
    top += b.multiline ? 54 : 27;
    auto& settings = t.EditSettings<EditBoxSettings>();
    settings.hide_selection = b.hide;
    settings.multiline = b.multiline;
    settings.content = "8888888888";
    controls.push_back(t);
  }
  controls.push_back(Make(Button::Descriptor(), "elsewhere", {220, 10, 60, 24}));
  Build(controls);
  auto highlight = [&](const char* name) {
    return HighlightPixels(gui_test::CaptureControl(*shell, kId, name));
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    Widget* widget = WidgetOf(ControlNamed(*shell, kId, b.name));
    auto* text = widget ? dynamic_cast<wxTextCtrl*>(widget->focus_target()) : nullptr;
    ASSERT_NE(text, nullptr);
    text->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kId) == b.name; }));
    text->SetSelection(0, 5);
    EXPECT_TRUE(PumpUntil([&] { return highlight(b.name) > 100; }));
    gui_test::WindowNamed(*shell, kId, "elsewhere").SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kId) == "elsewhere"; }));
    if (b.hide) {
      EXPECT_TRUE(PumpUntil([&] { return highlight(b.name) == 0; })) << highlight(b.name);
    } else {
      Pump(100ms);  // time for the highlight to go, if it wrongly did
      EXPECT_GT(highlight(b.name), 100);
    }
    long from = 0, to = 0;
    text->GetSelection(&from, &to);
    EXPECT_EQ(std::make_pair(from, to), std::make_pair(0L, 5L)) << "the selection itself stays";
  }
}

}  // namespace
}  // namespace varnelo
