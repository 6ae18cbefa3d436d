// The number lookup, the chat gating and the link buttons on the real MainWindow. Every
// http address reaches a local fake of the QQ services through the proxy setting, and
// every opened link goes to the recording handlers.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <atk/atk.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/label/label.h"
#include "controls/pic_box/pic_box.h"
#include "controls/tab/tab_control.h"
#include "controls/timer/timer.h"
#include "controls/widgets/widget.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/lookup_message_boxes.h"
#include "tests/imaging/picture_bombs.h"
#include "tests/support/http_test_server.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using test::HeaderLines;
using test::HttpReply;
using test::HttpTestServer;
using test::Reply;
using test::RequestLine;

constexpr WindowId kMain = WindowId::kMain;
constexpr char kPromoPage[] = "http://www.varnelo.example/?varnelo-1.0";
// The status texts in GBK.
const Text kOnline = "< \xD4\xDA\xCF\xDF >";
const Text kOffline = "< \xB2\xBB\xD4\xDA\xCF\xDF >";

// The fake QQ service, proxy for every http address of the process. FetchUrl asks
// GIO's resolver, which reads http_proxy at each look-up, but WebKit's network process
// takes the variable once, when the first web view starts it: so it is set before any
// window exists, and the server lives as long as the process.
HttpTestServer& FakeService() {
  static HttpTestServer server;
  static const bool routed = [] {
    gui_test::RouteHttpThrough(server);
    return true;
  }();
  static_cast<void>(routed);
  return server;
}

Reply Body(std::string_view bytes) { return Reply::Raw(HttpReply(200, {}, bytes)); }
Reply EmptyNotFound() { return Reply::Raw(HttpReply(404, {"Content-Length: 0"}, "")); }
ByteSet Bytes(std::string_view text) { return ByteSet(text.begin(), text.end()); }

// Every address of one lookup, as the lookup must build them.
struct Addresses {
  std::string number;
  std::string presence, small_show, large_show, signature, pet, bare_show, avatar;
};

Addresses AddressesOf(const std::string& n) {
  return {n,
          "http://wpa.qq.com/pa?p=1:" + n + ":41",
          "http://qqshow-user.tencent.com/" + n + "/11/00/",
          "http://qqshow-user.tencent.com/" + n + "/10/00/",
          "http://signature.varnelo.example/qm/chaxun.php?qq=" + n,
          "http://pet.qq.com/hummer_qqpet.html?frienduin=" + n,
          "http://bareshow.varnelo.example/" + n,
          "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1&dstuin=" + n};
}

