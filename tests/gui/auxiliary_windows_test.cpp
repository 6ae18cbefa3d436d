// The five auxiliary windows on a real display: frames, cut-outs, keys, the show viewer's
// query and the joke window's message. Their pages come from a local server that is the
// proxy for every http address of the process.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <set>
#include <utility>

#include "app/window_frame.h"
#include "controls/edit_box/edit_box.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/radio_box/radio_box.h"
#include "controls/timer/timer.h"
#include "controls/widgets/accessible.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/lookup_message_boxes.h"
#include "tests/gui/web_test_support.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::ControlNamed;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::RectInClient;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;

// Whether the page server has been asked for `url` (absolute, as a proxy sees it).
bool Requested(const std::string& url) { return gui_test::Requested(gui_test::PageServer(), url); }

class AuxiliaryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { shell = gui_test::MakeProgramShell(); }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }
  // Opens `id`; null (and a failure) when it never shows.
  WindowFrame* Open(WindowId id) {
    EXPECT_TRUE(gui_test::OpenWindow(*shell, id));
    Pump(100ms);
    return shell->LiveFrame(id);
  }
  void Focus(WindowId id, const char* name) {
    ControlView* view = ControlNamed(*shell, id, name).view();
    ASSERT_NE(view, nullptr);
    view->TakeFocus();
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, id) == name; }));
  }
  // From `start`, presses Tab once for each of `expected` and waits for the focus to
  // reach it; the controls the focus went to.
  std::vector<std::string> TabRing(WindowId id, const char* start,
                                   const std::vector<std::string>& expected) {
    Focus(id, start);
    std::vector<std::string> ring;
    wxUIActionSimulator sim;
    for (const std::string& next : expected) {
      sim.Char(WXK_TAB);
      PumpUntil([&] { return gui_test::FocusedControl(*shell, id) == next; }, 2s);
      ring.push_back(gui_test::FocusedControl(*shell, id));
    }
    return ring;
  }
  template <typename Kind>
  Kind& Named(WindowId id, const char* name) {
    return ControlNamed<Kind>(*shell, id, name);
  }

  std::unique_ptr<Shell> shell;
};

TEST_F(AuxiliaryWindowTest, FramesSizesAndCutOuts) {
  struct Case {
    WindowId id;
    const char* title;
    wxSize size;
    bool minimise;
    const char* view;
    wxRect view_rect;
    const char* page;
  };
  // clang-format off
  const Case cases[] = {
      {WindowId::kWapLight, "wap点亮器", {200, 307}, false, "超文本浏览框1", {-5, -55, 216, 264},
       "http://www.varnelo.example/wapqq.html"},
      {WindowId::kMobileLight, "点亮手机腾讯网", {200, 288}, false, "超文本浏览框1",
       {-5, -79, 216, 287}, "http://www.varnelo.example/3gqq.html"},
      {WindowId::kFlood, "QQ刷屏器", {272, 273}, true, "统计数据", {8, 8, 1, 1},
       "http://stats.varnelo.example/flood.html"},
      {WindowId::kBareShow, "无背景QQ秀", {159, 323}, false, "无背景QQ秀网页", {-6, 47, 272, 273},
       "http://bareshow.varnelo.example/123456789"},
      {WindowId::kDiamond, "娱乐刷钻精灵", {301, 344}, false, nullptr, {}, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    WindowFrame* frame = Open(c.id);
    ASSERT_NE(frame, nullptr) << c.title;
    EXPECT_EQ(frame->GetTitle().utf8_string(), c.title);
    EXPECT_EQ(frame->GetSize(), c.size) << c.title;
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER)) << c.title;
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX)) << c.title;
    EXPECT_EQ(frame->HasFlag(wxMINIMIZE_BOX), c.minimise) << c.title;
    EXPECT_TRUE(frame->GetIcons().GetIconCount() >= 8) << c.title;  // the application icon
    if (c.view) {
      EXPECT_EQ(RectInClient(*shell, c.id, c.view), c.view_rect) << c.title;
      EXPECT_TRUE(PumpUntil([&] { return Requested(c.page); }, 10s)) << c.page;
    }
    frame->Close();
    ASSERT_TRUE(PumpUntil([&] { return !shell->LiveWindow(c.id); }));
  }
}

TEST_F(AuxiliaryWindowTest, GroupBoxesStackAboveTheFramedPage) {
  Open(WindowId::kWapLight);
  // The page is white; where 分组框1 covers the view's lowest rows, the box shows.
  EXPECT_TRUE(PumpUntil([&] { return Requested("http://www.varnelo.example/wapqq.html"); }, 10s));
  Pump(500ms);
  const wxImage box = gui_test::CaptureControl(*shell, WindowId::kWapLight, "分组框1");
  const wxImage view = gui_test::CaptureControl(*shell, WindowId::kWapLight, "超文本浏览框1");
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  // Row 190 of the client area: inside the box (its row 0 + 5), over the view's row 245.
  EXPECT_EQ(wxColour(box.GetRed(100, 10), box.GetGreen(100, 10), box.GetBlue(100, 10)), face);
  EXPECT_EQ(wxColour(view.GetRed(100, 100), view.GetGreen(100, 100), view.GetBlue(100, 100)),
            *wxWHITE);
}

