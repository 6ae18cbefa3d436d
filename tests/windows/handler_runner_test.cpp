// One handler at a time, without a display: what reaches the program while a handler
// waits, as a table of cases over the event sources.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/html_viewer/html_viewer.h"
#include "controls/timer/timer.h"
#include "handlers/window_of.h"
#include "services/gbk.h"
#include "tests/windows/scripted_services.h"

namespace varnelo {
namespace {

struct RuleControls {
  EditBox* field;
};

// How often each handler ran, by name.
std::map<std::string, int>& Runs() {
  static std::map<std::string, int> runs;
  return runs;
}

HandlerTask WaitForFetch(const RuleControls& c, HandlerServices& services) {
  ++Runs()["wait"];
  const ByteSet body = co_await services.Fetch("http://example.test/");
  // Its own write raises an event whose handler runs, as in any running handler.
  c.field->SetContent(Text(body.begin(), body.end()));
  ++Runs()["wait ended"];
}
void Count(const RuleControls&) { ++Runs()["count"]; }
void Tick(const RuleControls&) { ++Runs()["tick"]; }
void Navigate(const RuleControls&) { ++Runs()["navigate"]; }
void Edited(const RuleControls&) { ++Runs()["edited"]; }
void AskUser(const RuleControls&, HandlerServices& services) { services.ShowMessage(Gbk("?"), 0); }

constexpr std::array kSlots{Slot<&RuleControls::field>("field")};
constexpr std::array kHandlers{
    On<&WaitForFetch>("Wait"), On<&Count>("Count"),   On<&Tick>("Tick"),
    On<&Navigate>("Navigate"), On<&Edited>("Edited"), On<&AskUser>("Ask"),
};

WindowTemplate RuleWindow() {
  WindowTemplate w;
  w.identity = WindowId::kMain;
  w.window = MakeControlTemplate(WindowKind(), "MainWindow", 0, 0, 300, 200);
  auto add = [&](const KindDescriptor& kind, const char* name, int event, const char* handler) {
    ControlTemplate control = MakeControlTemplate(kind, name, 0, 0, 10, 10);
    control.events[event] = handler;
    w.controls.push_back(control);
  };
  add(Button::Descriptor(), "wait", 0, "Wait");
  add(Button::Descriptor(), "count", 0, "Count");
  add(Button::Descriptor(), "ask", 0, "Ask");
  add(Timer::Descriptor(), "ticker", 0, "Tick");
  add(HtmlViewer::Descriptor(), "view", static_cast<int>(HtmlViewerEvent::kBeforeNavigate),
      "Navigate");
  add(EditBox::Descriptor(), "field", 0, "Edited");
  return w;
}

class HandlerRunnerTest : public ::testing::Test {
 protected:
  HandlerRunnerTest()
      : descriptor_(WindowId::kMain, "", kSlots, kHandlers), window_(descriptor_, RuleWindow()) {
    Runs().clear();
  }

  template <typename Kind>
  Kind& Named(std::string_view name) {
    return window_.Named<Kind>(name);
  }
  // Every source once: a click, a tick, a web engine event.
  void RaiseOneOfEach() {
    Named<Button>("count").Click();
    Named<Timer>("ticker").OnExpiry();
    Named<HtmlViewer>("view").RaiseAbout(HtmlViewerEvent::kBeforeNavigate, "http://a.test/");
  }

  WindowOf<RuleControls> descriptor_;
  testing::ScriptedWindow window_;
};

TEST_F(HandlerRunnerTest, WithNoHandlerWaitingEverythingRuns) {
  Named<Timer>("ticker").SetInterval(10);
  RaiseOneOfEach();
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"count", 1}, {"tick", 1}, {"navigate", 1}}));
  EXPECT_TRUE(window_.runner().AcceptsUserInput());
}

TEST_F(HandlerRunnerTest, WhileAHandlerWaitsNothingStartsAndTicksWaitForItsEnd) {
  Named<Timer>("ticker").SetInterval(10);
  Named<Button>("wait").Click();
  ASSERT_EQ(window_.runner().phase(), HandlerPhase::kWaiting);
  EXPECT_FALSE(window_.runner().AcceptsUserInput());
  RaiseOneOfEach();
  RaiseOneOfEach();
  Named<Button>("wait").Click();  // a second waiting handler does not start either
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"wait", 1}}));
  EXPECT_EQ(window_.services().fetched.size(), 1u);

  window_.services().Answer(ByteSet{'o', 'k'});
  // Its own write ran its handler; then the two ticks came as one.
  EXPECT_EQ(Runs(), (std::map<std::string, int>{
                        {"wait", 1}, {"edited", 1}, {"wait ended", 1}, {"tick", 1}}));
  EXPECT_EQ(Named<EditBox>("field").content(), "ok");
  EXPECT_EQ(window_.runner().phase(), HandlerPhase::kIdle);
  EXPECT_TRUE(window_.runner().AcceptsUserInput());
}

TEST_F(HandlerRunnerTest, ClosingTheWindowDropsTheWaitingHandlerAndItsHeldTicks) {
  Named<Timer>("ticker").SetInterval(10);
  Named<Button>("wait").Click();
  Named<Timer>("ticker").OnExpiry();
  window_.Close();
  EXPECT_EQ(window_.services().cancelled, 1);
  EXPECT_EQ(window_.runner().phase(), HandlerPhase::kIdle);
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"wait", 1}}));
}

TEST_F(HandlerRunnerTest, InAMessageBoxOnlyTicksAndTheEngineReachHandlers) {
  Named<Timer>("ticker").SetInterval(10);
  window_.services().during_message = [this] {
    RaiseOneOfEach();
    EXPECT_FALSE(window_.runner().AcceptsUserInput());
  };
  Named<Button>("ask").Click();
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"tick", 1}, {"navigate", 1}}));
  EXPECT_EQ(window_.runner().phase(), HandlerPhase::kIdle);
}

}  // namespace
}  // namespace varnelo
