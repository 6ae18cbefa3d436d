// The web process ending under live windows (kill -9): every view that showed a page
// shows it again, once; a process that keeps ending gets a page saying so. In a
// binary of its own: the other web tests count the engine's processes.

#include <gtest/gtest.h>

#include <signal.h>

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "controls/html_viewer/html_viewer.h"
#include "controls/widgets/web_process_recovery.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/gui/web_test_support.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using gui_test::Pump;
using gui_test::PumpUntil;

// A view of a window of the program and the page it loads when the window is built.
struct ViewUnderTest {
  WindowId window;
  const char* control;
  const char* page;
};

const ViewUnderTest kViews[] = {
    {WindowId::kMain, "超文本浏览框2", "http://stats.varnelo.example/lookup.html"},
    {WindowId::kMain, "QQ宠物查询", "http://www.varnelo.example/"},
    {WindowId::kFlood, "统计数据", "http://stats.varnelo.example/flood.html"},
};

std::size_t TimesRequested(const std::string& target) {
  std::size_t count = 0;
  for (const std::string& head : gui_test::PageServer().Requests())
    if (head.starts_with("GET " + target + " ")) ++count;
  return count;
}

// What a view is doing, for a failure's message.
std::string StateOf(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return std::string("at ") + (uri ? uri : "(none)") +
         (webkit_web_view_is_loading(view) ? ", loading" : ", not loading") + ", " +
         std::to_string(gui_test::ChildProcessesNamed("WebKitWebProces").size()) + " web processes";
}

// Kills every web process of the test process; gives how many there were.
std::size_t KillWebProcesses() {
  const std::vector<pid_t> pids = gui_test::ChildProcessesNamed("WebKitWebProces");
  for (pid_t pid : pids) kill(pid, SIGKILL);
  return pids.size();
}

// When each engine view last finished a load.
class LoadTimes {
 public:
  void Watch(WebKitWebView* view) {
    g_signal_connect(view, "load-changed", G_CALLBACK(&LoadTimes::OnLoadChanged), this);
    views_.push_back(view);
  }
  ~LoadTimes() { Stop(); }
  // Before the views go.
  void Stop() {
    for (WebKitWebView* view : views_) g_signal_handlers_disconnect_by_data(view, this);
    views_.clear();
  }
  bool FinishedSince(WebKitWebView* view, Clock::time_point since) const {
    const auto found = finished_.find(view);
    return found != finished_.end() && found->second > since;
  }
  Clock::time_point Finished(WebKitWebView* view) const { return finished_.at(view); }

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent load, LoadTimes* self) {
    if (load == WEBKIT_LOAD_FINISHED) self->finished_[view] = Clock::now();
  }
  std::vector<WebKitWebView*> views_;
  std::map<WebKitWebView*, Clock::time_point> finished_;
};

TEST(WebCrashTest, StoppedPageNamesTheAddressAsText) {
  char* html = StoppedPageHtml("http://a.example/?q=<script>alert(1)</script>&x=\"'");
  const std::string page = html;
  g_free(html);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(
      page.find("http://a.example/?q=&lt;script&gt;alert(1)&lt;/script&gt;&amp;x=&quot;&apos;"),
      std::string::npos)
      << page;
}

TEST(WebCrashTest, ViewsShowTheirPagesAgainAfterAKillThenTheStoppedPage) {
  std::unique_ptr<Shell> shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  ASSERT_TRUE(gui_test::OpenWindow(*shell, WindowId::kMain));
  ASSERT_TRUE(gui_test::OpenWindow(*shell, WindowId::kFlood));
  LoadTimes loads;
  std::vector<WebKitWebView*> views;
  for (const ViewUnderTest& v : kViews) {
    WebKitWebView* view = gui_test::EngineViewIn(gui_test::WindowOf(*shell, v.window, v.control));
    ASSERT_NE(view, nullptr) << v.control;
    views.push_back(view);
    loads.Watch(view);
  }
  auto title_of = [](WebKitWebView* view) { return gui_test::Evaluate(view, "document.title"); };
  for (std::size_t i = 0; i < views.size(); ++i)
    ASSERT_TRUE(PumpUntil([&] { return title_of(views[i]) == "page"; }, 30s))
        << kViews[i].control << " " << StateOf(views[i]);

  // The first kill: each view loads its page again, from the server, in a new process.
  std::map<std::string, std::size_t> requested;
  for (const ViewUnderTest& v : kViews) requested[v.page] = TimesRequested(v.page);
  const Clock::time_point killed = Clock::now();
  ASSERT_GE(KillWebProcesses(), 1u);
  for (std::size_t i = 0; i < views.size(); ++i) {
    const ViewUnderTest& v = kViews[i];
    ASSERT_TRUE(PumpUntil([&] { return loads.FinishedSince(views[i], killed); }, 30s)) << v.control;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(loads.Finished(views[i]) - killed);
    std::printf("%s shows its page again %lld ms after the kill\n", v.control,
                static_cast<long long>(ms.count()));
    EXPECT_LT(ms, 5s) << v.control;
    EXPECT_EQ(title_of(views[i]), "page") << v.control;
    EXPECT_EQ(webkit_web_view_get_uri(views[i]), std::string(v.page));
  }
  for (const ViewUnderTest& v : kViews) EXPECT_GT(TimesRequested(v.page), requested[v.page]);
  // Still one web process for every window, and no history entry was added.
  EXPECT_EQ(gui_test::ChildProcessesNamed("WebKitWebProces").size(), 1u);
  for (WebKitWebView* view : views) EXPECT_FALSE(webkit_web_view_can_go_back(view));

  // Killed again at once: no second reload, the stopped page names each address.
  for (const ViewUnderTest& v : kViews) requested[v.page] = TimesRequested(v.page);
  const Clock::time_point again = Clock::now();
  ASSERT_GE(KillWebProcesses(), 1u);
  for (std::size_t i = 0; i < views.size(); ++i) {
    const ViewUnderTest& v = kViews[i];
    ASSERT_TRUE(PumpUntil([&] { return loads.FinishedSince(views[i], again); }, 30s)) << v.control;
    EXPECT_EQ(title_of(views[i]), "网页已停止运行") << v.control;
    EXPECT_NE(gui_test::Evaluate(views[i], "document.body.innerText").find(v.page),
              std::string::npos)
        << v.control;
    // The address stays the page's: the model reads it, a reload tries the page.
    EXPECT_EQ(gui_test::ControlNamed<HtmlViewer>(*shell, v.window, v.control).PageAddress(),
              v.page);
  }
  Pump(500ms);
  for (const ViewUnderTest& v : kViews) EXPECT_EQ(TimesRequested(v.page), requested[v.page]);
  loads.Stop();
  shell.reset();
  Pump(50ms);
}

