// Web views on real windows, loading real pages from servers on 127.0.0.1.

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <gdk/gdkx.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/html_viewer/web_popup_widget.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/gui/web_test_support.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Page;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::Requested;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;

// One event as its handler saw it.
struct Seen {
  HtmlViewerEvent event;
  EventArgs args;
  std::string address;  // PageAddress read inside the handler
  std::string title;    // PageTitle read inside the handler
  std::string status;   // StatusText read inside the handler
};

constexpr WindowId kWindow = WindowId::kWapLight;
const char* const kView = "网页";
const char* const kButton = "按钮";

class WebViewTest : public ::testing::Test {
 protected:
  // Opens a window with the web view kView (every event bound), a button before it
  // in the template, and whatever `adjust` changes in the view's template.
  void Open(const std::function<void(ControlTemplate&)>& adjust = {}) {
    ControlTemplate view = MakeControlTemplate(HtmlViewer::Descriptor(), kView, 10, 40, 380, 250);
    for (int event = 0; event <= 9; ++event) view.events[event] = "web" + std::to_string(event);
    if (adjust) adjust(view);
    ControlTemplate button = MakeControlTemplate(Button::Descriptor(), kButton, 10, 8, 88, 24);
    button.EditSettings<ButtonSettings>().title = "OK";
    shell = std::make_unique<Shell>(
        BuiltInResources(), windows.catalog(),
        TemplateSet{{kWindow, gui_test::MakeWindow(kWindow, 400, 330, {button, view})}});
    for (int event = 0; event <= 9; ++event) {
      windows.Add(kWindow, "web" + std::to_string(event), [this, event](const HandlerCall& call) {
        const HtmlViewer& viewer = Viewer();
        Seen s{static_cast<HtmlViewerEvent>(event), call.args, viewer.PageAddress(),
               viewer.PageTitle(), viewer.status_text()};
        seen.push_back(s);
        return answer ? answer(s) : HandlerResult();
      });
    }
    ASSERT_TRUE(gui_test::OpenWindow(*shell, kWindow));
    host = gui_test::WindowOf(*shell, kWindow, kView);
    ASSERT_NE(host, nullptr);
    native = gui_test::EngineViewIn(host);
    ASSERT_NE(native, nullptr);
  }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }

  HtmlViewer& Viewer() { return gui_test::ControlNamed<HtmlViewer>(*shell, kWindow, kView); }
  void Navigate(const std::string& url) { Viewer().SetPageAddress(url); }
  std::string Url(const std::string& path) { return server.Url(path); }
  void Serve(const std::string& path, const std::string& html) {
    server.SetReply(path, Page(html));
  }

  // Index of the first event `event` about `address` from `from` on, or -1.
  int Find(HtmlViewerEvent event, const std::string& address = "", std::size_t from = 0) const {
    for (std::size_t i = from; i < seen.size(); ++i)
      if (seen[i].event == event && (address.empty() || seen[i].address == address))
        return static_cast<int>(i);
    return -1;
  }
  bool WaitFor(HtmlViewerEvent event, const std::string& address = "", std::size_t from = 0) {
    return PumpUntil([&] { return Find(event, address, from) >= 0; }, 10s);
  }
  // Evaluates `script` in the page and returns its value as text.
  std::string Evaluate(const std::string& script) { return gui_test::Evaluate(native, script); }
  wxPoint ScreenPoint(int x, int y) { return host->ClientToScreen(wxPoint(x, y)); }

  HttpTestServer server;
  gui_test::TestWindows windows;
  std::unique_ptr<Shell> shell;
  wxWindow* host = nullptr;
  WebKitWebView* native = nullptr;
  std::vector<Seen> seen;
  std::function<HandlerResult(const Seen&)> answer;
};

