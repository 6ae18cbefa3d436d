#include "controls/widgets/accessible.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/widgets/accessible_node.h"
#include "controls/widgets/native_input_gate.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

// The node of every control that has one, in every open window: what names a control
// looks up its neighbours here. The toolkit thread only.
std::unordered_map<const Control*, ControlNode*>& LiveNodes() {
  static std::unordered_map<const Control*, ControlNode*> nodes;
  return nodes;
}

GtkWidget* HandleOf(wxWindow* window) {
  return window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
}

AtkObject* HostFor(const Control& control) {
  const Control* parent = control.parent();
  const ControlNode* node = parent ? NodeOf(parent) : nullptr;
  return node ? node->HostOf(control) : nullptr;
}

// A native control: the toolkit's own object. A field may sit in a frame the
// program draws; the field stands for the box.
class NativeNode : public ControlNode {
 public:
  NativeNode(Widget& widget, GtkWidget* shown, GtkWidget* named)
      : ControlNode(widget),
        shown_(ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(shown)))),
        named_(ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(named)))) {
    for (AtkObject* object : {shown_, named_}) GateAssistiveInput(object, widget.control());
  }
  ~NativeNode() override {
    for (AtkObject* object : {shown_, named_}) UngateAssistiveInput(object);
    g_object_unref(shown_);
    g_object_unref(named_);
  }

  std::vector<AtkObject*> Exposed() const override { return {shown_}; }
  std::vector<AtkObject*> Named() const override { return {named_}; }

 private:
  AtkObject* shown_;
  AtkObject* named_;
};

// A shape box: decoration without an object; its controls hang where it would.
class PassThroughNode : public ControlNode {
 public:
  using ControlNode::ControlNode;
  std::vector<AtkObject*> Exposed() const override {
    return ChildrenUnder(control(), HostFor(control()));
  }
  bool PassesThrough() const override { return true; }
  AtkObject* HostOf(const Control&) const override { return HostFor(control()); }
};

// Labels within this distance of a control, on its row, read as its label.
constexpr int kBesideGap = 16;

enum class Side { kLeft, kRight };

// The label beside `control` in the same container (on the same tab page), on the
// given side, or null.
const Control* LabelBeside(const Control& control, Side side) {
  if (!control.parent()) return nullptr;
  const int middle = control.top() + control.height() / 2;
  const Control* best = nullptr;
  int best_gap = kBesideGap + 1;
  for (const Control* sibling : control.parent()->children()) {
    const ControlNode* node = NodeOf(sibling);
    if (!node || !node->NamesNeighbours() || !sibling->visible()) continue;
    if (HostFor(*sibling) != HostFor(control)) continue;
    if (middle < sibling->top() || middle >= sibling->top() + sibling->height()) continue;
    const int gap = side == Side::kLeft ? control.left() - (sibling->left() + sibling->width())
                                        : sibling->left() - (control.left() + control.width());
    if (gap >= 0 && gap < best_gap) best = sibling, best_gap = gap;
  }
  return best;
}

// The titled group box `control` sits in, through decoration that has no object of its
// own, or null.
ControlNode* TitledGroupOf(const Control& control) {
  const Control* parent = control.parent();
  while (parent && NodeOf(parent) && NodeOf(parent)->PassesThrough()) parent = parent->parent();
  ControlNode* group = parent ? NodeOf(parent) : nullptr;
  return group && group->NamesContents() && !group->Caption().empty() ? group : nullptr;
}

std::string_view SpokenNameOf(const Control& control, const WindowSpokenText& spoken) {
  for (const SpokenName& named : spoken.names)
    if (named.control == control.name()) return named.name;
  return {};
}

void SetNames(const ControlNode& node, const std::string& name) {
  for (AtkObject* object : node.Named()) atk_object_set_name(object, name.c_str());
}

