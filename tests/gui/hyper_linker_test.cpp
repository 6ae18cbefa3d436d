// Hyperlink labels on a real window: hover, pressing, opening through the desktop's
// handlers (recording ones here), and the colours they are drawn in.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/window_frame.h"
#include "controls/edit_box/edit_box.h"
#include "controls/hyper_linker/hyper_linker.h"
#include "controls/window/window_control.h"
#include "resources/built_in_resources.h"
#include "services/gbk.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;

constexpr WindowId kWindow = WindowId::kFlood;
constexpr Colour kText = Colour::Rgb(0, 0, 255);
constexpr Colour kVisited = Colour::Rgb(128, 0, 0);
constexpr Colour kHover = Colour::Rgb(51, 153, 255);

// What the display shows in `window` once pending drawing is done.
wxImage ScreenPixels(wxWindow* window) {
  window->Update();
  Pump(50ms);
  return gui_test::CaptureWindow(window);
}

// Pixels drawn in `colour` itself or very near it; anti-aliased edges blend towards
// the white background and do not count.
int PixelsNear(const wxImage& image, Colour colour) {
  int count = 0;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const int distance = std::abs(image.GetRed(x, y) - colour.red()) +
                           std::abs(image.GetGreen(x, y) - colour.green()) +
                           std::abs(image.GetBlue(x, y) - colour.blue());
      if (distance <= 30) ++count;
    }
  }
  return count;
}

// The rectangle of every pixel that is not the white background.
wxRect InkBounds(const wxImage& image) {
  int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      if (image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  return right < 0 ? wxRect() : wxRect(wxPoint(left, top), wxPoint(right, bottom));
}

GdkCursorType PointerShape(wxWindow* window) {
  GdkCursor* cursor = gdk_window_get_cursor(window->GTKGetDrawingWindow());
  return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_BLANK_CURSOR;
}

struct Link {
  const char* name;
  LinkKind kind;
  const char* address;  // LinkAddress or MailAddress
  const char* opened;   // what the desktop's handler is started with; null: nothing
};

// Pressed in this order. The empty one comes before another link, so that anything
// it opened would show up ahead of that link's record.
const Link kLinks[] = {
    {"网址链接", LinkKind::kWeb, "http://127.0.0.1:9/page?a=1&b=2",
     "http://127.0.0.1:9/page?a=1&b=2"},
    {"空链接", LinkKind::kWeb, "", nullptr},
    // No handler for this scheme: the desktop's handler for HTML files opens it.
    {"无处理程序", LinkKind::kWeb, "varnelo-unhandled:page", "varnelo-unhandled:page"},
    // No mail handler in the test desktop either: the HTML handler gets the mailto link.
    {"邮件链接", LinkKind::kMail, "someone@varnelo.example", "mailto:someone@varnelo.example"},
};

TEST(HyperLinkerTest, PressOpensTheTargetAndLeavesTheLabelVisited) {
  std::vector<ControlTemplate> controls;
  int top = 10;
  for (const Link& link : kLinks) {
    ControlTemplate t = MakeControlTemplate(HyperLinker::Descriptor(), link.name, 20, top, 260, 24);
    auto& settings = t.EditSettings<HyperLinkerSettings>();
    settings.title = Gbk("更多免费资源");
    settings.link_kind = link.kind;
    (link.kind == LinkKind::kWeb ? settings.link_address : settings.mail_address) = link.address;
    settings.back_color = Colour::Rgb(255, 255, 255);
    controls.push_back(t);
    top += 40;
  }
  WindowTemplate window = gui_test::MakeWindow(kWindow, 300, 220, controls);
  window.window.EditSettings<WindowSettings>().back_color = Colour::Rgb(255, 255, 255);
  Shell shell(BuiltInResources(), gui_test::WindowsWithoutHandlers(),
              TemplateSet{{kWindow, window}});
  ASSERT_TRUE(gui_test::OpenWindow(shell, kWindow));
  WindowFrame* frame = shell.LiveFrame(kWindow);
  Pump(100ms);

  const std::size_t records_before = gui_test::Handlers().Records().size();
  std::vector<std::string> expected_records;
  wxUIActionSimulator sim;
  for (const Link& link : kLinks) {
    SCOPED_TRACE(link.name);
    auto* model = gui_test::ControlIn<HyperLinker>(shell, kWindow, link.name);
    wxWindow* label = gui_test::WindowOf(shell, kWindow, link.name);
    ASSERT_TRUE(model && label);
    const wxImage normal = ScreenPixels(label);
    EXPECT_GT(PixelsNear(normal, kText), 0);
    // One line of text, centred both ways.
    const wxRect ink = InkBounds(normal);
    EXPECT_LE(std::abs(ink.x - (label->GetSize().x - ink.GetRight() - 1)), 2);
    EXPECT_LE(std::abs(ink.y - (label->GetSize().y - ink.GetBottom() - 1)), 2);

    // Pointing at the label hovers it: it holds the pointer and turns the hover colour.
    sim.MouseMove(label->GetScreenRect().GetPosition() + label->GetSize() / 2);
    ASSERT_TRUE(PumpUntil([&] { return model->hover(); }));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);  // hovering grabs no pointer
    EXPECT_EQ(PointerShape(label), GDK_HAND2);
    const wxImage hovered = ScreenPixels(label);
    EXPECT_GT(PixelsNear(hovered, kHover), 0);
    EXPECT_EQ(PixelsNear(hovered, kText), 0);

    // The press opens, before the button comes up again.
    sim.MouseDown();
    if (link.opened) {
      expected_records.push_back(link.opened);
      EXPECT_TRUE(PumpUntil(
          [&] {
            return gui_test::Handlers().Records().size() >=
                   records_before + expected_records.size();
          },
          10s));
    }
    sim.MouseUp();

    // Leaving clears the hover and lets the pointer go; the text shows whether it opened.
    sim.MouseMove(frame->ClientToScreen(wxPoint(290, 5)));
    ASSERT_TRUE(PumpUntil([&] { return !model->hover(); }));
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_EQ(model->visited(), link.opened != nullptr);
    const wxImage after = ScreenPixels(label);
    EXPECT_GT(PixelsNear(after, link.opened ? kVisited : kText), 0);
    EXPECT_EQ(PixelsNear(after, link.opened ? kText : kVisited), 0);
    EXPECT_EQ(PixelsNear(after, kHover), 0);
  }
  const std::vector<std::string> records = gui_test::Handlers().Records();
  EXPECT_EQ(std::vector<std::string>(records.begin() + static_cast<std::ptrdiff_t>(records_before),
                                     records.end()),
            expected_records);
}