class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service_ = &FakeService();
    shell = gui_test::MakeProgramShell();
    ASSERT_TRUE(shell);
    ASSERT_TRUE(gui_test::OpenWindow(*shell, kMain));
    Pump(100ms);
    records_seen_ = gui_test::Handlers().Records().size();
    requests_seen_ = service_->Requests().size();
    const auto reference = shell->Image(ImageResource::kOnlineReference);
    online_.assign(reference.begin(), reference.end());
    ASSERT_EQ(online_.size(), 1243u);
  }
  void TearDown() override {
    shell.reset();
    Pump(50ms);
  }

  struct Replies {
    Reply presence, small_show, large_show, avatar;
  };
  // What the fake service answers to the four fetches of a lookup of `number`.
  void Serve(const std::string& number, Replies replies) {
    const Addresses a = AddressesOf(number);
    service_->SetReply(a.presence, std::move(replies.presence));
    service_->SetReply(a.small_show, std::move(replies.small_show));
    service_->SetReply(a.large_show, std::move(replies.large_show));
    service_->SetReply(a.avatar, std::move(replies.avatar));
  }

  // Puts `number` into 编辑框4, clicks 综合查询 with the pointer and waits for the
  // lookup's last step: the promotional page, opened exactly once.
  void Lookup(const Text& number) {
    SetNumber(number);
    gui_test::Click(*shell, kMain, "综合查询");
    EXPECT_EQ(NewRecords(1), std::vector<std::string>{kPromoPage}) << "lookup of " << number;
  }

  // The links handed to the shell since the last call, once there are at least `count`.
  std::vector<std::string> NewRecords(std::size_t count) {
    std::vector<std::string> all;
    PumpUntil(
        [&] {
          all = gui_test::Handlers().Records();
          return all.size() >= records_seen_ + count;
        },
        10s);
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(records_seen_),
                                   all.end());
    records_seen_ = all.size();
    return fresh;
  }

  // The requests for the fetched QQ services since the last call, leaving out the
  // pages that the web views load through the same proxy.
  std::vector<std::string> NewFetchRequests() {
    const std::vector<std::string> all = service_->Requests();
    std::vector<std::string> fetches;
    for (std::size_t i = requests_seen_; i < all.size(); ++i) {
      for (const char* host : {"wpa.qq.com/", "qqshow-user.tencent.com/", "face.qq.com/"}) {
        if (RequestLine(all[i]).starts_with(std::string("GET http://") + host)) {
          fetches.push_back(all[i]);
        }
      }
    }
    requests_seen_ = all.size();
    return fetches;
  }

  bool ServiceSawRequestLineStarting(const std::string& prefix) const {
    for (const std::string& head : service_->Requests()) {
      if (RequestLine(head).starts_with(prefix)) return true;
    }
    return false;
  }

  template <typename Kind>
  Kind& Named(const char* control) {
    return gui_test::ControlNamed<Kind>(*shell, kMain, control);
  }
  Text Title(const char* control) { return Named<Label>(control).title(); }
  Text Content(const char* control) { return Named<EditBox>(control).content(); }
  ByteSet Image(const char* control) { return Named<PicBox>(control).image(); }
  bool ChatEnabled() { return gui_test::WindowNamed(*shell, kMain, "按钮7").IsEnabled(); }
  void SetNumber(const Text& number) { Named<EditBox>("编辑框4").SetContent(number); }

  std::unique_ptr<Shell> shell;
  std::string online_;  // the online reference image
  std::size_t records_seen_ = 0;

 private:
  HttpTestServer* service_ = nullptr;
  std::size_t requests_seen_ = 0;
};

// --- Presence ----------------------------------------------------------------------

TEST_F(LookupTest, OnlyTheExactReferenceImageCountsAsOnline) {
  EXPECT_EQ(Title("标签2"), "...");
  EXPECT_FALSE(ChatEnabled());
  std::string last_byte_differs = online_;
  last_byte_differs.back() = '\x3A';
  const struct {
    const char* name;
    std::string presence;
  } not_online[] = {
      {"last byte differs", last_byte_differs},
      {"1242 bytes", online_.substr(0, 1242)},
      {"1244 bytes", online_ + '\x3B'},
  };
  for (const auto& c : not_online) {
    SCOPED_TRACE(c.name);
    Serve("10001", {Body(online_), EmptyNotFound(), EmptyNotFound(), EmptyNotFound()});
    Lookup("10001");
    EXPECT_EQ(Title("标签2"), kOnline);
    EXPECT_EQ(Image("图片框3"), Bytes(online_));
    EXPECT_TRUE(PumpUntil([&] { return ChatEnabled(); }, 1s)) << "按钮7 stays disabled";

    Serve("10002", {Body(c.presence), EmptyNotFound(), EmptyNotFound(), EmptyNotFound()});
    Lookup("10002");
    EXPECT_EQ(Title("标签2"), kOffline);
    EXPECT_EQ(Image("图片框3"), Bytes(c.presence));
    EXPECT_TRUE(PumpUntil([&] { return !ChatEnabled(); }, 1s)) << "按钮7 stays enabled";
  }
}

