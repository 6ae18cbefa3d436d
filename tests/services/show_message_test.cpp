// ShowMessage on real windows: the box it shows, the code it returns, and the program
// it holds still while the box is open.

#include "services/show_message.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/label/label.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/lookup_message_boxes.h"
#include "windows/lookup/lookup_handlers.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::MessageBoxWatcher;
using gui_test::Pump;
using gui_test::PumpUntil;
using gui_test::SeenBox;

constexpr WindowId kMain = WindowId::kMain;

// Every box of the program is shown while a window of it is open.
class ShowMessageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shell_ = gui_test::MakeProgramShell().release();
    ASSERT_TRUE(shell_);
    ASSERT_TRUE(gui_test::OpenWindow(*shell_, kMain));
  }
  static void TearDownTestSuite() {
    delete shell_;
    shell_ = nullptr;
    Pump(50ms);
  }
  static Shell* shell_;
};
Shell* ShowMessageTest::shell_ = nullptr;

// --- Box and button code per style ------------------------------------------------

struct StyleCase {
  std::string name;
  MessageStyle style;
  int answer;  // the GTK response the box is given
  int code;    // what ShowMessage must return
  std::map<int, std::string> buttons;
  GtkMessageType type;
  int default_response;  // GTK_RESPONSE_NONE: the toolkit's choice, not checked
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

const std::map<int, std::string> kOk = {{GTK_RESPONSE_OK, "确定"}};
const std::map<int, std::string> kOkCancel = {{GTK_RESPONSE_OK, "确定"},
                                              {GTK_RESPONSE_CANCEL, "取消"}};
const std::map<int, std::string> kAbortRetryIgnore = {{GTK_RESPONSE_YES, "中止(_A)"},
                                                      {GTK_RESPONSE_NO, "重试(_R)"},
                                                      {GTK_RESPONSE_CANCEL, "忽略(_I)"}};
const std::map<int, std::string> kYesNoCancel = {
    {GTK_RESPONSE_YES, "是(_Y)"}, {GTK_RESPONSE_NO, "否(_N)"}, {GTK_RESPONSE_CANCEL, "取消"}};
const std::map<int, std::string> kYesNo = {{GTK_RESPONSE_YES, "是(_Y)"},
                                           {GTK_RESPONSE_NO, "否(_N)"}};
const std::map<int, std::string> kRetryCancel = {{GTK_RESPONSE_OK, "重试(_R)"},
                                                 {GTK_RESPONSE_CANCEL, "取消"}};
const std::map<int, std::string> kCancelTryContinue = {
    {GTK_RESPONSE_CANCEL, "取消"}, {GTK_RESPONSE_NO, "重试(_T)"}, {GTK_RESPONSE_YES, "继续(_C)"}};

std::vector<StyleCase> StyleCases() {
  constexpr int kNone = GTK_RESPONSE_NONE;
  return {
      {"OkOnly", 0x0, GTK_RESPONSE_OK, 0, kOk, GTK_MESSAGE_OTHER, kNone},
      {"OkClosedWithoutButton", 0x0, GTK_RESPONSE_DELETE_EVENT, 0, kOk, GTK_MESSAGE_OTHER, kNone},
      {"SystemModalOk", 0x1000, GTK_RESPONSE_OK, 0, kOk, GTK_MESSAGE_OTHER, kNone},
      {"OkCancelQuestion", 0x21, GTK_RESPONSE_CANCEL, 1, kOkCancel, GTK_MESSAGE_QUESTION, kNone},
      {"OkCancelSecondDefault", 0x101, GTK_RESPONSE_OK, 0, kOkCancel, GTK_MESSAGE_OTHER,
       GTK_RESPONSE_CANCEL},
      {"AbortError", 0x12, GTK_RESPONSE_YES, 2, kAbortRetryIgnore, GTK_MESSAGE_ERROR,
       GTK_RESPONSE_YES},
      {"RetrySecondDefault", 0x102, GTK_RESPONSE_NO, 3, kAbortRetryIgnore, GTK_MESSAGE_OTHER,
       GTK_RESPONSE_NO},
      {"IgnoreThirdDefault", 0x202, GTK_RESPONSE_CANCEL, 4, kAbortRetryIgnore, GTK_MESSAGE_OTHER,
       GTK_RESPONSE_CANCEL},
      {"YesWarning", 0x33, GTK_RESPONSE_YES, 5, kYesNoCancel, GTK_MESSAGE_WARNING,
       GTK_RESPONSE_YES},
      {"YesNoCancelClosed", 0x3, GTK_RESPONSE_DELETE_EVENT, 1, kYesNoCancel, GTK_MESSAGE_OTHER,
       GTK_RESPONSE_YES},
      {"NoInformation", 0x144, GTK_RESPONSE_NO, 6, kYesNo, GTK_MESSAGE_INFO, GTK_RESPONSE_NO},
      {"RetryOfRetryCancel", 0x5, GTK_RESPONSE_OK, 3, kRetryCancel, GTK_MESSAGE_OTHER, kNone},
      {"TryAgainHasNoCode", 0x6, GTK_RESPONSE_NO, 0, kCancelTryContinue, GTK_MESSAGE_OTHER,
       GTK_RESPONSE_CANCEL},
      {"UnknownButtonsShowOk", 0x7F, GTK_RESPONSE_OK, 0, kOk, GTK_MESSAGE_OTHER, kNone},
  };
}

class ShowMessageStyleTest : public ShowMessageTest,
                             public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ShowMessageStyleTest, ShowsTheStylesButtonsAndReturnsTheAnswersCode) {
  const StyleCase& c = GetParam();
  MessageBoxWatcher watcher(c.answer);
  const int code = ShowMessage(Gbk("该用户不在线上！"), c.style);
  ASSERT_EQ(watcher.boxes().size(), 1u);
  const SeenBox& box = watcher.boxes()[0];
  EXPECT_EQ(box.title, "信息：");
  EXPECT_EQ(box.text, "该用户不在线上！");
  EXPECT_EQ(box.secondary_text, "");
  EXPECT_TRUE(box.modal);
  EXPECT_EQ(box.buttons, c.buttons);
  EXPECT_EQ(box.type, c.type);
  if (c.default_response != GTK_RESPONSE_NONE) {
    EXPECT_EQ(box.default_response, c.default_response);
  }
  EXPECT_EQ(code, c.code);
}