TEST_F(WebViewTest, OneNavigationRaisesItsEventsInTheEnginesOrder) {
  Serve("/first", "<html><head><title>First</title></head><body>one</body></html>");
  Serve("/second", "<html><head><title>Second</title></head><body>two</body></html>");
  const std::string first = Url("/first"), second = Url("/second");
  Open([&](ControlTemplate& t) { t.EditSettings<HtmlViewerSettings>().page_address = first; });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, first));
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kTitleChange));
  ASSERT_TRUE(PumpUntil([&] { return Viewer().PageTitle() == "First"; }));

  // The navigation events proper, each once, with its address readable in the handler.
  std::vector<std::pair<HtmlViewerEvent, std::string>> navigation;
  for (const Seen& s : seen) {
    if (s.event == HtmlViewerEvent::kBeforeNavigate ||
        s.event == HtmlViewerEvent::kNavigateComplete ||
        s.event == HtmlViewerEvent::kDocumentComplete)
      navigation.emplace_back(s.event, s.address);
    if (s.event == HtmlViewerEvent::kDownloadBegin || s.event == HtmlViewerEvent::kDownloadComplete)
      navigation.emplace_back(s.event, "");
  }
  const std::vector<std::pair<HtmlViewerEvent, std::string>> expected = {
      {HtmlViewerEvent::kBeforeNavigate, first},
      {HtmlViewerEvent::kDownloadBegin, ""},
      {HtmlViewerEvent::kNavigateComplete, first},
      {HtmlViewerEvent::kDownloadComplete, ""},
      {HtmlViewerEvent::kDocumentComplete, first}};
  EXPECT_EQ(navigation, expected);
  // Progress is a percentage and reaches 100 before the document is complete.
  const int complete = Find(HtmlViewerEvent::kDocumentComplete);
  int last_progress = -1;
  for (int i = 0; i < complete; ++i) {
    if (seen[i].event != HtmlViewerEvent::kProgressChange) continue;
    EXPECT_GE(seen[i].args.values[0], 0);
    EXPECT_LE(seen[i].args.values[0], 100);
    last_progress = seen[i].args.values[0];
  }
  EXPECT_EQ(last_progress, 100);
  const int title = Find(HtmlViewerEvent::kTitleChange);
  auto titled = std::find_if(seen.begin(), seen.end(), [](const Seen& s) {
    return s.event == HtmlViewerEvent::kTitleChange && s.title == "First";
  });
  EXPECT_NE(titled, seen.end());
  EXPECT_GT(title, Find(HtmlViewerEvent::kBeforeNavigate));
  // Nothing to go back or forward to yet.
  EXPECT_EQ(Find(HtmlViewerEvent::kCommandStateChange), -1);

  // A second page makes going back possible; going back makes going forward possible.
  std::size_t mark = seen.size();
  Navigate(second);
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, second, mark));
  auto command_states = [&](std::size_t from) {
    std::vector<std::pair<int, int>> states;
    for (std::size_t i = from; i < seen.size(); ++i)
      if (seen[i].event == HtmlViewerEvent::kCommandStateChange)
        states.emplace_back(seen[i].args.values[0], seen[i].args.values[1]);
    return states;
  };
  EXPECT_EQ(command_states(mark), (std::vector<std::pair<int, int>>{{1, 1}}));
  mark = seen.size();
  webkit_web_view_go_back(native);
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, first, mark));
  EXPECT_EQ(command_states(mark), (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
  EXPECT_EQ(Viewer().PageAddress(), first);
}

TEST_F(WebViewTest, StatusTextIsTheLinkUnderThePointer) {
  Serve("/links",
        "<html><body style='margin:0'>"
        "<a href='/target' style='display:block;height:80px'>link</a>"
        "<div style='height:400px'></div></body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/links");
  });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/links")));
  wxUIActionSimulator sim;
  sim.MouseMove(ScreenPoint(60, 40));
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kStatusTextChange));
  EXPECT_EQ(seen[Find(HtmlViewerEvent::kStatusTextChange)].status, Url("/target"));
  EXPECT_EQ(Viewer().status_text(), Url("/target"));
  const std::size_t mark = seen.size();
  sim.MouseMove(ScreenPoint(60, 200));
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kStatusTextChange, "", mark));
  EXPECT_EQ(seen[Find(HtmlViewerEvent::kStatusTextChange, "", mark)].status, "");
  EXPECT_EQ(Viewer().status_text(), "");
}