TEST_F(LookupTest, PresenceWithoutBodyKeepsTheLastStatusAndPicture) {
  const struct {
    const char* name;
    Reply presence;
  } no_body[] = {
      {"empty 200 reply", Reply::Raw(HttpReply(200, {"Content-Length: 0"}, ""))},
      {"empty 404 reply", EmptyNotFound()},
      {"connection reset", Reply().Reset()},
  };
  for (const auto& c : no_body) {
    SCOPED_TRACE(c.name);
    Serve("10001", {Body(online_), EmptyNotFound(), EmptyNotFound(), EmptyNotFound()});
    Lookup("10001");
    ASSERT_EQ(Title("标签2"), kOnline);

    Serve("20002", {c.presence, Body("small 20002"), Body("large 20002"), Body("avatar 20002")});
    Lookup("20002");
    EXPECT_EQ(Title("标签2"), kOnline);
    EXPECT_EQ(Image("图片框3"), Bytes(online_));
    // The other steps went on for the new number.
    EXPECT_EQ(Image("珍袖QQ秀"), Bytes("small 20002"));
    EXPECT_EQ(Image("QQ秀大"), Bytes("large 20002"));
    EXPECT_EQ(Image("QQ头像动态"), Bytes("avatar 20002"));
    EXPECT_EQ(Content("QQ秀大地址"), AddressesOf("20002").large_show);
  }
  EXPECT_TRUE(ChatEnabled());
}

// --- The whole lookup --------------------------------------------------------------

class LookupAddressTest : public LookupTest, public ::testing::WithParamInterface<Addresses> {};
void PrintTo(const Addresses& a, std::ostream* os) { *os << "number \"" << a.number << '"'; }

TEST_P(LookupAddressTest, EveryStepRunsInOrderWithTheNumberAsTyped) {
  const Addresses& a = GetParam();
  ASSERT_FALSE(Image("QQ头像动态").empty()) << "the template's default avatar";
  Serve(a.number, {Body("GIF89a not the reference"), Body("small " + a.number),
                   Body("large " + a.number), Reply().Reset()});
  Lookup(a.number);

  const std::vector<std::string> requests = NewFetchRequests();
  ASSERT_EQ(requests.size(), 4u);
  const std::string expected_lines[] = {
      "GET " + a.presence + " HTTP/1.0", "GET " + a.small_show + " HTTP/1.0",
      "GET " + a.large_show + " HTTP/1.0", "GET " + a.avatar + " HTTP/1.0"};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(requests[i]);
    EXPECT_EQ(RequestLine(requests[i]), expected_lines[i]);
    EXPECT_EQ(
        HeaderLines(requests[i], "User-Agent"),
        std::vector<std::string>{"User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)"});
    EXPECT_EQ(HeaderLines(requests[i], "Accept"), std::vector<std::string>{"Accept: */*"});
    EXPECT_TRUE(HeaderLines(requests[i], "Referer").empty());
  }

  EXPECT_EQ(Title("标签2"), kOffline);
  EXPECT_EQ(Image("珍袖QQ秀"), Bytes("small " + a.number));
  EXPECT_EQ(Image("QQ秀大"), Bytes("large " + a.number));
  EXPECT_TRUE(Image("QQ头像动态").empty()) << "a failed avatar fetch clears the default picture";
  EXPECT_EQ(Content("QQ秀大地址"), a.large_show);
  EXPECT_EQ(Content("无背景QQ秀大地址"), a.bare_show);
  EXPECT_EQ(Content("珍袖QQ秀地址"), a.small_show);
  // The web views load their pages in the background, through the same proxy.
  for (const auto& [view, address] :
       {std::pair{"QQ签名查询", a.signature}, {"QQ宠物查询", a.pet}}) {
    EXPECT_TRUE(PumpUntil(
        [&] {
          return ServiceSawRequestLineStarting("GET " + address + " ") &&
                 Named<HtmlViewer>(view).PageAddress() == address;
        },
        10s))
        << view << " is at " << Named<HtmlViewer>(view).PageAddress();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, LookupAddressTest,
    ::testing::Values(
        // An empty box still runs every step; the addresses are spelled out here.
        Addresses{
            "", "http://wpa.qq.com/pa?p=1::41", "http://qqshow-user.tencent.com//11/00/",
            "http://qqshow-user.tencent.com//10/00/",
            "http://signature.varnelo.example/qm/chaxun.php?qq=",
            "http://pet.qq.com/hummer_qqpet.html?frienduin=", "http://bareshow.varnelo.example/",
            "http://face.qq.com/HISFACE/getfacefile?version=1&from=qqclub&usertype=1&dstuin="},
        AddressesOf("123456789")),
    [](const auto& info) { return info.param.number.empty() ? "Empty" : "Digits"; });

