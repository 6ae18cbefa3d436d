// Tab and Shift+Tab into and out of web views, pressed as real keys on real windows:
// the page takes the key first, and when it has no use for it the window moves the
// focus by its own rule.

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/html_viewer/html_viewer.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/gui/web_test_support.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;

// One key press and where the focus is expected to be afterwards.
struct Press {
  bool shift;
  const char* focused;
};

class WebFocusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }
  // Opens `id`; null (and a failure) when it never shows.
  WindowFrame* Open(WindowId id) {
    EXPECT_TRUE(gui_test::OpenWindow(*shell, id));
    return shell->LiveFrame(id);
  }
  WebKitWebView* EngineView(WindowId id, const char* control) {
    return gui_test::EngineViewIn(gui_test::WindowOf(*shell, id, control));
  }
  // Puts the focus on `start` unless it is there, presses the keys in turn and checks
  // where the focus goes; it must stay there, not move on by a second route.
  void Walk(WindowId id, const char* start, const std::vector<Press>& presses) {
    if (gui_test::FocusedControl(*shell, id) != start) {
      ControlView* view = gui_test::ControlNamed(*shell, id, start).view();
      ASSERT_NE(view, nullptr);
      view->TakeFocus();
    }
    ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, id) == start; }));
    wxUIActionSimulator sim;
    std::string from = start;
    for (const Press& press : presses) {
      SCOPED_TRACE(std::string(press.shift ? "Shift+Tab" : "Tab") + " from " + from);
      sim.Char(WXK_TAB, press.shift ? wxMOD_SHIFT : wxMOD_NONE);
      EXPECT_TRUE(
          PumpUntil([&] { return gui_test::FocusedControl(*shell, id) == press.focused; }, 3s));
      Pump(150ms);
      ASSERT_EQ(gui_test::FocusedControl(*shell, id), press.focused);
      from = press.focused;
    }
  }

  std::unique_ptr<Shell> shell;
};

TEST_F(WebFocusTest, ProgramWebViewsHandTabOverByTheFocusRule) {
  struct Case {
    const char* what;
    WindowId id;
    const char* view;
    const char* page;
    bool broken;  // the page's server breaks off, so the engine shows its error page
    const char* start;
    std::vector<Press> presses;
  };
  const Case cases[] = {
      {"MainWindow",
       WindowId::kMain,
       "超文本浏览框2",
       "http://stats.varnelo.example/lookup.html",
       false,
       "按钮2",
       {{false, "超文本浏览框2"},
        {true, "按钮2"},
        {false, "超文本浏览框2"},
        {false, "QQ秀大地址"},
        {true, "超文本浏览框2"}}},
      {"FloodWindow",
       WindowId::kFlood,
       "统计数据",
       "http://stats.varnelo.example/flood.html",
       false,
       "按钮3",
       {{false, "统计数据"},
        {true, "按钮3"},
        {false, "统计数据"},
        {false, "编辑框正文"},
        {true, "统计数据"}}},
      {"FloodWindow showing the error page",
       WindowId::kFlood,
       "统计数据",
       "http://stats.varnelo.example/flood.html",
       true,
       "按钮3",
       {{false, "统计数据"},
        {true, "按钮3"},
        {false, "统计数据"},
        {false, "编辑框正文"},
        {true, "统计数据"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gui_test::PageServer().SetReply(
        c.page, c.broken ? Reply().Reset() : gui_test::Page("<html><body>counted</body></html>"));
    shell = gui_test::MakeProgramShell();
    Open(c.id);
    WebKitWebView* view = EngineView(c.id, c.view);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(gui_test::WaitUntilLoaded(view, c.page, 30s))
        << "shows " << (webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : "nothing")
        << (webkit_web_view_is_loading(view) ? ", loading" : "") << "; the server saw "
        << gui_test::PageServer().Requests().size() << " requests";
    Walk(c.id, c.start, c.presses);
    shell.reset();
    Pump(50ms);
  }
}

TEST_F(WebFocusTest, ThePageKeepsTabUntilItsFocusLeavesTheFirstOrLastElement) {
  constexpr WindowId kWindow = WindowId::kWapLight;
  // Template order 前, 网页, 后: Tab leaves the page for 前 and Shift+Tab for 后, though
  // 前 sits above the page and 后 below it.
  ControlTemplate before = MakeControlTemplate(Button::Descriptor(), "前", 10, 8, 88, 24);
  ControlTemplate view = MakeControlTemplate(HtmlViewer::Descriptor(), "网页", 10, 40, 380, 240);
  ControlTemplate after = MakeControlTemplate(Button::Descriptor(), "后", 10, 290, 88, 24);
  const std::string address = std::string("http://form.varnelo.example/form");
  // Through the proxy too: the server sees the whole address.
  gui_test::PageServer().SetReply(
      address, gui_test::Page("<html><body><input id='a'><input id='b'>"
                              "<script>document.addEventListener('focusin', function(e) {"
                              "  document.title = e.target.id; });</script></body></html>"));
  view.EditSettings<HtmlViewerSettings>().page_address = address;
  shell = std::make_unique<Shell>(
      BuiltInResources(), gui_test::WindowsWithoutHandlers(),
      TemplateSet{{kWindow, gui_test::MakeWindow(kWindow, 400, 330, {before, view, after})}});
  Open(kWindow);
  WebKitWebView* engine = EngineView(kWindow, "网页");
  ASSERT_NE(engine, nullptr);
  ASSERT_TRUE(gui_test::WaitUntilLoaded(engine, address));
  auto page_focus = [&] { return gui_test::Evaluate(engine, "document.activeElement.id"); };

  Walk(kWindow, "后", {{false, "网页"}, {false, "网页"}});
  EXPECT_EQ(page_focus(), "a");
  Walk(kWindow, "网页", {{false, "网页"}});
  EXPECT_EQ(page_focus(), "b");
  Walk(kWindow, "网页", {{false, "前"}, {true, "网页"}, {true, "网页"}});
  EXPECT_EQ(page_focus(), "b");
  Walk(kWindow, "网页", {{true, "网页"}});
  EXPECT_EQ(page_focus(), "a");
  Walk(kWindow, "网页", {{true, "后"}});
}

}  // namespace
}  // namespace varnelo