TEST_F(WebViewTest, RefusedNavigationKeepsTheCurrentPage) {
  struct Case {
    const char* what;
    bool offline;  // refused because the view is offline, else by BeforeNavigate
  };
  for (const Case& c : {Case{"BeforeNavigate returns false", false}, Case{"Offline", true}}) {
    SCOPED_TRACE(c.what);
    seen.clear();
    Serve("/start",
          "<html><body style='margin:0'>"
          "<a href='/refused-link' style='display:block;height:100px'>go</a></body></html>");
    Serve("/after", "<html><body>after</body></html>");
    answer = [&](const Seen& s) -> HandlerResult {
      if (!c.offline && s.event == HtmlViewerEvent::kBeforeNavigate &&
          s.address.find("/refused") != std::string::npos)
        return 0;
      return std::nullopt;
    };
    Open([&](ControlTemplate& t) {
      t.EditSettings<HtmlViewerSettings>().page_address = Url("/start");
    });
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/start")));
    Viewer().SetOffline(c.offline);

    // Refused both when written to PageAddress and when a link is followed.
    Navigate(Url("/refused-write"));
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kBeforeNavigate, Url("/refused-write")));
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(60, 50));
    Pump(50ms);
    sim.MouseClick();
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kBeforeNavigate, Url("/refused-link")));
    ASSERT_TRUE(PumpUntil([&] { return Viewer().PageAddress() == Url("/start"); }));

    Viewer().SetOffline(false);
    Navigate(Url("/after"));
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/after")));
    for (const Seen& s : seen) {
      if (s.event == HtmlViewerEvent::kNavigateComplete ||
          s.event == HtmlViewerEvent::kDocumentComplete) {
        EXPECT_EQ(s.address.find("/refused"), std::string::npos) << s.address;
      }
    }
    EXPECT_FALSE(Requested(server, "/refused-write"));
    EXPECT_FALSE(Requested(server, "/refused-link"));
    shell.reset();
  }
}

TEST_F(WebViewTest, ASecondAddressWrittenWhileTheFirstLoadsWins) {
  server.SetReply("/hanging", Reply().Hang());
  Serve("/second", "<html><head><title>Second</title></head><body>two</body></html>");
  Open();
  // The write returns although the server never answers.
  Navigate(Url("/hanging"));
  ASSERT_TRUE(PumpUntil([&] { return Requested(server, "/hanging"); }));
  EXPECT_EQ(Find(HtmlViewerEvent::kDocumentComplete), -1);
  Navigate(Url("/second"));
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/second")));
  EXPECT_EQ(Viewer().PageAddress(), Url("/second"));
  for (const Seen& s : seen) {
    if (s.event == HtmlViewerEvent::kNavigateComplete ||
        s.event == HtmlViewerEvent::kDocumentComplete) {
      EXPECT_EQ(s.address, Url("/second"));
    }
  }
  // The abandoned load ends its download, but no document, before the second
  // navigation begins; the second page is the only document.
  const int second = Find(HtmlViewerEvent::kBeforeNavigate, Url("/second"));
  const int first_end = Find(HtmlViewerEvent::kDownloadComplete);
  EXPECT_GE(first_end, 0);
  EXPECT_LT(first_end, second);
  EXPECT_GT(Find(HtmlViewerEvent::kDocumentComplete), second);
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(),
                    [](const Seen& s) { return s.event == HtmlViewerEvent::kDocumentComplete; }),
      1);
}

TEST_F(WebViewTest, ZoomLevelsScaleTheTextOnly) {
  Serve("/zoom",
        "<html><body><span id='t' style='font-size:20px'>Zoom 字</span>"
        "<div id='b' style='width:30px;height:30px;background:red'></div></body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/zoom");
    t.EditSettings<HtmlViewerSettings>().zoom_level = 0;
  });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/zoom")));
  EXPECT_TRUE(webkit_settings_get_zoom_text_only(webkit_web_view_get_settings(native)));
  auto height = [&](const char* id) {
    return std::stod(Evaluate(std::string("document.getElementById('") + id +
                              "').getBoundingClientRect().height"));
  };
  double text_before = 0, zoom_before = 0;
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    if (level > 0) Viewer().SetZoomLevel(level);
    const double zoom = webkit_web_view_get_zoom_level(native);
    const double text = height("t");
    EXPECT_EQ(height("b"), 30);
    if (level == 2) {
      EXPECT_DOUBLE_EQ(zoom, 1.0);
    }
    if (level > 0) {
      EXPECT_GT(zoom, zoom_before);
      EXPECT_GT(text, text_before);
    }
    text_before = text;
    zoom_before = zoom;
  }
  // Out-of-range levels are clamped.
  Viewer().SetZoomLevel(9);
  EXPECT_EQ(Viewer().zoom_level(), 4);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(native), zoom_before);
  Viewer().SetZoomLevel(-3);
  EXPECT_EQ(Viewer().zoom_level(), 0);
  EXPECT_LT(webkit_web_view_get_zoom_level(native), 1.0);
}