// Names the control of `node` when it shows no text of its own, in this order: the
// window's own word for it, the label beside it, the words of its template name, and
// the title of the group box it sits in (which often says what to type, not what the
// control is). A radio box too small for its caption takes the label to its right.
void NameWithoutText(const ControlNode& node, const WindowSpokenText& spoken) {
  const Control& control = node.control();
  switch (node.name_from()) {
    case NameFrom::kOwnText: return;
    case NameFrom::kLabelToTheRight:
      if (ControlNode* label = NodeOf(LabelBeside(control, Side::kRight))) label->Names(node);
      return;
    case NameFrom::kBesideOrGroup: break;
  }
  if (const std::string_view name = SpokenNameOf(control, spoken); !name.empty()) {
    SetNames(node, std::string(name));
  } else if (ControlNode* label = NodeOf(LabelBeside(control, Side::kLeft))) {
    label->Names(node);
  } else if (const std::string word = control.NameWord(); !word.empty()) {
    SetNames(node, word);
  } else if (ControlNode* group = TitledGroupOf(control)) {
    group->Names(node);
  }
}

template <typename Made>
std::unique_ptr<AccessibleNode> WithNameFrom(std::unique_ptr<Made> node, NameFrom name_from) {
  node->set_name_from(name_from);
  return node;
}

}  // namespace

// --- ControlNode and DrawnNode ----------------------------------------------------------

ControlNode::ControlNode(Widget& widget) : widget_(widget) {
  LiveNodes()[&widget.control()] = this;
}

ControlNode::~ControlNode() {
  LiveNodes().erase(&widget_.control());
  for (AtkObject* object : labelled_) g_object_unref(object);
}

void ControlNode::Names(const ControlNode& target) {
  const std::string caption = Caption();
  for (AtkObject* source : Exposed()) {
    for (AtkObject* object : target.Named()) {
      // The toolkit's object makes its own relations first: GTK 3's radio button
      // object asserts when it finds a set holding only relations of others.
      g_object_unref(atk_object_ref_relation_set(object));
      atk_object_set_name(object, caption.c_str());
      atk_object_add_relationship(object, ATK_RELATION_LABELLED_BY, source);
      atk_object_add_relationship(source, ATK_RELATION_LABEL_FOR, object);
      labelled_.push_back(ATK_OBJECT(g_object_ref(object)));
    }
  }
}

void ControlNode::RenameLabelled() const {
  const std::string caption = Caption();
  for (AtkObject* object : labelled_) {
    const char* name = atk_object_get_name(object);
    if (!name || caption != name) atk_object_set_name(object, caption.c_str());
  }
}

DrawnNode::DrawnNode(Widget& widget, AccessibleFacet facet, AtkRole role) : ControlNode(widget) {
  GtkWidget* handle = HandleOf(widget.outer());
  object_ = NewWidgetAccessible(handle, facet, role, this);
  UseAccessible(handle, object_);
}

DrawnNode::~DrawnNode() {
  DetachDelegate(object_);
  g_object_unref(object_);
}

std::vector<AtkObject*> DrawnNode::Children() const { return ChildrenUnder(control(), object_); }

bool DrawnNode::AcceptsInput() const {
  return control().IsEnabled() && control().window().AcceptsUserInput();
}

void DrawnNode::AddStates(AtkStateSet* states) const {
  if (!control().kind().takes_focus) atk_state_set_remove_state(states, ATK_STATE_FOCUSABLE);
}

void DrawnNode::SetName(const std::string& name) {
  const char* current = atk_object_get_name(object_);
  if (current ? name != current : !name.empty()) atk_object_set_name(object_, name.c_str());
}

// --- Shared helpers ---------------------------------------------------------------------

ControlNode* NodeOf(const Control* control) {
  const auto found = LiveNodes().find(control);
  return found == LiveNodes().end() ? nullptr : found->second;
}

std::vector<AtkObject*> ObjectsOf(const Control& control) {
  const ControlNode* node = NodeOf(&control);
  return node ? node->Exposed() : std::vector<AtkObject*>();
}

std::vector<AtkObject*> ChildrenUnder(const Control& container, const AtkObject* host) {
  std::vector<AtkObject*> objects;
  const auto& children = container.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (HostFor(**child) != host) continue;
    for (AtkObject* object : ObjectsOf(**child)) objects.push_back(object);
  }
  return objects;
}

