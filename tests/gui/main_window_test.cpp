// MainWindow on a real display: layout, keyboard, input filter, pages, scrolling.

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "app/window_frame.h"
#include "controls/edit_box/edit_box.h"
#include "controls/label/label.h"
#include "controls/tab/tab_control.h"
#include "controls/vscroll_bar/vscroll_bar.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "windows/lookup/lookup_handlers.h"
#include "windows/program_windows.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::ControlNamed;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::RectInClient;
using gui_test::WindowNamed;

constexpr WindowId kMain = WindowId::kMain;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell = gui_test::MakeProgramShell();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(gui_test::OpenWindow(*shell, kMain));
    frame = shell->LiveFrame(kMain);
    Pump(100ms);
  }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }
  Text Content(const char* name) { return ControlNamed<EditBox>(*shell, kMain, name).content(); }
  void SetStatus(const Text& title) { ControlNamed<Label>(*shell, kMain, "标签2").SetTitle(title); }
  void FocusControl(const char* name) {
    ControlView* view = ControlNamed(*shell, kMain, name).view();
    ASSERT_NE(view, nullptr);
    view->TakeFocus();
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == name; }));
  }

  std::unique_ptr<Shell> shell;
  WindowFrame* frame = nullptr;
};

TEST_F(MainWindowTest, FrameAndControlsSitWhereTheTemplateSays) {
  EXPECT_EQ(frame->GetSize(), wxSize(476, 541));
  const wxRect screen = wxDisplay(0u).GetGeometry();
  EXPECT_TRUE(PumpUntil([&] {
    return frame->GetPosition() == wxPoint((screen.width - 476) / 2, (screen.height - 541) / 2);
  }));
  struct Expected {
    const char* name;
    wxRect rect;  // in the window's client area
  };
  // Offsets: 外形框1 (8,8); 分组框1 (8,8) in it; 选择夹1 (8,80) in it, whose pages start at
  // its own top; 分组框2 (8,24) on page 0.
  const Expected table[] = {
      {"外形框1", {8, 8, 456, 472}},
      {"编辑框4", {8 + 8 + 62, 8 + 8 + 26, 247, 21}},
      {"综合查询", {8 + 8 + 330, 8 + 8 + 24, 88, 24}},
      {"QQ头像动态", {8 + 8 + 9, 8 + 8 + 19, 40, 40}},
      {"选择夹1", {16, 88, 440, 384}},
      {"QQ秀大地址", {16 + 8, 88 + 136, 128, 21}},
      {"超文本浏览框2", {16 + 400, 88 + 328, 1, 1}},
      {"图片框3", {16 + 8 + 10, 88 + 24 + 16, 110, 56}},
      {"刷钻工具", {16 + 8 + 328, 88 + 24 + 46, 88, 24}},
      {"标签2", {16 + 8 + 64, 88 + 24 + 81, 59, 25}},
      {"超级链接框1", {8, 480, 191, 24}},
      {"超级链接框2", {253, 480, 208, 24}},
  };
  for (const Expected& e : table) EXPECT_EQ(RectInClient(*shell, kMain, e.name), e.rect) << e.name;
  EXPECT_FALSE(WindowNamed(*shell, kMain, "QQ签名查询").IsShownOnScreen());
  // The scroll bar lies wholly right of the frame's visible area.
  EXPECT_GE(RectInClient(*shell, kMain, "纵向滚动条1").x, 8 + 456);
  EXPECT_FALSE(WindowNamed(*shell, kMain, "按钮7").IsEnabled());
}

TEST_F(MainWindowTest, TypedCharactersAreFilteredPastedTextIsNot) {
  gui_test::Click(*shell, kMain, "编辑框4");
  ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == "编辑框4"; }));
  wxUIActionSimulator sim;
  sim.Text("12a3-x");
  EXPECT_TRUE(PumpUntil([&] { return Content("编辑框4") == "123-"; }, 2s)) << Content("编辑框4");
  // Select all and paste the same characters: they all stay.
  sim.Char('a', wxMOD_CONTROL);
  Pump(50ms);
  if (wxTheClipboard->Open()) {
    wxTheClipboard->SetData(new wxTextDataObject("12a3"));
    wxTheClipboard->Close();
  }
  sim.Char('v', wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return Content("编辑框4") == "12a3"; }, 2s)) << Content("编辑框4");
}

