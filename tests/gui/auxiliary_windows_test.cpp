// The five auxiliary windows on a real display: frames, cut-outs, keys, the show viewer's
// query and the joke window's message. Their pages come from a local server that is the
// proxy for every http address of the process.

#include <gtest/gtest.h>
#include <wx/settings.h>
#include <wx/uiaction.h>


#include "app/window_frame.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/lookup_message_boxes.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::RectInClient;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;

// WebKit's network process reads http_proxy once, when the first web view starts it,
// so the server is routed in before any window exists and lives as long as the process.
HttpTestServer* pages = nullptr;

class PagesProxy : public ::testing::Environment {
 public:
  void SetUp() override {
    pages = new HttpTestServer;
    pages->SetDefaultReply(
        Reply::Raw(HttpReply(200, {"Content-Type: text/html"}, "<html><body>page</body></html>")));
    gui_test::RouteHttpThrough(*pages);
  }
  void TearDown() override { delete pages; }
};
[[maybe_unused]] ::testing::Environment* const kPages =
    ::testing::AddGlobalTestEnvironment(new PagesProxy);

// Whether the page server has been asked for `url` (absolute, as a proxy sees it).
bool Requested(const std::string& url) {
  for (const std::string& head : pages->Requests())
    if (head.starts_with("GET " + url + " ")) return true;
  return false;
}

class AuxiliaryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { shell = gui_test::MakeProgramShell(); }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }
  WindowFrame* Open(WindowId id) {
    EXPECT_TRUE(shell->LoadWindow(id));
    WindowFrame* frame = shell->LiveFrame(id);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    Pump(100ms);
    return frame;
  }
  std::vector<std::string> TabRing(WindowId id, const char* start, int presses) {
    shell->LiveWindow(id)->Find(start)->view()->TakeFocus();
    EXPECT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, id) == start; }));
    std::vector<std::string> ring;
    wxUIActionSimulator sim;
    for (int i = 0; i < presses; ++i) {
      sim.Char(WXK_TAB);
      Pump(60ms);
      ring.push_back(gui_test::FocusedControl(*shell, id));
    }
    return ring;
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
  for (const Case& c : cases) {
    WindowFrame* frame = Open(c.id);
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
  EXPECT_EQ(TabRing(WindowId::kFlood, "编辑框2", 2), (std::vector<std::string>{"按钮3", "统计数据"}));
  // The web view takes Tab itself, so the ring goes on from the text box.
  EXPECT_EQ(TabRing(WindowId::kFlood, "编辑框正文", 2), (std::vector<std::string>{"按钮1", "编辑框2"}));
  Open(WindowId::kDiamond);
  EXPECT_EQ(TabRing(WindowId::kDiamond, "编辑框1", 5),
            (std::vector<std::string>{"按钮1", "单选框1", "单选框2", "单选框3", "编辑框1"}));
  Open(WindowId::kBareShow);
  EXPECT_EQ(TabRing(WindowId::kBareShow, "编辑框1", 2), (std::vector<std::string>{"按钮1", "编辑框1"}));
  for (WindowId id : {WindowId::kBareShow, WindowId::kDiamond, WindowId::kFlood}) {
    shell->LiveFrame(id)->Raise();
    ASSERT_TRUE(PumpUntil([&] { return shell->LiveFrame(id)->IsActive(); }));
    shell->LiveWindow(id)->Find(id == WindowId::kFlood ? "按钮1" : "编辑框1")->view()->TakeFocus();
    Pump(50ms);
    wxUIActionSimulator().Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !shell->LiveWindow(id); })) << WindowIdName(id);
  }
}