TEST_F(AuxiliaryWindowTest, TabOrdersAndEsc) {
  Open(WindowId::kFlood);
  auto ring = [&](WindowId id, const char* start, const std::vector<std::string>& expected) {
    EXPECT_EQ(TabRing(id, start, expected), expected);
  };
  // The 1 × 1 web view is one stop: its page's links are not in the ring.
  ring(WindowId::kFlood, "编辑框2", {"按钮3", "统计数据", "编辑框正文", "按钮1", "编辑框2"});
  ring(WindowId::kFlood, "统计数据", {"编辑框正文"});
  Open(WindowId::kDiamond);
  ring(WindowId::kDiamond, "编辑框1", {"按钮1", "单选框1", "单选框2", "单选框3", "编辑框1"});
  Open(WindowId::kBareShow);
  ring(WindowId::kBareShow, "编辑框1", {"按钮1", "编辑框1"});
  for (WindowId id : {WindowId::kBareShow, WindowId::kDiamond, WindowId::kFlood}) {
    WindowFrame* frame = shell->LiveFrame(id);
    ASSERT_NE(frame, nullptr);
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
    Focus(id, id == WindowId::kFlood ? "按钮1" : "编辑框1");
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !shell->LiveWindow(id); })) << WindowIdName(id);
  }
}

TEST_F(AuxiliaryWindowTest, EachWindowStartsOnAControlThatNamesItself) {
  const std::pair<WindowId, const char*> starts[] = {
      {WindowId::kFlood, "按钮1"},
      {WindowId::kDiamond, "编辑框1"},  // not the label before it
      {WindowId::kBareShow, "编辑框1"},
      {WindowId::kWapLight, "超文本浏览框1"},
      {WindowId::kMobileLight, "超文本浏览框1"},
  };
  for (const auto& [id, start] : starts) {
    Open(id);
    EXPECT_TRUE(PumpUntil([&, id = id] { return gui_test::FocusedControl(*shell, id) == start; }))
        << WindowIdName(id) << " starts on \"" << gui_test::FocusedControl(*shell, id) << "\"";
    EXPECT_TRUE(NamesItself(ControlNamed(*shell, id, start))) << WindowIdName(id);
  }
}

TEST_F(AuxiliaryWindowTest, FloodWindowDoesNothingAndReopensFresh) {
  Open(WindowId::kFlood);
  auto content = [&](const char* name) { return Named<EditBox>(WindowId::kFlood, name).content(); };
  const Text instructions = content("编辑框正文");
  EXPECT_NE(instructions.find(Gbk("使用说明：")), std::string::npos);
  // The buttons have no handlers and the timers never tick: pressing changes nothing.
  gui_test::Click(*shell, WindowId::kFlood, "按钮1");
  gui_test::Click(*shell, WindowId::kFlood, "按钮3");
  Pump(200ms);  // time for anything the clicks might have set off
  EXPECT_EQ(content("编辑框正文"), instructions);
  EXPECT_EQ(content("编辑框2"), "1");
  EXPECT_EQ(Named<Timer>(WindowId::kFlood, "时钟1").interval(), 0);
  EXPECT_EQ(Named<Timer>(WindowId::kFlood, "时钟2").interval(), 0);
  Named<EditBox>(WindowId::kFlood, "编辑框2").SetContent("5");
  Named<EditBox>(WindowId::kFlood, "编辑框正文").SetContent("edited");
  gui_test::FrameOf(*shell, WindowId::kFlood).Close();
  ASSERT_TRUE(PumpUntil([&] { return !shell->LiveWindow(WindowId::kFlood); }));
  Open(WindowId::kFlood);
  EXPECT_EQ(content("编辑框2"), "1");
  EXPECT_EQ(content("编辑框正文"), instructions);
}

TEST_F(AuxiliaryWindowTest, ShowViewerLoadsThePageOfTheTypedNumber) {
  Open(WindowId::kBareShow);
  EXPECT_FALSE(gui_test::WindowNamed(*shell, WindowId::kBareShow, "无背景QQ秀网页").IsEnabled());
  struct Case {
    const char* typed;
    const char* address;    // what the view is given and shows
    const char* requested;  // what reaches the server
  };
  const Case cases[] = {
      {"10001", "http://bareshow.varnelo.example/10001", "http://bareshow.varnelo.example/10001"},
      {"", "http://bareshow.varnelo.example/", "http://bareshow.varnelo.example/"},
      // Whatever else is typed is percent-encoded, so it stays the path; the engine's
      // network side writes the letters back, an escaped letter being the same letter.
      {"ab c/?x", "http://bareshow.varnelo.example/%61%62%20%63%2F%3F%78",
       "http://bareshow.varnelo.example/ab%20c%2F%3Fx"},
  };
  auto& view = Named<HtmlViewer>(WindowId::kBareShow, "无背景QQ秀网页");
  for (const Case& c : cases) {
    Named<EditBox>(WindowId::kBareShow, "编辑框1").SetContent(c.typed);
    gui_test::Click(*shell, WindowId::kBareShow, "按钮1");
    EXPECT_TRUE(PumpUntil([&] { return Requested(c.requested); }, 10s)) << c.requested;
    EXPECT_TRUE(PumpUntil([&] { return view.PageAddress() == c.address; }, 10s))
        << c.address << " shows " << view.PageAddress();
  }
}