TEST_F(MainWindowTest, TabAndShiftTabFollowTheFocusRule) {
  FocusControl("编辑框4");
  wxUIActionSimulator sim;
  // Presses Tab and waits for the focus to settle on `expected`.
  auto tab_reaches = [&](int modifiers, const std::string& expected) {
    sim.Char(WXK_TAB, modifiers);
    return PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == expected; }, 2s)
               ? ::testing::AssertionSuccess()
               : ::testing::AssertionFailure()
                     << "focus on \"" << gui_test::FocusedControl(*shell, kMain) << "\", not \""
                     << expected << "\"";
  };
  EXPECT_TRUE(tab_reaches(wxMOD_NONE, "综合查询"));
  EXPECT_TRUE(tab_reaches(wxMOD_NONE, "按钮2"));
  EXPECT_TRUE(tab_reaches(wxMOD_SHIFT, "综合查询"));
  EXPECT_TRUE(tab_reaches(wxMOD_SHIFT, "编辑框4"));
  EXPECT_TRUE(tab_reaches(wxMOD_SHIFT, "刷钻工具"));  // wraps to the end
  // Once 按钮7 takes input it comes right after 综合查询.
  SetStatus(OnlineStatusText());
  ASSERT_TRUE(PumpUntil([&] { return WindowNamed(*shell, kMain, "按钮7").IsEnabled(); }));
  FocusControl("综合查询");
  EXPECT_TRUE(tab_reaches(wxMOD_NONE, "按钮7"));
}

TEST_F(MainWindowTest, EnterClicksNothingAndEscCloses) {
  FocusControl("综合查询");
  wxUIActionSimulator sim;
  sim.Char(WXK_RETURN);
  Pump(100ms);  // time for a click to happen, if Enter wrongly made one
  ASSERT_TRUE(shell->LiveWindow(kMain));
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return shell->LiveWindow(kMain) == nullptr; }));
}

TEST_F(MainWindowTest, ClickingATabSwitchesPages) {
  auto& tab = ControlNamed<TabControl>(*shell, kMain, "选择夹1");
  wxWindow& tab_window = WindowNamed(*shell, kMain, "选择夹1");
  wxUIActionSimulator sim;
  // Walk right along the header row until the second tab takes the click.
  for (int x = 20; x < 400 && tab.current_page() == 0; x += 20) {
    sim.MouseMove(tab_window.ClientToScreen(wxPoint(x, 12)));
    Pump(20ms);
    sim.MouseClick();
    PumpUntil([&] { return tab.current_page() != 0; }, 100ms);
  }
  ASSERT_EQ(tab.current_page(), 1);
  EXPECT_TRUE(WindowNamed(*shell, kMain, "QQ签名查询").IsShownOnScreen());
  EXPECT_FALSE(WindowNamed(*shell, kMain, "按钮2").IsShownOnScreen());
  EXPECT_FALSE(WindowNamed(*shell, kMain, "超文本浏览框2").IsShownOnScreen());
}

TEST_F(MainWindowTest, StartsOnTheNumberBox) {
  EXPECT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == "编辑框4"; }))
      << "focus on \"" << gui_test::FocusedControl(*shell, kMain) << "\"";
}

TEST_F(MainWindowTest, PageKeysSwitchPagesAsAClickDoes) {
  auto& tab = ControlNamed<TabControl>(*shell, kMain, "选择夹1");
  const int pages = static_cast<int>(tab.pages().size());
  ASSERT_GE(pages, 2);
  FocusControl("编辑框4");
  wxUIActionSimulator sim;
  struct Step {
    int key;
    int modifiers;
    int pages_on;  // pages forward, negative for back
  };
  const Step steps[] = {
      {WXK_PAGEDOWN, wxMOD_CONTROL, 1}, {WXK_PAGEUP, wxMOD_CONTROL, -1},
      {WXK_PAGEUP, wxMOD_CONTROL, -1},  // wraps to the last page
      {WXK_TAB, wxMOD_CONTROL, 1},      {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, -1},
  };
  for (const Step& step : steps) {
    const int expected = (tab.current_page() + step.pages_on + pages) % pages;
    sim.Char(step.key, step.modifiers);
    EXPECT_TRUE(PumpUntil([&] { return tab.current_page() == expected; }, 2s))
        << "key " << step.key << " left page " << tab.current_page() << ", not " << expected;
  }
  // From inside a page the keys still reach the window; the page's controls follow.
  while (tab.current_page() != 1) {
    const int before = tab.current_page();
    sim.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return tab.current_page() != before; }, 2s));
  }
  ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == "QQ签名查询"; }))
      << "focus on \"" << gui_test::FocusedControl(*shell, kMain) << "\"";
  EXPECT_TRUE(WindowNamed(*shell, kMain, "QQ签名查询").IsShownOnScreen());
  sim.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
  EXPECT_TRUE(PumpUntil([&] { return tab.current_page() == 2 % pages; }, 2s));
  EXPECT_FALSE(WindowNamed(*shell, kMain, "QQ签名查询").IsShownOnScreen());
  // Plain Page Down belongs to the focused control, not the tab control.
  const int page = tab.current_page();
  sim.Char(WXK_PAGEDOWN);
  Pump(100ms);
  EXPECT_EQ(tab.current_page(), page);
}

