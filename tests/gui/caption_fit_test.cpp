// Every caption of the six windows shows whole in the box the template gives it, with the
// default GUI font: measured on the real windows, the way each kind lays out its text.

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "app/window_frame.h"
#include "controls/button/button.h"
#include "controls/edit_box/edit_box.h"
#include "controls/group_box/group_box.h"
#include "controls/hyper_linker/hyper_linker.h"
#include "controls/label/label.h"
#include "controls/radio_box/radio_box.h"
#include "controls/tab/tab_control.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/widget.h"
#include "tests/gui/gui_support.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::PumpUntil;

struct Fit {
  std::string control;
  std::string kind;
  wxSize need;  // what the text takes
  wxSize box;   // what its box gives it
  std::string text;
  bool Fits() const { return need.x <= box.x && need.y <= box.y; }
};

wxSize Natural(GtkWidget* widget) {
  int w = 0, h = 0;
  gtk_widget_get_preferred_width(widget, nullptr, &w);
  gtk_widget_get_preferred_height_for_width(widget, w, nullptr, &h);
  return {w, h};
}

// The label inside a button or a radio button.
GtkWidget* LabelIn(GtkWidget* widget) {
  while (widget && !GTK_IS_LABEL(widget)) {
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* c = children; c && !found; c = c->next)
      if (GTK_IS_LABEL(c->data) || GTK_IS_CONTAINER(c->data)) found = GTK_WIDGET(c->data);
    g_list_free(children);
    widget = found;
  }
  return widget;
}