TEST_F(AuxiliaryWindowTest, JokeWindowCongratulatesWhicheverBadge) {
  Open(WindowId::kDiamond);
  gui_test::MessageBoxWatcher watcher;
  gui_test::Click(*shell, WindowId::kDiamond, "按钮1");
  gui_test::Click(*shell, WindowId::kDiamond, "单选框3");
  Named<EditBox>(WindowId::kDiamond, "编辑框1").SetContent(Text());
  gui_test::Click(*shell, WindowId::kDiamond, "按钮1");
  ASSERT_TRUE(PumpUntil([&] { return watcher.boxes().size() == 2 && !watcher.showing(); }));
  EXPECT_EQ(watcher.boxes()[0].text, "恭喜用户123456789刷钻成功");
  EXPECT_EQ(watcher.boxes()[1].text, "恭喜用户刷钻成功");
  for (const auto& box : watcher.boxes()) {
    EXPECT_EQ(box.title, "信息：");
    EXPECT_EQ(box.buttons.size(), 1u);
  }
  EXPECT_TRUE(Named<RadioBox>(WindowId::kDiamond, "单选框3").checked());
  EXPECT_FALSE(Named<RadioBox>(WindowId::kDiamond, "单选框1").checked());
}

// The whole window, frame included, as the display shows it now: the client area's
// corner and size less the frame extents the window manager states; empty while the
// window manager has not framed the window.
wxRect OuterRect(wxFrame* frame) {
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(frame->GetHandle()));
  if (!window || !gdk_window_is_viewable(window)) return wxRect();
  GdkAtom type = nullptr;
  gint format = 0, length = 0;
  guchar* data = nullptr;
  if (!gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                        gdk_atom_intern_static_string("CARDINAL"), 0, 16, FALSE, &type, &format,
                        &length, &data))
    return wxRect();
  const long* extents = reinterpret_cast<const long*>(data);  // left, right, top, bottom
  const bool framed = length == 4 * static_cast<gint>(sizeof(long)) && extents[2] > 0;
  int x = 0, y = 0, width = 0, height = 0;
  gdk_window_get_origin(window, &x, &y);
  gdk_window_get_geometry(window, nullptr, nullptr, &width, &height);
  const wxRect outer(x - extents[0], y - extents[2], width + extents[0] + extents[1],
                     height + extents[2] + extents[3]);
  g_free(data);
  return framed ? outer : wxRect();
}

// Every window, the first of a session and those after it, resizable or fixed, is shown
// once, at its centred place, and settles at its whole size from the template.
TEST_F(AuxiliaryWindowTest, WholeWindowsAreExactFromTheFirstOneOn) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  auto check = [&](WindowId id, wxSize size) {
    SCOPED_TRACE(WindowIdName(id));
    ASSERT_TRUE(shell->LoadWindow(id));
    WindowFrame* frame = shell->LiveFrame(id);
    ASSERT_NE(frame, nullptr);
    const wxPoint centred((screen.width - size.x) / 2, (screen.height - size.y) / 2);
    std::set<std::pair<int, int>> places;
    wxRect outer;
    const bool settled = PumpUntil(
        [&] {
          outer = OuterRect(frame);
          if (outer.IsEmpty()) return false;
          places.insert({outer.x, outer.y});
          return outer.GetSize() == size;
        },
        5s);
    Pump(300ms);  // a late change of the frame would show now
    EXPECT_TRUE(settled);
    EXPECT_EQ(OuterRect(frame), wxRect(centred, size));
    EXPECT_EQ(places, (std::set<std::pair<int, int>>{{centred.x, centred.y}}))
        << "the window was seen elsewhere first";
  };
  check(WindowId::kMain, {476, 541});
  const std::pair<WindowId, wxSize> fixed[] = {{WindowId::kWapLight, {200, 307}},
                                               {WindowId::kMobileLight, {200, 288}},
                                               {WindowId::kFlood, {272, 273}},
                                               {WindowId::kBareShow, {159, 323}},
                                               {WindowId::kDiamond, {301, 344}}};
  for (int round = 0; round < 2; ++round) {
    for (const auto& [id, size] : fixed) {
      check(id, size);
      WindowFrame* frame = shell->LiveFrame(id);
      ASSERT_NE(frame, nullptr);
      frame->Close();
      ASSERT_TRUE(PumpUntil([&] { return !shell->LiveWindow(id); }));
    }
  }
}

}  // namespace
}  // namespace varnelo