// The events of one view that binds all of them, with the address each is about.
TEST(WebCrashTest, TheLoadAfterAKillRaisesTheEventsOfANavigation) {
  constexpr WindowId kWindow = WindowId::kWapLight;
  test::HttpTestServer server;
  server.SetReply("/page?a=1&b=2", gui_test::Page("<title>crash</title>"));
  const std::string address = server.Url("/page?a=1&b=2");
  ControlTemplate view = MakeControlTemplate(HtmlViewer::Descriptor(), "网页", 10, 10, 380, 250);
  for (int event = 0; event <= 9; ++event) view.events[event] = "web" + std::to_string(event);
  view.EditSettings<HtmlViewerSettings>().page_address = address;
  gui_test::TestWindows windows;
  std::vector<std::pair<HtmlViewerEvent, std::string>> seen;
  auto shell = std::make_unique<Shell>(
      BuiltInResources(), windows.catalog(),
      TemplateSet{{kWindow, gui_test::MakeWindow(kWindow, 400, 280, {view})}});
  for (int event : {0, 1, 2, 4, 5}) {
    windows.Add(kWindow, "web" + std::to_string(event), [&, event](const HandlerCall&) {
      const auto e = static_cast<HtmlViewerEvent>(event);
      const bool about_address = e == HtmlViewerEvent::kBeforeNavigate ||
                                 e == HtmlViewerEvent::kNavigateComplete ||
                                 e == HtmlViewerEvent::kDocumentComplete;
      seen.emplace_back(
          e, about_address
                 ? gui_test::ControlNamed<HtmlViewer>(*shell, kWindow, "网页").PageAddress()
                 : "");
      return HandlerResult();
    });
  }
  ASSERT_TRUE(gui_test::OpenWindow(*shell, kWindow));
  const std::vector<std::pair<HtmlViewerEvent, std::string>> navigation = {
      {HtmlViewerEvent::kBeforeNavigate, address},
      {HtmlViewerEvent::kDownloadBegin, ""},
      {HtmlViewerEvent::kNavigateComplete, address},
      {HtmlViewerEvent::kDownloadComplete, ""},
      {HtmlViewerEvent::kDocumentComplete, address}};
  ASSERT_TRUE(PumpUntil([&] { return seen == navigation; }, 30s));

  // The page again: a navigation like the first.
  seen.clear();
  ASSERT_GE(KillWebProcesses(), 1u);
  EXPECT_TRUE(PumpUntil([&] { return seen.size() >= navigation.size(); }, 30s));
  Pump(200ms);
  EXPECT_EQ(seen, navigation);

  // The stopped page: shown for the page's address, which is where it went; the engine
  // asks nobody before showing a page of the program's own.
  seen.clear();
  ASSERT_GE(KillWebProcesses(), 1u);
  const std::vector<std::pair<HtmlViewerEvent, std::string>> stopped(navigation.begin() + 1,
                                                                     navigation.end());
  EXPECT_TRUE(PumpUntil([&] { return seen.size() >= stopped.size(); }, 30s));
  Pump(200ms);
  EXPECT_EQ(seen, stopped);
  WebKitWebView* engine = gui_test::EngineViewIn(gui_test::WindowOf(*shell, kWindow, "网页"));
  ASSERT_NE(engine, nullptr);
  const std::string text = gui_test::Evaluate(engine, "document.body.innerText");
  EXPECT_NE(text.find(address), std::string::npos) << text;
  shell.reset();
  Pump(50ms);
}

}  // namespace
}  // namespace varnelo
