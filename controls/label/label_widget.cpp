// Label: custom-drawn static text.

#include <wx/dcbuffer.h>

#include "controls/label/label.h"
#include "controls/widgets/accessible.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

class LabelWidget : public Unfocusable<wxWindow>, public Widget {
 public:
  LabelWidget(Label& label, wxWindow* parent)
      : Unfocusable<wxWindow>(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
        Widget(label, this),
        label_(label) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(MakeFont(label.settings().font));
    Bind(wxEVT_PAINT, &LabelWidget::OnPaint, this);
    Realize();
  }

  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    return MakeLabelNode(*this, label_);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const LabelSettings& s = label_.settings();
    dc.SetBackground(wxBrush(ToWxColour(s.back_color)));
    dc.Clear();
    const wxRect client = DrawBorder(dc, GetSize(), s.border);
    dc.SetFont(GetFont());
    dc.SetTextForeground(ToWxColour(s.text_color));
    DrawTextBlock(dc, ToWx(label_.title()), client, s.alignment, s.vertical_alignment, s.word_wrap);
  }

  Label& label_;
};

}  // namespace

ControlView* CreateLabelView(Control& control, const ViewHost& host) {
  return new LabelWidget(static_cast<Label&>(control), host.parent());
}

}  // namespace varnelo
