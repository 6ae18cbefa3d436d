// Label: custom-drawn static text.

#include <wx/dcbuffer.h>

#include "controls/label/label.h"
#include "controls/widgets/accessible_node.h"
#include "controls/widgets/spoken_notification.h"
#include "controls/widgets/text_drawing.h"
#include "controls/widgets/view_factory.h"
#include "controls/widgets/widget.h"

namespace varnelo {
namespace {

// A label: its text as name and as text. The program changes a label's text to report
// a result (标签2 after a lookup), so every label is a polite live region, announces a
// new text and says it through a notification, which readers that ignore the rest
// speak.
class LabelNode : public DrawnNode {
 public:
  LabelNode(Widget& widget, const Label& label)
      : DrawnNode(widget, AccessibleFacet::kText, ATK_ROLE_LABEL),
        label_(label),
        text_(AccessibleText(label.title())),
        notification_(object_) {
    SetName(text_);
  }

  std::vector<AtkObject*> Children() const override { return {notification_.object()}; }

  std::string Caption() const override { return text_; }
  bool NamesNeighbours() const override { return true; }
  std::string Text() const override { return text_; }
  std::vector<std::pair<const char*, const char*>> Attributes() const override {
    return {{"live", "polite"},
            {"container-live", "polite"},
            {"atomic", "true"},
            {"container-atomic", "true"}};
  }

  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    std::string text = AccessibleText(label_.title());
    if (text == text_) return;
    const std::string old = std::exchange(text_, std::move(text));
    // Reported every way a screen reader may listen: the text replaced, the new
    // name, the changed picture and an announcement of the new text.
    if (!old.empty())
      g_signal_emit_by_name(object_, "text-remove", 0, CharacterCount(old), old.c_str());
    SetName(text_);
    if (!text_.empty())
      g_signal_emit_by_name(object_, "text-insert", 0, CharacterCount(text_), text_.c_str());
    g_signal_emit_by_name(object_, "visible-data-changed");
    Announce(object_, text_);
    if (label_.IsShown()) notification_.Say(text_);
    RenameLabelled();
  }

 private:
  const Label& label_;
  std::string text_;
  SpokenNotification notification_;
};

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

  // Static text: role label, named by its text, a polite live region announcing
  // changes.
  std::unique_ptr<AccessibleNode> MakeAccessibleNode() override {
    if (!IsDrawn(*this)) return MakeNativeNode(*this, nullptr);
    return std::make_unique<LabelNode>(*this, label_);
  }

 private:
  void OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const LabelSettings& s = label_.settings();
    dc.SetBackground(wxBrush(ToWxColour(s.back_color)));
    dc.Clear();
    const wxRect client = DrawBorder(dc, GetSize(), s.border);
    dc.SetFont(GetFont());
    dc.SetTextForeground(TextColourOn(s.text_color, s.back_color));
    DrawTextBlock(dc, ToWx(label_.title()), client, s.alignment, s.vertical_alignment, s.word_wrap);
  }

  Label& label_;
};

}  // namespace

ControlView* CreateLabelView(Control& control, const ViewHost& host) {
  return new LabelWidget(static_cast<Label&>(control), host.parent());
}

}  // namespace varnelo