TEST_F(LookupTest, PromotionalPageOpensOncePerLookupEvenWhenEveryFetchFails) {
  Serve("30003", {Reply().Reset(), Reply().Reset(), Reply().Reset(), Reply().Reset()});
  Lookup("30003");
  Lookup("30003");
  EXPECT_EQ(Title("标签2"), "...");
  // A link opened after both lookups is the next record: no third promotional page.
  gui_test::Click(*shell, kMain, "按钮2");
  EXPECT_EQ(NewRecords(1),
            std::vector<std::string>{
                "tencent://Message/?menu=no&exe=QQ&uin=30003&websiteName=qq.com&info="});
}

// --- The largest replies ------------------------------------------------------------

// Four replies that are the largest animated GIFs a hostile server sends: each picture
// box keeps within its budget, the file's bytes included, reads every byte back, and an
// animation plays from the box's own bytes rather than a copy.
TEST_F(LookupTest, FourHugeAnimatedGifsKeepEachBoxWithinItsBudget) {
  const struct {
    const char* name;
    int width, height, frames;
    bool animates;
  } cases[] = {
      // Alone more than the budget leaves for decoding: no picture, only its bytes.
      {"61 MiB files, 3072 × 2048 screens", 3072, 2048, 9, false},
      // The largest screen that plays beside a file of this size.
      {"21 MiB files, 3072 × 1024 screens", 3072, 1024, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = imaging::fixture::BigAnimatedGif(c.width, c.height, c.frames);
    Serve("40004", {Body(gif), Body(gif), Body(gif), Body(gif)});
    Lookup("40004");
    for (const char* name : {"图片框3", "珍袖QQ秀", "QQ秀大", "QQ头像动态"}) {
      SCOPED_TRACE(name);
      const PicBox& box = Named<PicBox>(name);
      EXPECT_EQ(box.image().size(), gif.size());
      EXPECT_GE(box.held_bytes(), static_cast<std::int64_t>(gif.size()));
      EXPECT_LE(box.held_bytes(), imaging::kPictureBudgetBytes);
      EXPECT_EQ(box.shared_image().use_count(), c.animates ? 2 : 1);
    }
  }
}

// --- Waiting for a slow network ----------------------------------------------------

// While the presence reply is held back, nothing from outside reaches the program:
// not the pointer or keys, not an assistive technology's clicks or text, not the timer.
// The windows repaint and show a busy pointer; once the reply comes the lookup ends
// with the number it started with, and the held tick follows at once.
TEST_F(LookupTest, AWaitingLookupTakesNoInputFromAnyRoute) {
  const std::string n = "31415926";
  auto released = std::make_shared<std::atomic<bool>>(false);
  Serve(n, {Reply().PauseUntil(released).Send(HttpReply(200, {}, "GIF89a not online")),
            Body("small"), Body("large"), Body("avatar")});
  // The chat button is enabled, as after a lookup that found the account online.
  Named<Label>("标签2").SetTitle(kOnline);
  ASSERT_TRUE(PumpUntil([&] { return ChatEnabled(); }, 1s));
  // The route the test takes works while no handler waits.
  ASSERT_TRUE(atk_action_do_action(ATK_ACTION(gui_test::AccessibleOf(*shell, kMain, "按钮2")), 0));
  ASSERT_EQ(NewRecords(1).size(), 1u);
  SetNumber(n);

  gui_test::Click(*shell, kMain, "综合查询");
  ASSERT_TRUE(
      PumpUntil([&] { return ServiceSawRequestLineStarting("GET " + AddressesOf(n).presence); }));
  EXPECT_TRUE(PumpUntil([] { return gui_test::PointerIsBusy(); }));
  auto& status = Named<Label>("标签2");
  wxWindow& label = gui_test::WindowNamed(*shell, kMain, "标签2");
  const wxImage label_before = gui_test::CaptureWindow(&label);

  // Assistive technology: the clicks of a second lookup and of the chat button, and
  // another number written into the box.
  for (const char* button : {"综合查询", "按钮7"})
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(gui_test::AccessibleOf(*shell, kMain, button)), 0))
        << button;
  atk_editable_text_set_text_contents(
      ATK_EDITABLE_TEXT(gui_test::AccessibleOf(*shell, kMain, "编辑框4")), "27182818");
  // The pointer and the keys, from outside as a user's would come: a click on the tab of
  // the second page, and digits typed into the focused number box.
  {
    Widget* tab = WidgetOf(Named<TabControl>("选择夹1"));
    ASSERT_NE(tab, nullptr);
    const wxRect page_tab = tab->ItemRects().at(1);
    const wxPoint at =
        tab->outer()->ClientToScreen(page_tab.GetPosition() + page_tab.GetSize() / 2);
    Named<EditBox>("编辑框4").view()->TakeFocus();
    Pump(50ms);
    gui_test::OutsideInput input("xdotool mousemove " + std::to_string(at.x) + " " +
                                 std::to_string(at.y) + " click 1 && xdotool type 77");
  }
  // A handler's write repaints, but the tick that would follow it waits.
  status.SetTitle(kOffline);
  EXPECT_TRUE(PumpUntil([&] {
    const wxImage now = gui_test::CaptureWindow(&label);
    return now.IsOk() && label_before.IsOk() &&
           memcmp(now.GetData(), label_before.GetData(),
                  static_cast<std::size_t>(now.GetWidth()) * now.GetHeight() * 3) != 0;
  })) << "the label did not repaint";
  Pump(500ms);  // time for anything not held back to arrive
  EXPECT_TRUE(ChatEnabled()) << "a tick reached 按钮7 while the lookup waited";
  EXPECT_EQ(Content("编辑框4"), n);
  EXPECT_EQ(Named<TabControl>("选择夹1").current_page(), 0);
  EXPECT_TRUE(gui_test::Handlers().Records().size() == records_seen_) << "a link was opened";

  released->store(true);
  EXPECT_EQ(NewRecords(1), std::vector<std::string>{kPromoPage});
  EXPECT_TRUE(PumpUntil([&] { return !ChatEnabled(); }, 1s)) << "按钮7 did not follow 标签2";
  EXPECT_FALSE(gui_test::PointerIsBusy());
  const std::vector<std::string> requests = NewFetchRequests();
  ASSERT_EQ(requests.size(), 4u);
  const Addresses a = AddressesOf(n);
  for (const auto& [head, address] : {std::pair{requests[0], a.presence},
                                      {requests[1], a.small_show},
                                      {requests[2], a.large_show},
                                      {requests[3], a.avatar}})
    EXPECT_EQ(RequestLine(head), "GET " + address + " HTTP/1.0");
  Pump(300ms);
  EXPECT_EQ(NewRecords(0), std::vector<std::string>{}) << "a second promotional page";
}

