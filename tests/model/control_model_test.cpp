// Property, event and focus rules of the control model, without a display.

#include <gtest/gtest.h>

#include "controls/edit_box/edit_box.h"
#include "controls/focus_order.h"
#include "controls/label/label.h"
#include "controls/radio_box/radio_box.h"
#include "controls/tab/tab_control.h"
#include "controls/timer/timer.h"
#include "controls/vscroll_bar/vscroll_bar.h"
#include "services/gbk.h"
#include "services/text.h"
#include "tests/model/test_templates.h"

namespace varnelo {
namespace {

using testing::Named;
using testing::ProgramTemplates;
using testing::RecordingSink;

class MainModel : public ::testing::Test {
 protected:
  RecordingSink sink;
  WindowModel model{ProgramTemplates().at(WindowId::kMain), &sink};

  // The control called `name`, of kind `Kind`; fails the test (by throwing past it)
  // when there is none, rather than handing back a null reference.
  template <typename Kind = Control>
  Kind& Get(const char* name) {
    return Named<Kind>(model, name);
  }
  std::vector<std::string> TabCycleFrom(const char* start) {
    std::vector<std::string> order;
    const Control* at = &Get(start);
    for (int i = 0; i < 40; ++i) {
      at = NextFocus(model, at, false);
      if (!at) break;
      order.push_back(at->name());
      if (at->name() == start) break;
    }
    return order;
  }
};

TEST_F(MainModel, InitialState) {
  EXPECT_EQ(Get<TabControl>("选择夹1").current_page(), 0);
  EXPECT_TRUE(Get("超文本浏览框2").IsShown());
  EXPECT_FALSE(Get("QQ签名查询").IsShown());
  EXPECT_FALSE(Get("QQ宠物查询").IsShown());
  EXPECT_FALSE(Get("按钮7").IsEnabled());
  EXPECT_EQ(Get<Label>("标签2").title(), "...");
  EXPECT_EQ(Get<Timer>("时钟1").interval(), 10);
  EXPECT_EQ(Get<EditBox>("QQ秀大地址").content(), Gbk("有背景QQ秀"));
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, TabOrderFromTheNumberBox) {
  const std::vector<std::string> disabled_chat = {"综合查询",
                                                  "按钮2",
                                                  "超文本浏览框2",
                                                  "QQ秀大地址",
                                                  "无背景QQ秀大地址",
                                                  "珍袖QQ秀地址",
                                                  "点此查看无背景QQ秀",
                                                  "QQ空间",
                                                  "相册",
                                                  "QQ秀收藏",
                                                  "wapQQ",
                                                  "QQ刷屏器1",
                                                  "点亮手机腾讯",
                                                  "刷钻工具",
                                                  "编辑框4"};
  EXPECT_EQ(TabCycleFrom("编辑框4"), disabled_chat);
  Get("按钮7").SetDisabled(false);
  std::vector<std::string> enabled_chat = disabled_chat;
  enabled_chat.insert(enabled_chat.begin() + 1, "按钮7");
  EXPECT_EQ(TabCycleFrom("编辑框4"), enabled_chat);
  // Shift+Tab walks the same ring backwards.
  const Control* back = NextFocus(model, &Get("编辑框4"), true);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name(), "刷钻工具");
  // From a control outside the list: the nearest entry at or before it.
  const Control* next = NextFocus(model, &Get("标签2"), false);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name(), "按钮7");
}

TEST_F(MainModel, PositionWritesClamp) {
  Control& frame = Get("外形框1");
  frame.SetLeft(40000);
  EXPECT_EQ(frame.left(), 32627);
  frame.SetTop(-40000);
  EXPECT_EQ(frame.top(), -32627);
  frame.SetWidth(-5);
  EXPECT_EQ(frame.width(), 0);
  EXPECT_EQ(frame.height(), 472);  // resizing one side keeps the rest
}