wxSize Allocated(GtkWidget* widget) {
  return {gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
}

// Ink and logical rectangles of one line of `window`'s font, as the toolkit lays it out.
void LineExtents(wxWindow* window, const wxString& line, PangoRectangle& ink,
                 PangoRectangle& logical) {
  PangoLayout* layout =
      pango_layout_new(gtk_widget_get_pango_context(static_cast<GtkWidget*>(window->GetHandle())));
  pango_layout_set_font_description(layout, window->GetFont().GetNativeFontInfo()->description);
  const wxScopedCharBuffer utf8 = line.utf8_str();
  pango_layout_set_text(layout, utf8.data(), -1);
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  g_object_unref(layout);
}

// Label and hyperlink label, drawn by text_drawing: `wrap` lines from the top, or one line
// placed by `valign`. What counts is where the ink of the lines falls.
Fit DrawnText(const Control& c, BorderStyle border_style, wxWindow* window, const wxString& text,
              bool wrap, VerticalAlign valign) {
  wxClientDC dc(window);
  dc.SetFont(window->GetFont());
  const int border = BorderThickness(border_style);
  const wxSize box(window->GetSize().x - 2 * border, window->GetSize().y - 2 * border);
  const int line_height = dc.GetCharHeight();
  std::vector<wxString> lines;
  if (wrap) {
    lines = WrapText(dc, text, box.x);
  } else {
    wxString one = text;
    one.Replace("\r", "");
    one.Replace("\n", "");
    lines.push_back(one);
  }
  int y = 0;
  if (!wrap && valign == VerticalAlign::kCentre) y = (box.y - line_height) / 2;
  if (!wrap && valign == VerticalAlign::kBottom) y = box.y - line_height;
  int width = 0, ink_top = box.y, ink_bottom = 0;
  for (const wxString& line : lines) {
    PangoRectangle ink, logical;
    LineExtents(window, line, ink, logical);
    width = std::max({width, logical.width, ink.x + ink.width});
    if (ink.height > 0) {
      ink_top = std::min(ink_top, y + ink.y);
      ink_bottom = std::max(ink_bottom, y + ink.y + ink.height);
    }
    y += line_height;
  }
  // Rows the text needs: down to its lowest ink, and as much again above the box when
  // it starts above it.
  const int need_y = ink_bottom + std::max(0, -ink_top);
  return {c.name(), "", {width, need_y}, box, text.utf8_string()};
}

std::vector<Fit> MeasureWindow(const WindowModel& window) {
  std::vector<Fit> fits;
  for (Control* c : window.controls()) {
    Widget* widget = WidgetOf(*c);
    if (!widget) continue;
    wxWindow* outer = widget->outer();
    Fit fit;
    if (auto* label = dynamic_cast<Label*>(c)) {
      const LabelSettings& s = label->settings();
      fit = DrawnText(*c, s.border, outer, ToWx(label->title()), s.word_wrap, s.vertical_alignment);
    } else if (auto* link = dynamic_cast<HyperLinker*>(c)) {
      fit = DrawnText(*c, link->settings().border, outer, ToWx(link->DisplayText()), false,
                      VerticalAlign::kCentre);
    } else if (dynamic_cast<Button*>(c) || dynamic_cast<RadioBox*>(c)) {
      GtkWidget* native = static_cast<GtkWidget*>(outer->GetHandle());
      GtkWidget* label = LabelIn(native);
      if (!label) continue;
      // The label's share of the control: a button less its frame and padding, a radio
      // box less its indicator.
      wxSize room = Allocated(label);
      if (dynamic_cast<RadioBox*>(c)) room.x = outer->GetSize().x - 16;
      fit = {c->name(), "", Natural(label), room, outer->GetLabel().utf8_string()};
    } else if (dynamic_cast<GroupBox*>(c)) {
      for (wxWindow* child : outer->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child)) {
          GtkWidget* label =
              gtk_frame_get_label_widget(GTK_FRAME(static_cast<GtkWidget*>(box->GetHandle())));
          // The caption sits in the frame's top edge; the group's controls are stacked
          // above it, so its line must stay clear of those beneath it.
          if (!label || box->GetLabel().empty()) continue;
          GtkAllocation at;
          gtk_widget_get_allocation(label, &at);
          const wxSize need = Natural(label);
          wxSize room(outer->GetSize().x - at.x - 2, outer->GetSize().y);
          for (const Control* child : c->children()) {
            const bool beneath = child->left() < at.x + need.x &&
                                 child->left() + child->width() > at.x && child->top() > 0;
            if (beneath) room.y = std::min(room.y, child->top() - at.y);
          }
          fit = {c->name(), "", need, room, box->GetLabel().utf8_string()};
        }
      }
    } else if (dynamic_cast<EditBox*>(c)) {
      auto* text = dynamic_cast<wxTextCtrl*>(widget->focus_target());
      if (!text) continue;
      GtkWidget* native = static_cast<GtkWidget*>(text->GetHandle());
      if (GTK_IS_ENTRY(native)) {
        PangoRectangle logical;
        pango_layout_get_pixel_extents(gtk_entry_get_layout(GTK_ENTRY(native)), nullptr, &logical);
        GdkRectangle area;
        gtk_entry_get_text_area(GTK_ENTRY(native), &area);
        fit = {c->name(),
               "",
               {logical.width, logical.height},
               {area.width, area.height},
               text->GetValue().utf8_string()};
      } else {
        GtkTextView* view = GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(native)));
        GtkTextIter end;
        gtk_text_buffer_get_end_iter(gtk_text_view_get_buffer(view), &end);
        int y = 0, h = 0;
        gtk_text_view_get_line_yrange(view, &end, &y, &h);
        GdkRectangle visible;
        gtk_text_view_get_visible_rect(view, &visible);
        fit = {c->name(),
               "",
               {visible.width, y + h},
               {visible.width, visible.height},
               text->GetValue().utf8_string()};
      }
    } else if (auto* tab = dynamic_cast<TabControl*>(c)) {
      wxClientDC dc(outer);
      dc.SetFont(outer->GetFont());
      int width = 2;
      std::string titles;
      for (const TabPage& page : tab->pages()) {
        width += dc.GetTextExtent(ToWx(page.title)).x + 2 * 12;
        titles += ToWx(page.title).utf8_string() + " ";
      }
      fit = {c->name(), "", {width, dc.GetCharHeight()}, {outer->GetSize().x, 22}, titles};
    } else {
      continue;
    }
    if (fit.control.empty()) continue;
    fit.kind = std::string(c->kind().name);
    fits.push_back(fit);
  }
  return fits;
}

class CaptionFitTest : public ::testing::TestWithParam<WindowId> {};

TEST_P(CaptionFitTest, EveryCaptionShowsWholeInItsBox) {
  auto shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  ASSERT_TRUE(gui_test::OpenWindow(*shell, GetParam()));
  WindowModel* window = shell->LiveWindow(GetParam());
  ASSERT_NE(window, nullptr);
  gui_test::Pump(200ms);  // the toolkit's first layout of every control
  for (const Fit& fit : MeasureWindow(*window)) {
    // A radio box of 16 × 16 shows its indicator only, on Windows as here.
    if (fit.kind == "RadioBox" && fit.box.x <= 0) continue;
    EXPECT_TRUE(fit.Fits()) << fit.kind << " " << fit.control << " \"" << fit.text << "\" needs "
                            << fit.need.x << "x" << fit.need.y << ", has " << fit.box.x << "x"
                            << fit.box.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionFitTest,
                         ::testing::Values(WindowId::kMain, WindowId::kWapLight, WindowId::kFlood,
                                           WindowId::kMobileLight, WindowId::kBareShow,
                                           WindowId::kDiamond),
                         [](const auto& info) { return std::string(WindowIdName(info.param)); });

}  // namespace
}  // namespace varnelo