TEST_F(WebViewTest, KeysGoToThePageWhileItHasTheFocus) {
  Serve("/form",
        "<html><body style='margin:0'><form action='/sent'>"
        "<input id='a' name='a' style='position:absolute;left:10px;top:10px;width:150px'>"
        "<input id='b' name='b' style='position:absolute;left:10px;top:60px;width:150px'>"
        "<input type='submit' style='position:absolute;left:10px;top:110px'>"
        "</form><script>document.addEventListener('keydown', function(e) {"
        "  if (e.key == 'Escape') e.preventDefault(); });</script></body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/form");
  });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/form")));
  // Tab from the button enters the page.
  ControlView* button = gui_test::ControlNamed(*shell, kWindow, kButton).view();
  ASSERT_NE(button, nullptr);
  button->TakeFocus();
  ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kWindow) == kButton; }));
  wxUIActionSimulator sim;
  sim.Char(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(*shell, kWindow) == kView; }));
  EXPECT_TRUE(gtk_widget_has_focus(GTK_WIDGET(native)));
  sim.MouseMove(ScreenPoint(40, 20));
  Pump(50ms);
  sim.MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return Evaluate("document.activeElement.id") == "a"; }));
  sim.Text("xy");
  sim.Char(WXK_BACK);
  sim.Text("z");
  // Tab moves inside the page, not to the window's button.
  sim.Char(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return Evaluate("document.activeElement.id") == "b"; }));
  EXPECT_EQ(gui_test::FocusedControl(*shell, kWindow), kView);
  sim.Text("42");
  // The page takes Esc, so the window stays.
  sim.Char(WXK_ESCAPE);
  Pump(200ms);
  ASSERT_NE(shell->LiveWindow(kWindow), nullptr);
  sim.Char(WXK_RETURN);
  EXPECT_TRUE(PumpUntil([&] { return Requested(server, "/sent?a=xz&b=42"); }, 10s));
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/sent?a=xz&b=42")));
  // A page that leaves Esc alone passes it on, and it closes the window.
  sim.Char(WXK_ESCAPE);
  EXPECT_TRUE(PumpUntil([&] { return shell->LiveWindow(kWindow) == nullptr; }));
}

TEST_F(WebViewTest, ADisabledViewTakesNoClicksWheelOrKeys) {
  Serve("/input",
        "<html><body style='margin:0;height:4000px'>"
        "<input id='a' style='position:absolute;left:10px;top:10px;width:150px'>"
        "<script>var clicks = 0, keys = 0;"
        "document.addEventListener('mousedown', function() { ++clicks; });"
        "document.addEventListener('keydown', function() { ++keys; });</script>"
        "</body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/input");
  });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/input")));
  wxUIActionSimulator sim;
  // Put the focus into the page while it takes input, then switch input off.
  sim.MouseMove(ScreenPoint(40, 20));
  Pump(50ms);
  sim.MouseClick();
  ASSERT_TRUE(PumpUntil([&] { return Evaluate("clicks") == "1"; }));

  auto poke = [&] {
    sim.MouseMove(ScreenPoint(200, 150));
    Pump(50ms);
    sim.MouseClick();
    sim.Text("k");
    const wxPoint at = ScreenPoint(200, 150);
    const std::string wheel =
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 5";
    ASSERT_EQ(std::system(wheel.c_str()), 0);
  };
  Viewer().SetDisabled(true);
  poke();
  Pump(500ms);
  EXPECT_EQ(Evaluate("clicks"), "1");
  EXPECT_EQ(Evaluate("keys"), "0");
  EXPECT_EQ(Evaluate("window.scrollY"), "0");
  // The same input reaches the page once it is enabled again.
  Viewer().SetDisabled(false);
  poke();
  EXPECT_TRUE(PumpUntil([&] { return Evaluate("clicks") == "2"; }));
  EXPECT_TRUE(PumpUntil([&] { return Evaluate("keys") == "1"; }));
  EXPECT_TRUE(PumpUntil([&] { return Evaluate("window.scrollY") != "0"; }));
}