TEST_F(MainModel, ScrollBarActions) {
  auto& bar = Get<VScrollBar>("纵向滚动条1");
  struct Step {
    ScrollAction action;
    int thumb;
    int expected;
    bool raised;
  };
  const Step steps[] = {
      {ScrollAction::kPageDown, 0, 11, true},
      {ScrollAction::kLineUp, 0, 10, true},
      {ScrollAction::kTop, 0, 1, true},
      {ScrollAction::kLineUp, 0, 1, false},
      {ScrollAction::kBottom, 0, 100, true},
      {ScrollAction::kLineDown, 0, 100, false},
      {ScrollAction::kPageDown, 0, 100, false},
      {ScrollAction::kThumbTrack, 40, 40, true},
      {ScrollAction::kThumbRelease, 40, 40, false},
      {ScrollAction::kEndScroll, 0, 40, false},
      {ScrollAction::kThumbRelease, 500, 100, true},
  };
  for (const Step& s : steps) {
    sink.delivered.clear();
    EXPECT_EQ(bar.ApplyUserAction(s.action, s.thumb), s.raised);
    EXPECT_EQ(bar.position(), s.expected);
    EXPECT_EQ(sink.delivered.size(), s.raised ? 1u : 0u);
  }
  sink.delivered.clear();
  bar.SetScrollPos(7);
  EXPECT_EQ(bar.position(), 7);
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, ThumbDragWithoutTrackingWaitsForRelease) {
  ControlTemplate t = MakeControlTemplate(VScrollBar::Descriptor(), "bar", 0, 0, 18, 100);
  t.EditSettings<VScrollBarSettings>().drag_tracking = false;
  t.events[static_cast<int>(VScrollBarEvent::kScrollChanged)] = "x";
  WindowTemplate w;
  w.window = MakeControlTemplate(WindowKind(), "window", 0, 0, 100, 100);
  w.controls.push_back(t);
  WindowModel single(w, &sink);
  auto& bar = Named<VScrollBar>(single, "bar");
  EXPECT_FALSE(bar.ApplyUserAction(ScrollAction::kThumbTrack, 30));
  EXPECT_EQ(bar.position(), 1);
  EXPECT_TRUE(bar.ApplyUserAction(ScrollAction::kThumbRelease, 30));
  EXPECT_EQ(sink.delivered.size(), 1u);
}

TEST_F(MainModel, TimerIntervalRules) {
  auto& timer = Get<Timer>("时钟1");
  int restarts = 0;
  struct CountingView : ControlView {
    int& count;
    explicit CountingView(int& c) : count(c) {}
    void OnModelChanged(ViewChange change) override { count += change == ViewChange::kState; }
  } view(restarts);
  timer.AttachView(&view);
  timer.SetInterval(10);  // unchanged: the period goes on
  EXPECT_EQ(restarts, 0);
  timer.SetInterval(-3);
  EXPECT_EQ(timer.interval(), 0);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(restarts, 1);
  timer.OnExpiry();  // a stopped timer never ticks
  EXPECT_TRUE(sink.delivered.empty());
  timer.SetInterval(20);
  EXPECT_EQ(restarts, 2);
  timer.OnExpiry();
  ASSERT_EQ(sink.delivered.size(), 1u);
  EXPECT_EQ(sink.delivered[0].event, static_cast<int>(TimerEvent::kTick));
  timer.AttachView(nullptr);
}

TEST(TabModel, PageSwitchRaisesEventsAndCanBeRefused) {
  // MainWindow's tab control with its page events bound.
  WindowTemplate t = ProgramTemplates().at(WindowId::kMain);
  for (ControlTemplate& c : t.controls) {
    if (c.name == "选择夹1") c.events = {{0, "h"}, {1, "h"}, {2, "h"}};
  }
  RecordingSink sink;
  WindowModel model(t, &sink);
  auto& tab = Named<TabControl>(model, "选择夹1");
  constexpr int kChanging = static_cast<int>(TabEvent::kPageChanging);
  sink.answers[kChanging] = 0;  // the handler refuses
  EXPECT_FALSE(tab.UserSelectPage(1));
  EXPECT_EQ(tab.current_page(), 0);
  EXPECT_EQ(sink.delivered.size(), 1u);
  sink.answers.clear();
  sink.delivered.clear();
  EXPECT_TRUE(tab.UserSelectPage(1));
  ASSERT_EQ(sink.delivered.size(), 2u);
  EXPECT_EQ(sink.delivered[0].event, kChanging);
  EXPECT_EQ(sink.delivered[1].event, static_cast<int>(TabEvent::kPageChanged));
  EXPECT_TRUE(Named(model, "QQ签名查询").IsShown());
  EXPECT_FALSE(Named(model, "超文本浏览框2").IsShown());
  EXPECT_FALSE(Named(model, "按钮2").IsShown());  // inside 分组框2, which left with page 0
  Named(model, "超文本浏览框2").SetVisible(true);
  EXPECT_FALSE(Named(model, "超文本浏览框2").IsShown());  // recorded, shown with its page
  sink.delivered.clear();
  tab.SetCurrentPage(99);  // clamped, and raises nothing
  EXPECT_EQ(tab.current_page(), 2);
  EXPECT_TRUE(Named(model, "QQ宠物查询").IsShown());
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, TextPropertiesKeepBytes) {
  auto& label = Get<Label>("标签2");
  const Text online = Gbk("< 在线 >");
  ASSERT_EQ(online, std::string("\x3C\x20\xD4\xDA\xCF\xDF\x20\x3E", 8));
  label.SetTitle(online);
  EXPECT_EQ(label.title(), online);
  auto& edit = Get<EditBox>("QQ秀大地址");
  sink.delivered.clear();
  edit.SetContent(Text("abc"));
  EXPECT_EQ(edit.content(), "abc");
  ASSERT_EQ(sink.delivered.size(), 1u);  // ContentChanged once per write
  EXPECT_EQ(sink.delivered[0].event, static_cast<int>(EditBoxEvent::kContentChanged));
}