TEST_F(AuxiliaryWindowTest, FloodWindowDoesNothingAndReopensFresh) {
  Open(WindowId::kFlood);
  const Text instructions = shell->ReadText(WindowId::kFlood, "编辑框正文", Property::kContent);
  EXPECT_NE(instructions.find(Gbk("使用说明：")), std::string::npos);
  // The buttons have no handlers and the timers never tick: pressing changes nothing.
  gui_test::Click(*shell, WindowId::kFlood, "按钮1");
  gui_test::Click(*shell, WindowId::kFlood, "按钮3");
  Pump(200ms);
  EXPECT_EQ(shell->ReadText(WindowId::kFlood, "编辑框正文", Property::kContent), instructions);
  EXPECT_EQ(shell->ReadText(WindowId::kFlood, "编辑框2", Property::kContent), "1");
  EXPECT_EQ(shell->ReadInt(WindowId::kFlood, "时钟1", Property::kInterval), 0);
  EXPECT_EQ(shell->ReadInt(WindowId::kFlood, "时钟2", Property::kInterval), 0);
  shell->Write(WindowId::kFlood, "编辑框2", Property::kContent, Text("5"));
  shell->Write(WindowId::kFlood, "编辑框正文", Property::kContent, Text("edited"));
  shell->LiveFrame(WindowId::kFlood)->Close();
  ASSERT_TRUE(PumpUntil([&] { return !shell->LiveWindow(WindowId::kFlood); }));
  Open(WindowId::kFlood);
  EXPECT_EQ(shell->ReadText(WindowId::kFlood, "编辑框2", Property::kContent), "1");
  EXPECT_EQ(shell->ReadText(WindowId::kFlood, "编辑框正文", Property::kContent), instructions);
}

TEST_F(AuxiliaryWindowTest, ShowViewerLoadsTheTypedNumberUnchanged) {
  Open(WindowId::kBareShow);
  EXPECT_FALSE(gui_test::WindowOf(*shell, WindowId::kBareShow, "无背景QQ秀网页")->IsEnabled());
  struct Case {
    const char* typed;
    const char* requested;
  };
  const Case cases[] = {
      {"10001", "http://bareshow.varnelo.example/10001"},
      {"", "http://bareshow.varnelo.example/"},
      {"ab c", "http://bareshow.varnelo.example/ab%20c"},  // the engine escapes the blank
  };
  for (const Case& c : cases) {
    shell->Write(WindowId::kBareShow, "编辑框1", Property::kContent, Text(c.typed));
    gui_test::Click(*shell, WindowId::kBareShow, "按钮1");
    EXPECT_TRUE(PumpUntil([&] { return Requested(c.requested); }, 10s)) << c.requested;
    EXPECT_TRUE(PumpUntil([&] {
      return shell->ReadText(WindowId::kBareShow, "无背景QQ秀网页", Property::kPageAddress) ==
             c.requested;
    }, 10s)) << c.requested;
  }
}

TEST_F(AuxiliaryWindowTest, JokeWindowCongratulatesWhicheverBadge) {
  Open(WindowId::kDiamond);
  gui_test::MessageBoxWatcher watcher;
  gui_test::Click(*shell, WindowId::kDiamond, "按钮1");
  gui_test::Click(*shell, WindowId::kDiamond, "单选框3");
  shell->Write(WindowId::kDiamond, "编辑框1", Property::kContent, Text());
  gui_test::Click(*shell, WindowId::kDiamond, "按钮1");
  ASSERT_TRUE(PumpUntil([&] { return watcher.boxes().size() == 2 && !watcher.showing(); }));
  EXPECT_EQ(watcher.boxes()[0].text, "恭喜用户123456789刷钻成功");
  EXPECT_EQ(watcher.boxes()[1].text, "恭喜用户刷钻成功");
  for (const auto& box : watcher.boxes()) {
    EXPECT_EQ(box.title, "信息：");
    EXPECT_EQ(box.buttons.size(), 1u);
  }
  EXPECT_EQ(shell->ReadInt(WindowId::kDiamond, "单选框3", Property::kChecked), 1);
  EXPECT_EQ(shell->ReadInt(WindowId::kDiamond, "单选框1", Property::kChecked), 0);
}

}  // namespace
}  // namespace varnelo