bool ShowsScriptDialog(WebKitWebView* view) {
  bool found = false;
  gtk_container_forall(
      GTK_CONTAINER(view),
      [](GtkWidget* child, gpointer found) {
        if (std::string(G_OBJECT_TYPE_NAME(child)) == "WebKitScriptDialogImpl")
          *static_cast<bool*>(found) = true;
      },
      &found);
  return found;
}

// The engine's overlay scroll bars show after each load and then fade out. A view too
// small to show its page (a 1 × 1 visit counter) has none: their fading repainted it,
// and the window behind it, some 30 times a second for seconds while nobody saw them.
// Its page still runs its scripts; a view that shows its page keeps its bars.
TEST_F(WebViewTest, AViewTooSmallToShowItsPageHasNoScrollBarsToRepaint) {
  for (const int size : {1, 380}) {
    SCOPED_TRACE(size);
    seen.clear();
    const std::string path = "/long" + std::to_string(size);
    Serve(path,
          "<title>long</title><body><div style='width:3000px;height:3000px'></div>"
          "<script>document.title = 'ran'</script></body>");
    const std::string address = Url(path);
    Open([&](ControlTemplate& t) {
      t.width = t.height = size;
      t.EditSettings<HtmlViewerSettings>().page_address = address;
    });
    int draws = 0;
    g_signal_connect(native, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, int* count) {
                       ++*count;
                       return FALSE;
                     }),
                     &draws);
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, address));
    ASSERT_TRUE(PumpUntil([&] { return Viewer().PageTitle() == "ran"; }));
    Pump(300ms);  // the page's first drawing
    draws = 0;
    Pump(2s);  // the bars would show and fade meanwhile
    if (size == 1) {
      EXPECT_LE(draws, 4);  // a late first drawing at most; the bars made about 20
    } else {
      EXPECT_GT(draws, 2);  // its bars showed and faded
    }
    g_signal_handlers_disconnect_by_data(native, &draws);
    shell.reset();
    Pump(50ms);
  }
}

TEST_F(WebViewTest, EngineDialogsAppearUnlessSilent) {
  Serve("/ask",
        "<html><head><title>before</title></head><body>"
        "<script>document.title = 'answered ' + confirm('Go on?');</script></body></html>");
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "not silent");
    Open([&](ControlTemplate& t) {
      t.EditSettings<HtmlViewerSettings>().page_address = Url("/ask");
      t.EditSettings<HtmlViewerSettings>().silent = silent;
    });
    if (silent) {
      // The question is answered unseen, as if dismissed, and the script goes on.
      EXPECT_TRUE(PumpUntil([&] { return Viewer().PageTitle() == "answered false"; }, 10s));
      EXPECT_FALSE(ShowsScriptDialog(native));
    } else {
      EXPECT_TRUE(PumpUntil([&] { return ShowsScriptDialog(native); }, 10s));
      // The script waits for the answer.
      EXPECT_EQ(Viewer().PageTitle().find("answered"), std::string::npos);
    }
    shell.reset();
    seen.clear();
  }
}

// The popup windows (plain GTK windows holding an engine view) alive now.
std::vector<GtkWindow*> Popups() {
  std::vector<GtkWindow*> found;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data));
    if (child && WEBKIT_IS_WEB_VIEW(child)) found.push_back(GTK_WINDOW(w->data));
  }
  g_list_free(windows);
  return found;
}

GtkWindow* PopupTitled(const std::string& title) {
  for (GtkWindow* popup : Popups()) {
    const char* t = gtk_window_get_title(popup);
    if (t && title == t && gtk_widget_get_visible(GTK_WIDGET(popup))) return popup;
  }
  return nullptr;
}

void CloseAllPopups() {
  for (GtkWindow* popup : Popups()) gtk_widget_destroy(GTK_WIDGET(popup));
  PumpUntil([] { return LiveWebPopups() == 0; });
}

// Popups open on top of the opener; this puts the opener back on top so that the
// pointer reaches its page again.
void Activate(WindowFrame* frame) {
  const auto xid = gdk_x11_window_get_xid(gtk_widget_get_window(frame->GetHandle()));
  const std::string command = "xdotool windowactivate --sync " + std::to_string(xid);
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
}