TEST(InputFilter, TypedCharactersByMode) {
  struct Case {
    int mode;
    const char32_t* typed;
    const char* accepted;
  };
  const Case cases[] = {
      {3, U"12a3-.\b", "123-\b"},
      {4, U"1.a-", "1.-"},
      {5, U"1-2.", "12"},
      {0, U"a1中", "a1?"},
  };
  for (const Case& c : cases) {
    std::string accepted;
    for (const char32_t* p = c.typed; *p; ++p)
      if (EditBox::AcceptsTypedCharacter(static_cast<InputMode>(c.mode), *p))
        accepted += *p < 128 ? char(*p) : '?';
    EXPECT_EQ(accepted, c.accepted) << "mode " << c.mode;
  }
}

TEST(DiamondModel, RadioGroupAndTabOrder) {
  RecordingSink sink;
  WindowModel model(ProgramTemplates().at(WindowId::kDiamond), &sink);
  auto& first = Named<RadioBox>(model, "单选框1");
  auto& second = Named<RadioBox>(model, "单选框2");
  EXPECT_TRUE(first.checked());
  second.SetChecked(true);
  EXPECT_FALSE(first.checked());
  EXPECT_TRUE(second.checked());
  std::vector<std::string> order;
  const Control* at = &Named(model, "编辑框1");
  for (int i = 0; i < 5 && (at = NextFocus(model, at, false)); ++i) order.push_back(at->name());
  EXPECT_EQ(order, (std::vector<std::string>{"按钮1", "单选框1", "单选框2", "单选框3", "编辑框1"}));
}

TEST(AuxiliaryModels, TabOrders) {
  RecordingSink sink;
  auto cycle = [&](WindowId id, const char* start, std::size_t n) {
    WindowModel model(ProgramTemplates().at(id), &sink);
    std::vector<std::string> order;
    const Control* at = &Named(model, start);
    for (std::size_t i = 0; i < n && (at = NextFocus(model, at, false)); ++i)
      order.push_back(at->name());
    return order;
  };
  EXPECT_EQ(cycle(WindowId::kFlood, "编辑框2", 5),
            (std::vector<std::string>{"按钮3", "统计数据", "编辑框正文", "按钮1", "编辑框2"}));
  EXPECT_EQ(cycle(WindowId::kBareShow, "编辑框1", 2),
            (std::vector<std::string>{"按钮1", "编辑框1"}));
}

TEST(Texts, ConcatAndGbkBoundary) {
  EXPECT_EQ(ConcatTexts({"", "", ""}), "");
  EXPECT_EQ(ToText(""), "");
  EXPECT_EQ(ConcatTexts({"a", "", "bc"}), "abc");
  EXPECT_EQ(Utf8ToGbk("x\U0001F600y"), "x?y");  // no GBK code: replaced, not dropped whole
  EXPECT_EQ(GbkToUtf8("a\x81"), "a\xEF\xBF\xBD");
  EXPECT_FALSE(Utf8ToGbkExact("\xC2\xA0"));
  EXPECT_EQ(GbkToUtf8(Gbk("恭喜用户")), "恭喜用户");
}

}  // namespace
}  // namespace varnelo