// Closing MainWindow while the lookup waits ends the lookup at once, and nothing of it
// reaches the closed window or the desktop afterwards.
TEST_F(LookupTest, ACloseDropsAWaitingLookup) {
  struct CloseBy {
    const char* name;
    std::function<void(WindowFrame&)> close;
  };
  const CloseBy closes[] = {
      {"Esc", [](WindowFrame&) { gui_test::OutsideInput("xdotool key Escape"); }},
      {"the title bar's close button",
       [](WindowFrame& frame) { gtk_window_close(GTK_WINDOW(frame.GetHandle())); }},
  };
  int index = 0;
  for (const CloseBy& c : closes) {
    SCOPED_TRACE(c.name);
    if (!shell->LiveWindow(kMain)) {
      ASSERT_TRUE(gui_test::OpenWindow(*shell, kMain));
      Pump(100ms);
    }
    const std::string number = "3000" + std::to_string(++index);
    Serve(number, {Reply().Pause(20s), Body("small"), Body("large"), Body("avatar")});
    SetNumber(number);
    WindowFrame* frame = shell->LiveFrame(kMain);
    ASSERT_NE(frame, nullptr);
    const std::size_t records_before = gui_test::Handlers().Records().size();
    gui_test::Click(*shell, kMain, "综合查询");
    ASSERT_TRUE(PumpUntil(
        [&] { return ServiceSawRequestLineStarting("GET " + AddressesOf(number).presence); }));
    const auto close_asked = std::chrono::steady_clock::now();
    c.close(*frame);
    ASSERT_TRUE(PumpUntil([&] { return shell->LiveWindow(kMain) == nullptr; }));
    EXPECT_LT(std::chrono::steady_clock::now() - close_asked, 2s) << "the lookup went on";
    EXPECT_EQ(shell->runner().phase(), HandlerPhase::kIdle);
    Pump(300ms);  // time for anything the dropped lookup might still do
    EXPECT_EQ(gui_test::Handlers().Records().size(), records_before)
        << "opened: " << gui_test::Handlers().Records().back();
    for (const std::string& head : NewFetchRequests())
      EXPECT_EQ(RequestLine(head), "GET " + AddressesOf(number).presence + " HTTP/1.0")
          << "fetched after the close";
  }
}

