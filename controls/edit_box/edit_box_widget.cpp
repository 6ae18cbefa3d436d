// EditBox: a native text field inside a frame of our own, so that every Border style
// has the same exact geometry.

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "controls/edit_box/edit_box.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

long TextStyle(const EditBoxSettings& settings) {
  long style = wxBORDER_NONE;
  if (settings.multiline) {
    style |= wxTE_MULTILINE;
    const int bars = static_cast<int>(settings.scroll_bars);
    if (bars & static_cast<int>(EditScrollBars::kHorizontal)) style |= wxHSCROLL | wxTE_DONTWRAP;
    if (!(bars & static_cast<int>(EditScrollBars::kVertical))) style |= wxTE_NO_VSCROLL;
  }
  switch (settings.alignment) {
    case HorizontalAlign::kCentre: style |= wxTE_CENTRE; break;
    case HorizontalAlign::kRight: style |= wxTE_RIGHT; break;
    case HorizontalAlign::kLeft: break;
  }
  if (settings.input_mode == InputMode::kReadOnly) style |= wxTE_READONLY;
  if (settings.input_mode == InputMode::kPassword) style |= wxTE_PASSWORD;
  return style;
}

class EditBoxWidget : public wxWindow, public Widget {
 public:
  EditBoxWidget(EditBox& box, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxTAB_TRAVERSAL),
        Widget(box, this),
        box_(box) {
    const EditBoxSettings& settings = box.settings();
    const wxColour back = ToWxColour(settings.back_color);
    SetBackgroundColour(back);
    text_ = new wxTextCtrl(this, wxID_ANY, ToWx(box.content()), wxDefaultPosition, wxDefaultSize,
                           TextStyle(settings));
    text_->SetFont(MakeFont(settings.font));
    text_->SetForegroundColour(ToWxColour(settings.text_color));
    text_->SetBackgroundColour(back);
    if (settings.max_length > 0) text_->SetMaxLength(settings.max_length);
    // The application stylesheet draws the selection of such a field only while it has
    // the focus; the selection itself stays.
    if (settings.hide_selection)
      gtk_style_context_add_class(gtk_widget_get_style_context(NativeTextWidget()),
                                  kHideSelectionClass);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      DrawBorder(dc, GetSize(), box_.settings().border);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      PlaceText();
      e.Skip();
    });
    // The common events see the text field's input first, then the filter runs.
    RouteCommonEvents(text_, InnerRect().GetPosition());
    text_->Bind(wxEVT_CHAR, &EditBoxWidget::OnChar, this);
    text_->Bind(wxEVT_TEXT,
                [this](wxCommandEvent&) { box_.OnUserEdited(FromWx(text_->GetValue())); });
    Realize();
  }

  wxWindow* focus_target() const override { return text_; }

  // A one-line field takes the focus with its text selected, as the toolkit would select
  // it; but after the focus change has been told, so that a screen reader says the
  // field and its name first, then the selected text.
  void TakeFocus() override {
    Widget::TakeFocus();
    if (text_->IsMultiLine()) return;
    CallAfter([this] {
      if (wxWindow::FindFocus() == text_) text_->SelectAll();
    });
  }

  // The GtkEntry, or for a multi-line box the GtkTextView inside its scrolled window.
  GtkWidget* NativeTextWidget() const {
    GtkWidget* widget = static_cast<GtkWidget*>(text_->GetHandle());
    return GTK_IS_SCROLLED_WINDOW(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : widget;
  }

  // The field inside the frame stands for the box.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    return MakeNativeNode(*this, text_, NameFrom::kBesideOrGroup);
  }

 private:
  wxRect InnerRect() const {
    const int b = BorderThickness(box_.settings().border);
    wxRect rect(wxPoint(0, 0), GetSize());
    rect.Deflate(b);
    return rect;
  }

  void PlaceText() {
    const wxRect inner = InnerRect();
    text_->SetSize(inner.x, inner.y, std::max(inner.width, 1), std::max(inner.height, 1));
  }

  void OnChar(wxKeyEvent& e) {
    const wxChar32 c = e.GetUnicodeKey();
    if (c == WXK_NONE || e.ControlDown() || e.AltDown()) return e.Skip();
    if (!box_.AcceptsTypedCharacter(c)) return;
    const CaseConversion conversion = box_.settings().case_conversion;
    if (conversion != CaseConversion::kNone && c >= 32) {
      wxString s(wxUniChar(static_cast<unsigned>(c)));
      text_->WriteText(conversion == CaseConversion::kToLower ? s.Lower() : s.Upper());
      return;
    }
    e.Skip();
  }

  void OnStateChanged() override {
    const wxString value = ToWx(box_.content());
    if (text_->GetValue() != value) text_->ChangeValue(value);
  }

  EditBox& box_;
  wxTextCtrl* text_;
};

}  // namespace

ControlView* CreateEditBoxView(Control& control, const ViewHost& host) {
  return new EditBoxWidget(static_cast<EditBox&>(control), host.parent());
}

}  // namespace varnelo