TEST_F(MainWindowTest, ScrollingMovesTheFrameAndEverythingInIt) {
  auto& bar = ControlNamed<VScrollBar>(*shell, kMain, "纵向滚动条1");
  const wxRect edit_before = RectInClient(*shell, kMain, "编辑框4");
  bar.ApplyUserAction(ScrollAction::kPageDown);  // position 1 -> 11
  EXPECT_EQ(ControlNamed(*shell, kMain, "外形框1").top(), -11);
  EXPECT_TRUE(PumpUntil([&] {
    return RectInClient(*shell, kMain, "外形框1").y == -11 &&
           RectInClient(*shell, kMain, "编辑框4").y == edit_before.y - 19;
  })) << RectInClient(*shell, kMain, "编辑框4").y;
  EXPECT_EQ(RectInClient(*shell, kMain, "外形框1").x, 8);
}

TEST_F(MainWindowTest, TimerFollowsTheStatusLabelAndRestsWhileNothingChanges) {
  // Count the ticks that reach the handler, in a MainWindow of its own.
  shell.reset();
  int ticks = 0;
  const gui_test::CountedHandler counted(ProgramWindows(), kMain, "UpdateChatButton", ticks);
  struct CloseFirst {  // the shell goes before the counted handler, however the test ends
    std::unique_ptr<Shell>& shell;
    ~CloseFirst() { shell.reset(); }
  } close_first{shell};
  shell = gui_test::MakeProgramShell(counted.catalog());
  ASSERT_TRUE(shell);
  ASSERT_TRUE(gui_test::OpenWindow(*shell, kMain));
  wxWindow& chat = WindowNamed(*shell, kMain, "按钮7");
  // A second with nothing changing: a 10 ms timer that kept ticking would tick about a
  // hundred times.
  Pump(200ms);
  ticks = 0;
  Pump(1s);
  EXPECT_LE(ticks, 5);

  SetStatus(OnlineStatusText());
  EXPECT_TRUE(PumpUntil([&] { return chat.IsEnabled(); }, 1s));
  SetStatus(Gbk(" < 在线 >"));
  EXPECT_TRUE(PumpUntil([&] { return !chat.IsEnabled(); }, 1s));
  SetStatus(OnlineStatusText());
  EXPECT_TRUE(PumpUntil([&] { return chat.IsEnabled(); }, 1s));
}

TEST_F(MainWindowTest, AuxiliaryWindowsOpenOnceAndComeBackFresh) {
  gui_test::Click(*shell, kMain, "wapQQ");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kWapLight) != nullptr; }));
  WindowFrame* wap = shell->LiveFrame(WindowId::kWapLight);
  ASSERT_NE(wap, nullptr);
  wap->Iconize(true);
  ASSERT_TRUE(PumpUntil([&] { return wap->IsIconized(); }));
  gui_test::Click(*shell, kMain, "wapQQ");
  EXPECT_EQ(shell->LiveFrame(WindowId::kWapLight), wap);  // no second window
  EXPECT_TRUE(PumpUntil([&] { return !wap->IsIconized(); }));

  gui_test::Click(*shell, kMain, "刷钻工具");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) != nullptr; }));
  ControlNamed<EditBox>(*shell, WindowId::kDiamond, "编辑框1").SetContent(Text("42"));
  gui_test::FrameOf(*shell, WindowId::kDiamond).Close();
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) == nullptr; }));
  gui_test::Click(*shell, kMain, "刷钻工具");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) != nullptr; }));
  EXPECT_EQ(ControlNamed<EditBox>(*shell, WindowId::kDiamond, "编辑框1").content(), "123456789");
}

}  // namespace
}  // namespace varnelo