bool IsDrawn(const Widget& widget) {
  GtkWidget* outer = HandleOf(widget.outer());
  return outer && GTK_IS_CONTAINER(outer);
}

std::string AccessibleText(const Text& gbk) { return GbkToUtf8(gbk); }

gint CharacterCount(const std::string& utf8) {
  return static_cast<gint>(g_utf8_strlen(utf8.c_str(), -1));
}

void Announce(AtkObject* object, const std::string& text) {
  static const guint signal = g_signal_lookup("announcement", ATK_TYPE_OBJECT);
  if (signal != 0 && !text.empty()) g_signal_emit(object, signal, 0, text.c_str());
}

// --- The nodes any kind may choose ------------------------------------------------------

std::unique_ptr<AccessibleNode> MakeNativeNode(Widget& widget, wxWindow* shown,
                                               NameFrom name_from) {
  // A field inside a frame the program draws is named through the widget that takes
  // the focus.
  GtkWidget* handle = HandleOf(shown ? shown : widget.outer());
  GtkWidget* named = shown ? shown->GetConnectWidget() : handle;
  return WithNameFrom(std::make_unique<NativeNode>(widget, handle, named), name_from);
}

std::unique_ptr<AccessibleNode> MakeNativeNode(Widget& widget, GtkWidget* shown, GtkWidget* named,
                                               NameFrom name_from) {
  return WithNameFrom(std::make_unique<NativeNode>(widget, shown, named), name_from);
}

std::unique_ptr<AccessibleNode> MakeImageNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr, NameFrom::kBesideOrGroup);
  return WithNameFrom(std::make_unique<DrawnNode>(widget, AccessibleFacet::kPlain, ATK_ROLE_IMAGE),
                      NameFrom::kBesideOrGroup);
}

std::unique_ptr<AccessibleNode> MakePanelNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<DrawnNode>(widget, AccessibleFacet::kPlain, ATK_ROLE_PANEL);
}

std::unique_ptr<AccessibleNode> MakePassThroughNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<PassThroughNode>(widget);
}

void ExposeToAssistiveTechnologies(const WindowModel& model, const WindowSpokenText& spoken) {
  std::vector<const Control*> controls{&model.root()};
  controls.insert(controls.end(), model.controls().begin(), model.controls().end());
  for (const Control* control : controls)
    if (Widget* widget = WidgetOf(*control)) widget->AttachAccessible(widget->MakeAccessibleNode());
  for (const Control* control : controls) {
    ControlNode* node = NodeOf(control);
    AtkObject* host = HostFor(*control);
    if (!node || !host || node->PassesThrough()) continue;
    for (AtkObject* object : node->Exposed()) atk_object_set_parent(object, host);
  }
  for (const Control* control : controls)
    if (const ControlNode* node = NodeOf(control)) NameWithoutText(*node, spoken);
}

bool NamesItself(const Control& control) {
  const ControlNode* node = NodeOf(&control);
  if (!node) return false;
  for (AtkObject* object : node->Named()) {
    const char* name = atk_object_get_name(object);
    if (name && *name) return true;
  }
  return false;
}

std::string SpokenTextOf(const Control& control) {
  const ControlNode* node = NodeOf(&control);
  if (!node) return {};
  // The field itself, not the frame or scrolled pane around it.
  for (AtkObject* object : node->Named()) {
    if (ATK_IS_TEXT(object)) {
      gchar* text = atk_text_get_text(ATK_TEXT(object), 0, -1);
      std::string result = text ? text : "";
      g_free(text);
      if (!result.empty()) return result;
    }
    if (const char* name = atk_object_get_name(object); name && *name) return name;
  }
  return {};
}

void PresentAsDialog(GtkWidget* toplevel, const std::string& description) {
  AtkObject* object = gtk_widget_get_accessible(toplevel);
  // Screen readers say a dialog's description when it comes up, after its title.
  atk_object_set_role(object, ATK_ROLE_DIALOG);
  atk_object_set_description(object, description.c_str());
}

}  // namespace varnelo