INSTANTIATE_TEST_SUITE_P(Styles, ShowMessageStyleTest, ::testing::ValuesIn(StyleCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShowMessageTest, GivenTitleReplacesTheDefault) {
  MessageBoxWatcher watcher;
  EXPECT_EQ(ShowMessage(Gbk("恭喜"), 0, Gbk("Corvan提示：")), 0);
  ASSERT_EQ(watcher.boxes().size(), 1u);
  EXPECT_EQ(watcher.boxes()[0].title, "Corvan提示：");
}

// --- Modality ----------------------------------------------------------------------

wxPoint CentreOnScreen(wxWindow* window) {
  return window->GetScreenPosition() + window->GetSize() / 2;
}

// A command line that clicks at a point of the screen.
std::string ClickAt(wxPoint p) {
  return "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) +
         " sleep 0.05 click 1 sleep 0.05";
}

TEST_F(ShowMessageTest, EveryWindowRefusesInputWhileTimersKeepTicking) {
  Shell& shell = *shell_;
  ASSERT_TRUE(gui_test::OpenWindow(shell, WindowId::kDiamond));
  WindowFrame* diamond = shell.LiveFrame(WindowId::kDiamond);
  // Side by side, so that every point clicked below is in plain view. The window
  // manager places a window once it is mapped, so the move is repeated until it holds.
  auto place = [](wxWindow* frame, wxPoint target) {
    return PumpUntil([&] {
      if (frame->GetScreenPosition() == target) return true;
      gtk_window_move(GTK_WINDOW(frame->GetHandle()), target.x, target.y);
      return false;
    });
  };
  ASSERT_TRUE(place(shell.LiveFrame(kMain), wxPoint(0, 0)));
  ASSERT_TRUE(place(diamond, wxPoint(600, 0)));

  const wxPoint friend_button = CentreOnScreen(&gui_test::WindowNamed(shell, kMain, "按钮2"));
  const wxPoint number_box = CentreOnScreen(&gui_test::WindowNamed(shell, kMain, "编辑框4"));
  const wxPoint diamond_box =
      CentreOnScreen(&gui_test::WindowNamed(shell, WindowId::kDiamond, "编辑框1"));
  auto& status = gui_test::ControlNamed<Label>(shell, kMain, "标签2");
  auto& chat = gui_test::ControlNamed<Button>(shell, kMain, "按钮7");
  auto& number = gui_test::ControlNamed<EditBox>(shell, kMain, "编辑框4");
  auto& diamond_number = gui_test::ControlNamed<EditBox>(shell, WindowId::kDiamond, "编辑框1");
  const Text number_before = number.content();
  const Text diamond_before = diamond_number.content();
  const std::size_t records_before = gui_test::Handlers().Records().size();
  status.SetTitle("...");
  ASSERT_TRUE(PumpUntil([&] { return chat.disabled(); }));

  // Inside the box's loop: the status turns online, a tick must enable 按钮7, and only
  // then does the outside input start. It clicks a link button, types into an edit box
  // of each window and finally clicks the box's own button, which closes it; X events
  // are handled in order, so everything before that click reached the program first.
  bool label_written = false;
  bool ticked = false;
  bool points_in_view = false;
  bool refused_by_accessible = false;
  wxRect last_box_rect;
  std::unique_ptr<gui_test::OutsideInput> input;
  MessageBoxWatcher watcher(GTK_RESPONSE_OK, [&](GtkWindow* box) {
    if (!label_written) {
      status.SetTitle(OnlineStatusText());
      label_written = true;
      return false;
    }
    if (!ticked) {
      ticked = !chat.disabled();
      if (!ticked) return false;
    }
    if (!input) {
      // An assistive technology's click is refused like the pointer's.
      refused_by_accessible =
          !atk_action_do_action(ATK_ACTION(gui_test::AccessibleOf(shell, kMain, "按钮2")), 0);
      // The window manager may still be placing the box: wait until it stays put.
      GdkRectangle frame;
      gdk_window_get_frame_extents(gtk_widget_get_window(GTK_WIDGET(box)), &frame);
      const wxRect box_rect(frame.x, frame.y, frame.width, frame.height);
      if (box_rect != last_box_rect) {
        last_box_rect = box_rect;
        return false;
      }
      points_in_view = !box_rect.Contains(friend_button) && !box_rect.Contains(number_box) &&
                       !box_rect.Contains(diamond_box);
      input = std::make_unique<gui_test::OutsideInput>(
          ClickAt(friend_button) + " && " + ClickAt(number_box) + " && xdotool type 7 && " +
          ClickAt(diamond_box) + " && xdotool type 7 && " +
          gui_test::ClickButtonCommand(box, GTK_RESPONSE_OK));
    }
    return false;  // the outside click closes the box
  });
  // Opened as a handler opens it.
  EXPECT_EQ(shell.services().ShowMessage(Gbk("请稍候"), 0), 0);

  EXPECT_FALSE(watcher.gave_up()) << "the box was not closed by its own button";
  EXPECT_TRUE(refused_by_accessible);
  EXPECT_EQ(watcher.boxes().size(), 1u);
  EXPECT_TRUE(ticked) << "no tick while the box was shown";
  EXPECT_TRUE(points_in_view) << "the box covered a point that was clicked";
  EXPECT_EQ(number.content(), number_before);
  EXPECT_EQ(diamond_number.content(), diamond_before);
  EXPECT_EQ(gui_test::Handlers().Records().size(), records_before);

  // The same click without a box does reach the button.
  ASSERT_EQ(std::system(ClickAt(friend_button).c_str()), 0);
  EXPECT_TRUE(
      PumpUntil([&] { return gui_test::Handlers().Records().size() == records_before + 1; }, 5s));
  status.SetTitle("...");
}

}  // namespace
}  // namespace varnelo