// A message box opens only when no handler waits, and takes the pointer and Return.
TEST_F(LookupTest, NoMessageBoxOpensWhileALookupWaits) {
  gui_test::Click(*shell, kMain, "刷钻工具");
  ASSERT_TRUE(PumpUntil([&] {
    WindowFrame* diamond = shell->LiveFrame(WindowId::kDiamond);
    return diamond && diamond->IsShownOnScreen();
  }));
  auto released = std::make_shared<std::atomic<bool>>(false);
  Serve("40004", {Reply().PauseUntil(released).Send(HttpReply(200, {}, "GIF89a")), EmptyNotFound(),
                  EmptyNotFound(), EmptyNotFound()});
  SetNumber("40004");
  Named<Button>("综合查询").Click();
  ASSERT_TRUE(PumpUntil(
      [&] { return ServiceSawRequestLineStarting("GET " + AddressesOf("40004").presence); }));
  {
    gui_test::MessageBoxWatcher watcher;
    EXPECT_FALSE(atk_action_do_action(
        ATK_ACTION(gui_test::AccessibleOf(*shell, WindowId::kDiamond, "按钮1")), 0));
    gui_test::ControlNamed<Button>(*shell, WindowId::kDiamond, "按钮1").Click();
    Pump(500ms);
    EXPECT_TRUE(watcher.boxes().empty()) << "a box opened while the lookup waited";
  }
  released->store(true);
  EXPECT_EQ(NewRecords(1), std::vector<std::string>{kPromoPage});

  struct Answer {
    const char* name;
    std::function<std::string(GtkWindow*)> command;
  };
  const Answer answers[] = {
      {"pointer",
       [](GtkWindow* box) { return gui_test::ClickButtonCommand(box, GTK_RESPONSE_OK); }},
      {"Return", [](GtkWindow* box) { return gui_test::PressKeyCommand(box, "Return"); }},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.name);
    std::unique_ptr<gui_test::OutsideInput> input;
    gui_test::MessageBoxWatcher watcher(GTK_RESPONSE_CANCEL, [&](GtkWindow* box) {
      if (!input && gtk_widget_get_mapped(GTK_WIDGET(box)))
        input = std::make_unique<gui_test::OutsideInput>(answer.command(box));
      return false;  // the outside input closes the box
    });
    gui_test::ControlNamed<Button>(*shell, WindowId::kDiamond, "按钮1").Click();
    EXPECT_EQ(watcher.boxes().size(), 1u);
    EXPECT_FALSE(watcher.gave_up()) << "the box did not take the " << answer.name;
  }
}

// --- Chat gating -------------------------------------------------------------------

TEST_F(LookupTest, TimerEnablesTheChatButtonOnlyForTheExactOnlineText) {
  const struct {
    Text title;
    bool enabled;
  } cases[] = {
      {kOnline, true},
      {kOnline + " ", false},
      {kOnline + std::string("\0 tail", 6), true},  // the text ends at its NUL
      {"<\xD4\xDA\xCF\xDF>", false},
      {kOnline, true},
      {kOffline, false},
  };
  for (const auto& c : cases) {
    Named<Label>("标签2").SetTitle(c.title);
    EXPECT_TRUE(PumpUntil([&] { return ChatEnabled() == c.enabled; }, 1s)) << c.title;
  }
}

