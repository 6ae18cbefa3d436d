// Property, event and focus rules of the control model, without a display.

#include <gtest/gtest.h>

#include "controls/edit_box.h"
#include "controls/focus_order.h"
#include "controls/radio_box.h"
#include "controls/tab_control.h"
#include "controls/timer.h"
#include "controls/titled_control.h"
#include "controls/vscroll_bar.h"
#include "services/gbk.h"
#include "services/text.h"
#include "tests/model/test_templates.h"

namespace varnelo {
namespace {

using testing::ProgramTemplates;
using testing::RecordingSink;

class MainModel : public ::testing::Test {
 protected:
  RecordingSink sink;
  WindowModel model{ProgramTemplates().at(WindowId::kMain), &sink};

  template <typename Kind = Control>
  Kind& Get(const char* name) {
    Kind* control = model.FindAs<Kind>(name);
    EXPECT_NE(control, nullptr) << name;
    return *control;
  }
  std::vector<std::string> TabCycleFrom(const char* start) {
    std::vector<std::string> order;
    const Control* at = &Get(start);
    for (int i = 0; i < 40; ++i) {
      at = NextFocus(model, at, false);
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
  EXPECT_EQ(Get<TitledControl>("标签2").title(), "...");
  EXPECT_EQ(Get<Timer>("时钟1").interval(), 10);
  EXPECT_EQ(Get<EditBox>("QQ秀大地址").content(), Gbk("有背景QQ秀"));
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, TabOrderFromTheNumberBox) {
  const std::vector<std::string> disabled_chat = {
      "综合查询", "按钮2",     "超文本浏览框2", "QQ秀大地址",   "无背景QQ秀大地址",
      "珍袖QQ秀地址", "点此查看无背景QQ秀", "QQ空间", "相册", "QQ秀收藏",
      "wapQQ",    "QQ刷屏器1", "点亮手机腾讯", "刷钻工具",     "编辑框4"};
  EXPECT_EQ(TabCycleFrom("编辑框4"), disabled_chat);
  Get("按钮7").SetDisabled(false);
  std::vector<std::string> enabled_chat = disabled_chat;
  enabled_chat.insert(enabled_chat.begin() + 1, "按钮7");
  EXPECT_EQ(TabCycleFrom("编辑框4"), enabled_chat);
  // Shift+Tab walks the same ring backwards.
  EXPECT_EQ(NextFocus(model, &Get("编辑框4"), true)->name(), "刷钻工具");
  // From a control outside the list: the nearest entry at or before it.
  EXPECT_EQ(NextFocus(model, &Get("标签2"), false)->name(), "按钮7");
}

TEST_F(MainModel, PositionWritesClamp) {
  Control& frame = Get("外形框1");
  frame.Set(Property::kLeft, 40000);
  EXPECT_EQ(std::get<int>(*frame.Get(Property::kLeft)), 32627);
  frame.Set(Property::kTop, -40000);
  EXPECT_EQ(frame.top(), -32627);
  frame.Set(Property::kWidth, -5);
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
      {ScrollAction::kPageDown, 0, 11, true},  {ScrollAction::kLineUp, 0, 10, true},
      {ScrollAction::kTop, 0, 1, true},        {ScrollAction::kLineUp, 0, 1, false},
      {ScrollAction::kBottom, 0, 100, true},   {ScrollAction::kLineDown, 0, 100, false},
      {ScrollAction::kPageDown, 0, 100, false}, {ScrollAction::kThumbTrack, 40, 40, true},
      {ScrollAction::kThumbRelease, 40, 40, false}, {ScrollAction::kEndScroll, 0, 40, false},
      {ScrollAction::kThumbRelease, 500, 100, true},
  };
  for (const Step& s : steps) {
    sink.delivered.clear();
    EXPECT_EQ(bar.ApplyUserAction(s.action, s.thumb), s.raised);
    EXPECT_EQ(bar.position(), s.expected);
    EXPECT_EQ(sink.delivered.size(), s.raised ? 1u : 0u);
  }
  sink.delivered.clear();
  bar.Set(Property::kScrollPos, 7);
  EXPECT_EQ(bar.position(), 7);
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, ThumbDragWithoutTrackingWaitsForRelease) {
  ControlTemplate t;
  t.kind = ControlKind::kVScrollBar;
  t.name = "bar";
  for (const SettingSpec& spec : SettingsOf(t.kind)) t.settings.emplace(spec.name, spec.default_value);
  t.settings["DragTracking"] = false;
  t.events[event::kScrollChanged] = "x";
  WindowTemplate w;
  w.window.kind = ControlKind::kWindow;
  for (const SettingSpec& spec : SettingsOf(ControlKind::kWindow))
    w.window.settings.emplace(spec.name, spec.default_value);
  w.controls.push_back(t);
  WindowModel single(w, &sink);
  auto& bar = *single.FindAs<VScrollBar>("bar");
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
  timer.Set(Property::kInterval, 10);  // unchanged: the period goes on
  EXPECT_EQ(restarts, 0);
  timer.Set(Property::kInterval, -3);
  EXPECT_EQ(timer.interval(), 0);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(restarts, 1);
  timer.OnExpiry();  // a stopped timer never ticks
  EXPECT_TRUE(sink.delivered.empty());
  timer.Set(Property::kInterval, 20);
  EXPECT_EQ(restarts, 2);
  timer.OnExpiry();
  ASSERT_EQ(sink.delivered.size(), 1u);
  EXPECT_EQ(sink.delivered[0].event, event::kTick);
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
  auto& tab = *model.FindAs<TabControl>("选择夹1");
  sink.answers[event::kTabPageChanging] = 0;  // the handler refuses
  EXPECT_FALSE(tab.UserSelectPage(1));
  EXPECT_EQ(tab.current_page(), 0);
  EXPECT_EQ(sink.delivered.size(), 1u);
  sink.answers.clear();
  sink.delivered.clear();
  EXPECT_TRUE(tab.UserSelectPage(1));
  ASSERT_EQ(sink.delivered.size(), 2u);
  EXPECT_EQ(sink.delivered[0].event, event::kTabPageChanging);
  EXPECT_EQ(sink.delivered[1].event, event::kTabPageChanged);
  EXPECT_TRUE(model.Find("QQ签名查询")->IsShown());
  EXPECT_FALSE(model.Find("超文本浏览框2")->IsShown());
  EXPECT_FALSE(model.Find("按钮2")->IsShown());  // inside 分组框2, which left with page 0
  model.Find("超文本浏览框2")->SetVisible(true);
  EXPECT_FALSE(model.Find("超文本浏览框2")->IsShown());  // recorded, shown with its page
  sink.delivered.clear();
  tab.SetCurrentPage(99);  // clamped, and raises nothing
  EXPECT_EQ(tab.current_page(), 2);
  EXPECT_TRUE(model.Find("QQ宠物查询")->IsShown());
  EXPECT_TRUE(sink.delivered.empty());
}

TEST_F(MainModel, TextPropertiesKeepBytes) {
  auto& label = Get<TitledControl>("标签2");
  const Text online = Gbk("< 在线 >");
  ASSERT_EQ(online, std::string("\x3C\x20\xD4\xDA\xCF\xDF\x20\x3E", 8));
  label.Set(Property::kTitle, online);
  EXPECT_EQ(std::get<Text>(*label.Get(Property::kTitle)), online);
  auto& edit = Get<EditBox>("QQ秀大地址");
  sink.delivered.clear();
  edit.Set(Property::kContent, Text("abc"));
  EXPECT_EQ(edit.content(), "abc");
  ASSERT_EQ(sink.delivered.size(), 1u);  // ContentChanged once per write
  EXPECT_EQ(sink.delivered[0].event, event::kContentChanged);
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
      if (EditBox::AcceptsTypedCharacter(c.mode, *p)) accepted += *p < 128 ? char(*p) : '?';
    EXPECT_EQ(accepted, c.accepted) << "mode " << c.mode;
  }
}

TEST(DiamondModel, RadioGroupAndTabOrder) {
  RecordingSink sink;
  WindowModel model(ProgramTemplates().at(WindowId::kDiamond), &sink);
  auto& first = *model.FindAs<RadioBox>("单选框1");
  auto& second = *model.FindAs<RadioBox>("单选框2");
  EXPECT_TRUE(first.checked());
  second.SetChecked(true);
  EXPECT_FALSE(first.checked());
  EXPECT_TRUE(second.checked());
  std::vector<std::string> order;
  const Control* at = model.Find("编辑框1");
  for (int i = 0; i < 5; ++i) order.push_back((at = NextFocus(model, at, false))->name());
  EXPECT_EQ(order, (std::vector<std::string>{"按钮1", "单选框1", "单选框2", "单选框3", "编辑框1"}));
}

TEST(AuxiliaryModels, TabOrders) {
  RecordingSink sink;
  auto cycle = [&](WindowId id, const char* start, std::size_t n) {
    WindowModel model(ProgramTemplates().at(id), &sink);
    std::vector<std::string> order;
    const Control* at = model.Find(start);
    for (std::size_t i = 0; i < n; ++i) order.push_back((at = NextFocus(model, at, false))->name());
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
