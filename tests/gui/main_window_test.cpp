// MainWindow on a real display: layout, keyboard, input filter, pages, scrolling.

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "app/window_frame.h"
#include "controls/tab_control.h"
#include "controls/vscroll_bar.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "windows/lookup/lookup_handlers.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::RectInClient;

constexpr WindowId kMain = WindowId::kMain;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell = gui_test::MakeProgramShell();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(shell->LoadWindow(kMain));
    frame = shell->LiveFrame(kMain);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    Pump(100ms);
  }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }
  Text Content(const char* name) { return shell->ReadText(kMain, name, Property::kContent); }
  void FocusControl(const char* name) {
    shell->LiveWindow(kMain)->Find(name)->view()->TakeFocus();
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kMain) == name; }));
  }

  std::unique_ptr<Shell> shell;
  WindowFrame* frame = nullptr;
};

TEST_F(MainWindowTest, FrameAndControlsSitWhereTheTemplateSays) {
  EXPECT_EQ(frame->GetSize(), wxSize(476, 541));
  const wxRect screen = wxDisplay(0u).GetGeometry();
  EXPECT_TRUE(PumpUntil([&] {
    return frame->GetPosition() ==
           wxPoint((screen.width - 476) / 2, (screen.height - 541) / 2);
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
  EXPECT_FALSE(gui_test::WindowOf(*shell, kMain, "QQ签名查询")->IsShownOnScreen());
  // The scroll bar lies wholly right of the frame's visible area.
  EXPECT_GE(RectInClient(*shell, kMain, "纵向滚动条1").x, 8 + 456);
  EXPECT_FALSE(gui_test::WindowOf(*shell, kMain, "按钮7")->IsEnabled());
}

TEST_F(MainWindowTest, TypedCharactersAreFilteredPastedTextIsNot) {
  gui_test::Click(*shell, kMain, "编辑框4");
  ASSERT_EQ(gui_test::FocusedControl(*shell, kMain), "编辑框4");
  wxUIActionSimulator sim;
  sim.Text("12a3-x");
  Pump(100ms);
  EXPECT_EQ(Content("编辑框4"), "123-");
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
  auto press_tab = [&](int modifiers) {
    sim.Char(WXK_TAB, modifiers);
    Pump(60ms);
    return gui_test::FocusedControl(*shell, kMain);
  };
  EXPECT_EQ(press_tab(wxMOD_NONE), "综合查询");
  EXPECT_EQ(press_tab(wxMOD_NONE), "按钮2");
  EXPECT_EQ(press_tab(wxMOD_SHIFT), "综合查询");
  EXPECT_EQ(press_tab(wxMOD_SHIFT), "编辑框4");
  EXPECT_EQ(press_tab(wxMOD_SHIFT), "刷钻工具");  // wraps to the end
  // Once 按钮7 takes input it comes right after 综合查询.
  shell->Write(kMain, "标签2", Property::kTitle, OnlineStatusText());
  ASSERT_TRUE(PumpUntil([&] { return gui_test::WindowOf(*shell, kMain, "按钮7")->IsEnabled(); }));
  FocusControl("综合查询");
  EXPECT_EQ(press_tab(wxMOD_NONE), "按钮7");
}

TEST_F(MainWindowTest, EnterClicksNothingAndEscCloses) {
  FocusControl("综合查询");
  wxUIActionSimulator sim;
  sim.Char(WXK_RETURN);
  Pump(100ms);
  ASSERT_TRUE(shell->LiveWindow(kMain));
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return shell->LiveWindow(kMain) == nullptr; }));
}

TEST_F(MainWindowTest, ClickingATabSwitchesPages) {
  auto* tab = shell->LiveWindow(kMain)->FindAs<TabControl>("选择夹1");
  wxWindow* tab_window = gui_test::WindowOf(*shell, kMain, "选择夹1");
  wxUIActionSimulator sim;
  // Walk right along the header row until the second tab takes the click.
  for (int x = 20; x < 400 && tab->current_page() == 0; x += 20) {
    sim.MouseMove(tab_window->ClientToScreen(wxPoint(x, 12)));
    Pump(20ms);
    sim.MouseClick();
    Pump(40ms);
  }
  ASSERT_EQ(tab->current_page(), 1);
  EXPECT_TRUE(gui_test::WindowOf(*shell, kMain, "QQ签名查询")->IsShownOnScreen());
  EXPECT_FALSE(gui_test::WindowOf(*shell, kMain, "按钮2")->IsShownOnScreen());
  EXPECT_FALSE(gui_test::WindowOf(*shell, kMain, "超文本浏览框2")->IsShownOnScreen());
}

TEST_F(MainWindowTest, ScrollingMovesTheFrameAndEverythingInIt) {
  auto* bar = shell->LiveWindow(kMain)->FindAs<VScrollBar>("纵向滚动条1");
  const wxRect edit_before = RectInClient(*shell, kMain, "编辑框4");
  bar->ApplyUserAction(ScrollAction::kPageDown);  // position 1 -> 11
  EXPECT_EQ(shell->ReadInt(kMain, "外形框1", Property::kTop), -11);
  Pump(50ms);
  EXPECT_EQ(RectInClient(*shell, kMain, "外形框1").y, -11);
  EXPECT_EQ(RectInClient(*shell, kMain, "编辑框4").y, edit_before.y - 19);
  EXPECT_EQ(RectInClient(*shell, kMain, "外形框1").x, 8);
}

TEST_F(MainWindowTest, TimerFollowsTheStatusLabel) {
  wxWindow* chat = gui_test::WindowOf(*shell, kMain, "按钮7");
  shell->Write(kMain, "标签2", Property::kTitle, OnlineStatusText());
  EXPECT_TRUE(PumpUntil([&] { return chat->IsEnabled(); }, 1s));
  shell->Write(kMain, "标签2", Property::kTitle, Gbk(" < 在线 >"));
  EXPECT_TRUE(PumpUntil([&] { return !chat->IsEnabled(); }, 1s));
}

TEST_F(MainWindowTest, AuxiliaryWindowsOpenOnceAndComeBackFresh) {
  gui_test::Click(*shell, kMain, "wapQQ");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kWapLight) != nullptr; }));
  WindowFrame* wap = shell->LiveFrame(WindowId::kWapLight);
  wap->Iconize(true);
  Pump(200ms);
  gui_test::Click(*shell, kMain, "wapQQ");
  EXPECT_EQ(shell->LiveFrame(WindowId::kWapLight), wap);  // no second window
  EXPECT_TRUE(PumpUntil([&] { return !wap->IsIconized(); }));

  gui_test::Click(*shell, kMain, "刷钻工具");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) != nullptr; }));
  shell->Write(WindowId::kDiamond, "编辑框1", Property::kContent, Text("42"));
  shell->LiveFrame(WindowId::kDiamond)->Close();
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) == nullptr; }));
  gui_test::Click(*shell, kMain, "刷钻工具");
  ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(WindowId::kDiamond) != nullptr; }));
  EXPECT_EQ(shell->ReadText(WindowId::kDiamond, "编辑框1", Property::kContent), "123456789");
}

}  // namespace
}  // namespace varnelo