TEST_F(LookupTest, ChatButtonOpensTheChatLinkForTheBoxsCurrentContent) {
  Serve("10001", {Body(online_), EmptyNotFound(), EmptyNotFound(), EmptyNotFound()});
  Lookup("10001");
  ASSERT_TRUE(PumpUntil([&] { return ChatEnabled(); }, 1s));
  const struct {
    const char* number;
    const char* link;
  } cases[] = {
      {"10001", "tencent://message/?uin=10001&Site=qq.com&Menu=yes"},
      {"98765", "tencent://message/?uin=98765&Site=qq.com&Menu=yes"},
      {"", "tencent://message/?uin=&Site=qq.com&Menu=yes"},
  };
  for (const auto& c : cases) {
    SetNumber(c.number);
    gui_test::Click(*shell, kMain, "按钮7");
    EXPECT_EQ(NewRecords(1), std::vector<std::string>{c.link});
  }
}

TEST_F(LookupTest, ChatClickWhileNotOnlineShowsOneBoxAndOpensNothing) {
  // With the timer stopped the button takes a click whatever the label says, as it does
  // when the label has changed since the last tick.
  Named<Timer>("时钟1").SetInterval(0);
  Named<Button>("按钮7").SetDisabled(false);
  SetNumber("10001");
  for (const Text& title : {Text("..."), kOffline, kOnline + " ", " " + kOnline}) {
    SCOPED_TRACE(title);
    Named<Label>("标签2").SetTitle(title);
    ASSERT_TRUE(PumpUntil([&] { return ChatEnabled(); }, 1s));
    gui_test::MessageBoxWatcher watcher;
    gui_test::Click(*shell, kMain, "按钮7");
    EXPECT_TRUE(PumpUntil([&] { return !watcher.boxes().empty() && !watcher.showing(); }));
    // A link opened now is the next record: the chat click opened none.
    gui_test::Click(*shell, kMain, "按钮2");
    EXPECT_EQ(NewRecords(1),
              std::vector<std::string>{
                  "tencent://Message/?menu=no&exe=QQ&uin=10001&websiteName=qq.com&info="});
    ASSERT_EQ(watcher.boxes().size(), 1u);
    const gui_test::SeenBox& box = watcher.boxes()[0];
    EXPECT_EQ(box.title, "Corvan提示：");
    EXPECT_EQ(box.text, "该用户不在线上！");
    EXPECT_EQ(box.buttons, (std::map<int, std::string>{{GTK_RESPONSE_OK, "确定"}}));
    EXPECT_EQ(box.type, GTK_MESSAGE_OTHER);
  }
}

// --- Link buttons ------------------------------------------------------------------

struct LinkCase {
  const char* button;
  const char* number;
  const char* link;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.button << " \"" << c.number << '"'; }

class LinkButtonTest : public LookupTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkButtonTest, HandsItsLinkToTheShellWhateverTheStatus) {
  SetNumber(GetParam().number);
  gui_test::Click(*shell, kMain, GetParam().button);
  EXPECT_EQ(NewRecords(1), std::vector<std::string>{GetParam().link});
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkButtonTest,
    ::testing::Values(
        LinkCase{"按钮2", "", "tencent://Message/?menu=no&exe=QQ&uin=&websiteName=qq.com&info="},
        LinkCase{"QQ空间", "", "http://.qzone.qq.com/"},
        LinkCase{"相册", "", "http://.photo.qq.com/"},
        LinkCase{"QQ秀收藏", "", "http://show.qq.com/my/inc/user_portal_fav.html?opuin="},
        LinkCase{"按钮2", "123456",
                 "tencent://Message/?menu=no&exe=QQ&uin=123456&websiteName=qq.com&info="},
        LinkCase{"QQ空间", "123456", "http://123456.qzone.qq.com/"},
        LinkCase{"相册", "123456", "http://123456.photo.qq.com/"},
        LinkCase{"QQ秀收藏", "123456",
                 "http://show.qq.com/my/inc/user_portal_fav.html?opuin=123456"}));

}  // namespace
}  // namespace varnelo
