// EditBox: a native text field inside a frame of our own, so that every Border style
// has the same exact geometry.

#include <wx/dcclient.h>
#include <wx/textctrl.h>

#include "controls/edit_box.h"
#include "controls/widgets/widget_factory.h"

namespace varnelo {
namespace {

long TextStyle(const EditBox& box) {
  long style = wxBORDER_NONE;
  if (box.BoolSetting("Multiline")) {
    style |= wxTE_MULTILINE;
    const int bars = box.IntSetting("ScrollBars");
    if (bars & 1) style |= wxHSCROLL | wxTE_DONTWRAP;
    if (!(bars & 2)) style |= wxTE_NO_VSCROLL;
  }
  switch (box.IntSetting("Alignment")) {
    case 1: style |= wxTE_CENTRE; break;
    case 2: style |= wxTE_RIGHT; break;
    default: break;
  }
  if (box.IntSetting("InputMode") == 1) style |= wxTE_READONLY;
  if (box.IntSetting("InputMode") == 2) style |= wxTE_PASSWORD;
  return style;
}

class EditBoxWidget : public wxWindow, public Widget {
 public:
  EditBoxWidget(EditBox& box, wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxBORDER_NONE | wxTAB_TRAVERSAL),
        Widget(box, this),
        box_(box) {
    const wxColour back = ToWxColour(box.ColourSetting("BackColor"));
    SetBackgroundColour(back);
    text_ = new wxTextCtrl(this, wxID_ANY, ToWx(box.content()), wxDefaultPosition, wxDefaultSize,
                           TextStyle(box));
    text_->SetFont(MakeFont(box.FontSetting("Font")));
    text_->SetForegroundColour(ToWxColour(box.ColourSetting("TextColor")));
    text_->SetBackgroundColour(back);
    if (box.IntSetting("MaxLength") > 0) text_->SetMaxLength(box.IntSetting("MaxLength"));
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      DrawBorder(dc, GetSize(), box_.IntSetting("Border"));
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
      PlaceText();
      e.Skip();
    });
    // The common events see the text field's input first, then the filter runs.
    RouteCommonEvents(text_, InnerRect().GetPosition());
    text_->Bind(wxEVT_CHAR, &EditBoxWidget::OnChar, this);
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { box_.OnUserEdited(FromWx(text_->GetValue())); });
    Realize();
  }

  wxWindow* focus_target() const override { return text_; }

 private:
  wxRect InnerRect() const {
    const int b = BorderThickness(box_.IntSetting("Border"));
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
    const int conversion = box_.IntSetting("CaseConversion");
    if (conversion != 0 && c >= 32) {
      wxString s(wxUniChar(static_cast<unsigned>(c)));
      text_->WriteText(conversion == 1 ? s.Lower() : s.Upper());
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

Widget* CreateEditBoxWidget(Control& control, wxWindow* parent) {
  return new EditBoxWidget(static_cast<EditBox&>(control), parent);
}

}  // namespace varnelo