class WebPopupTest : public WebViewTest {
 protected:
  void TearDown() override {
    CloseAllPopups();
    WebViewTest::TearDown();
  }
  // A page whose top 100 pixels are a link that opens `target` in a new window. It
  // counts the clicks it has finished handling, new window included, in `handled`.
  void ServeOpener(const std::string& path, const std::string& target) {
    Serve(path, "<html><body style='margin:0'><a href='" + target +
                    "' target='_blank' style='display:block;height:100px' "
                    "onclick='setTimeout(function() { ++handled; }, 0)'>open</a>"
                    "<script>var handled = 0;</script></body></html>");
  }
  // Clicks the link of a ServeOpener page with the real pointer and waits until the
  // page has handled the click.
  void ClickLink() {
    Activate(shell->LiveFrame(kWindow));
    const int handled = std::stoi(Evaluate("handled"));
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPoint(60, 50));
    Pump(50ms);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return std::stoi(Evaluate("handled")) > handled; }, 10s));
  }
  int NewWindowEvents() const {
    return static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const Seen& s) {
      return s.event == HtmlViewerEvent::kNewWindow;
    }));
  }
};

TEST_F(WebPopupTest, AClickedLinkOpensAPlainBrowserWindowUnlessNewWindowRefuses) {
  ServeOpener("/opener", "/popup");
  Serve("/popup", "<html><head><title>Popup page</title></head><body>popup</body></html>");
  Serve("/after", "<html><body>after</body></html>");
  // Refused first: the allowed window's request for the page must not count.
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    answer = [&](const Seen& s) -> HandlerResult {
      if (refuse && s.event == HtmlViewerEvent::kNewWindow) return 0;
      return std::nullopt;
    };
    Open([&](ControlTemplate& t) {
      t.EditSettings<HtmlViewerSettings>().page_address = Url("/opener");
    });
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/opener")));
    ClickLink();
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kNewWindow));
    if (refuse) {
      Navigate(Url("/after"));
      ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/after")));
      EXPECT_FALSE(Requested(server, "/popup"));
      EXPECT_TRUE(Popups().empty());
    } else {
      ASSERT_TRUE(PumpUntil([&] { return PopupTitled("Popup page") != nullptr; }, 10s));
      // A browser window of its own, not one of the program's windows; the opener
      // stays where it was and raises nothing for the popup's page.
      EXPECT_NE(GTK_WIDGET(PopupTitled("Popup page")),
                gui_test::FrameOf(*shell, kWindow).GetHandle());
      EXPECT_EQ(Viewer().PageAddress(), Url("/opener"));
      EXPECT_EQ(Find(HtmlViewerEvent::kBeforeNavigate, Url("/popup")), -1);
    }
    EXPECT_EQ(NewWindowEvents(), 1);
    CloseAllPopups();
    shell.reset();
    seen.clear();
  }
}

TEST_F(WebPopupTest, ScriptsOpenNoWindowWithoutTheUsersClick) {
  Serve("/flood",
        "<html><body><a id='link' href='/popup-link' target='_blank'>link</a><script>"
        "var opened = 0;"
        "for (var i = 0; i < 30; ++i) if (window.open('/popup-' + i)) ++opened;"
        "for (var i = 0; i < 30; ++i) document.getElementById('link').click();"
        "setTimeout(function() { if (window.open('/popup-later')) ++opened;"
        "  document.title = 'tried ' + opened; }, 100);"
        "</script></body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/flood");
  });
  ASSERT_TRUE(PumpUntil([&] { return Viewer().PageTitle() == "tried 0"; }, 10s));
  Pump(200ms);
  EXPECT_TRUE(Popups().empty());
  EXPECT_EQ(LiveWebPopups(), 0);
  EXPECT_EQ(NewWindowEvents(), 0);
  for (const std::string& head : server.Requests())
    EXPECT_EQ(head.find("/popup"), std::string::npos) << head;
}