// A click belongs to the control under the pointer, also when it comes a few
// milliseconds after the pointer left a hovered label, as a touchpad tap or XTEST gives.
TEST(HyperLinkerTest, ClickRightAfterLeavingGoesToTheControlUnderThePointer) {
  ControlTemplate link = MakeControlTemplate(HyperLinker::Descriptor(), "链接", 20, 10, 200, 24);
  link.EditSettings<HyperLinkerSettings>().link_address = "http://127.0.0.1:9/leak";
  const ControlTemplate edit =
      MakeControlTemplate(EditBox::Descriptor(), "编辑框", 20, 60, 200, 21);
  Shell shell(BuiltInResources(), gui_test::WindowsWithoutHandlers(),
              TemplateSet{{kWindow, gui_test::MakeWindow(kWindow, 300, 150, {link, edit})}});
  ASSERT_TRUE(gui_test::OpenWindow(shell, kWindow));
  Pump(100ms);
  auto* model = gui_test::ControlIn<HyperLinker>(shell, kWindow, "链接");
  wxWindow* label = gui_test::WindowOf(shell, kWindow, "链接");
  wxWindow* box = gui_test::WindowOf(shell, kWindow, "编辑框");
  ASSERT_TRUE(model && label && box);
  const std::size_t records_before = gui_test::Handlers().Records().size();

  wxUIActionSimulator sim;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    sim.MouseMove(label->GetScreenRect().GetPosition() + label->GetSize() / 2);
    ASSERT_TRUE(PumpUntil([&] { return model->hover(); }));
    if (round == 1) sim.MouseClick();  // the second round first clicks the label itself
    // Leave and click at once (XTEST, press and release a few ms apart): the display
    // has taken the move and the click before the program sees the move.
    const wxPoint at = box->GetScreenRect().GetPosition() + box->GetSize() / 2;
    const std::string click =
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1";
    ASSERT_EQ(std::system(click.c_str()), 0);
    EXPECT_TRUE(PumpUntil([&] { return gui_test::FocusedControl(shell, kWindow) == "编辑框"; }));
    EXPECT_TRUE(PumpUntil([&] { return !model->hover(); }));
    Pump(300ms);
    EXPECT_EQ(gui_test::Handlers().Records().size(), records_before + round)
        << "only the click on the label itself opens";
  }
}

}  // namespace
}  // namespace varnelo