TEST_F(WebPopupTest, AtMostThreePopupsLiveAtOnce) {
  ServeOpener("/opener", "/popup");
  Serve("/popup", "<html><head><title>Popup page</title></head><body>popup</body></html>");
  Open([&](ControlTemplate& t) {
    t.EditSettings<HtmlViewerSettings>().page_address = Url("/opener");
  });
  ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/opener")));
  auto shown = [] {
    int count = 0;
    for (GtkWindow* popup : Popups()) count += gtk_widget_get_visible(GTK_WIDGET(popup)) ? 1 : 0;
    return count;
  };
  for (int click = 1; click <= 5; ++click) {
    SCOPED_TRACE(click);
    ClickLink();
    if (click <= kMaxLivePopups) {
      ASSERT_TRUE(PumpUntil([&] { return shown() == click; }, 10s));
    }
    EXPECT_EQ(LiveWebPopups(), std::min(click, kMaxLivePopups));
    EXPECT_EQ(static_cast<int>(Popups().size()), std::min(click, kMaxLivePopups));
  }
  EXPECT_EQ(NewWindowEvents(), kMaxLivePopups);
  // Once one is closed, the next click opens one again.
  gtk_widget_destroy(GTK_WIDGET(Popups().front()));
  ASSERT_TRUE(PumpUntil([&] { return LiveWebPopups() == kMaxLivePopups - 1; }));
  ClickLink();
  EXPECT_TRUE(PumpUntil([&] { return shown() == kMaxLivePopups; }, 10s));
  EXPECT_EQ(LiveWebPopups(), kMaxLivePopups);
}

TEST_F(WebPopupTest, PopupsLiveUnderTheirOpenersOfflineAndSilent) {
  Serve("/ask",
        "<html><head><title>before</title></head><body>"
        "<script>document.title = 'answered ' + confirm('Go on?');</script></body></html>");
  Serve("/after", "<html><body>after</body></html>");
  struct Case {
    const char* what;
    bool offline;
    const char* target;
  };
  for (const Case& c : {Case{"offline", true, "/net"}, Case{"silent", false, "/ask"}}) {
    SCOPED_TRACE(c.what);
    ServeOpener("/opener", Url(c.target));
    Open([&](ControlTemplate& t) {
      t.EditSettings<HtmlViewerSettings>().page_address = Url("/opener");
    });
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/opener")));
    Viewer().SetOffline(c.offline);
    Viewer().SetSilent(!c.offline);
    ClickLink();
    ASSERT_TRUE(WaitFor(HtmlViewerEvent::kNewWindow));
    ASSERT_TRUE(PumpUntil([&] { return !Popups().empty(); }, 10s));
    if (c.offline) {
      // The opener goes online and loads a page after the popup's request was made;
      // the popup keeps the policy it was opened with.
      Viewer().SetOffline(false);
      Navigate(Url("/after"));
      ASSERT_TRUE(WaitFor(HtmlViewerEvent::kDocumentComplete, Url("/after")));
      EXPECT_FALSE(Requested(server, "/net"));
    } else {
      EXPECT_TRUE(PumpUntil([&] { return PopupTitled("answered false") != nullptr; }, 10s));
      EXPECT_FALSE(ShowsScriptDialog(WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(Popups()[0])))));
    }
    CloseAllPopups();
    shell.reset();
    seen.clear();
  }
}

TEST(ProgramWebViewTest, HiddenTabViewLoadsItsPageWhenTheWindowIsBuilt) {
  HttpTestServer& proxy = gui_test::PageServer();
  proxy.SetReply("http://www.varnelo.example/",
                 Page("<html><head><title>Author home</title></head><body>home</body></html>"));
  proxy.SetReply("http://stats.varnelo.example/lookup.html",
                 Page("<html><head><title>Counted</title></head><body></body></html>"));
  std::unique_ptr<Shell> shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  ASSERT_TRUE(shell->LoadWindow(WindowId::kMain));
  auto title = [&](const char* view) {
    return gui_test::ControlNamed<HtmlViewer>(*shell, WindowId::kMain, view).PageTitle();
  };
  EXPECT_TRUE(PumpUntil([&] { return title("QQ宠物查询") == "Author home"; }, 15s));
  EXPECT_TRUE(PumpUntil([&] { return title("超文本浏览框2") == "Counted"; }, 15s));
  EXPECT_FALSE(gui_test::WindowNamed(*shell, WindowId::kMain, "QQ宠物查询").IsShownOnScreen());
  EXPECT_EQ(gui_test::ControlNamed<HtmlViewer>(*shell, WindowId::kMain, "QQ宠物查询").PageAddress(),
            "http://www.varnelo.example/");
  EXPECT_TRUE(Requested(proxy, "http://www.varnelo.example/"));
  EXPECT_TRUE(Requested(proxy, "http://stats.varnelo.example/lookup.html"));
  shell.reset();
  Pump(50ms);
}

}  // namespace
}  // namespace varnelo
