#include "controls/widgets/accessible.h"

#include <gtk/gtk.h>
#include <wx/window.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/group_box/group_box.h"
#include "controls/hyper_linker/hyper_linker.h"
#include "controls/label/label.h"
#include "controls/tab/tab_control.h"
#include "controls/widgets/accessible_objects.h"
#include "controls/widgets/widget.h"
#include "services/gbk.h"

namespace varnelo {
namespace {

class Node;

// The node of every control that has one, in every open window; toolkit thread only.
std::unordered_map<const Control*, Node*>& Nodes() {
  static std::unordered_map<const Control*, Node*> nodes;
  return nodes;
}

Node* NodeOf(const Control* control) {
  const auto found = Nodes().find(control);
  return found == Nodes().end() ? nullptr : found->second;
}

std::string Utf8(const Text& text) { return GbkToUtf8(text); }

GtkWidget* HandleOf(wxWindow* window) {
  return window ? static_cast<GtkWidget*>(window->GetHandle()) : nullptr;
}

gint CharacterCount(const std::string& utf8) {
  return static_cast<gint>(g_utf8_strlen(utf8.c_str(), -1));
}

// Asks screen readers to say `text` now; AtkObject::announcement is new in ATK 2.46.
void Announce(AtkObject* object, const std::string& text) {
  static const guint signal = g_signal_lookup("announcement", ATK_TYPE_OBJECT);
  if (signal != 0 && !text.empty()) g_signal_emit(object, signal, 0, text.c_str());
}

AtkObject* HostFor(const Control& control);

// What one control shows assistive technologies.
class Node : public AccessibleNode {
 public:
  explicit Node(Widget& widget) : widget_(widget) { Nodes()[&widget.control()] = this; }
  ~Node() override {
    Nodes().erase(&widget_.control());
    for (AtkObject* object : labelled_) g_object_unref(object);
  }

  Widget& widget() const { return widget_; }
  Control& control() const { return widget_.control(); }

  // The objects that stand for the control among its parent's children.
  virtual std::vector<AtkObject*> Exposed() const = 0;
  // True when the control has no object of its own and its children take its place.
  virtual bool PassesThrough() const { return false; }
  // The objects that a label or group box names when the control has no text of its
  // own: the edit field itself, not the frame around it.
  virtual std::vector<AtkObject*> Named() const { return Exposed(); }
  // The object under which `child`, a child control, hangs.
  virtual AtkObject* HostOf(const Control&) const { return nullptr; }
  // The text with which the control names others (labels and group boxes).
  virtual std::string Caption() const { return {}; }
  // Where the control takes its name from when it has no text of its own.
  NameFrom name_from() const { return name_from_; }
  void set_name_from(NameFrom name_from) { name_from_ = name_from; }
  void OnModelChanged(ViewChange) override {}

  // Names `target` by this control's caption, with the relations both ways.
  void Names(const Node& target) {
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

 protected:
  // The caption changed: the controls it names follow.
  void RenameLabelled() const {
    const std::string caption = Caption();
    for (AtkObject* object : labelled_) {
      const char* name = atk_object_get_name(object);
      if (!name || caption != name) atk_object_set_name(object, caption.c_str());
    }
  }

 private:
  Widget& widget_;
  NameFrom name_from_ = NameFrom::kOwnText;
  std::vector<AtkObject*> labelled_;  // one reference each
};

std::vector<AtkObject*> ObjectsOf(const Control& control) {
  const Node* node = NodeOf(&control);
  return node ? node->Exposed() : std::vector<AtkObject*>();
}

AtkObject* HostFor(const Control& control) {
  const Control* parent = control.parent();
  const Node* node = parent ? NodeOf(parent) : nullptr;
  return node ? node->HostOf(control) : nullptr;
}

// The objects of the container's children that hang under `host`, the last control of
// the template first: the order in which the Tab key visits them.
std::vector<AtkObject*> ChildrenUnder(const Control& container, const AtkObject* host) {
  std::vector<AtkObject*> objects;
  const auto& children = container.children();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    if (HostFor(**child) != host) continue;
    for (AtkObject* object : ObjectsOf(**child)) objects.push_back(object);
  }
  return objects;
}

// A native control: the toolkit's own object. A field may sit in a frame the
// program draws; the field stands for the box.
class NativeNode : public Node {
 public:
  NativeNode(Widget& widget, GtkWidget* shown, GtkWidget* named)
      : Node(widget),
        shown_(ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(shown)))),
        named_(ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(named)))) {}
  ~NativeNode() override {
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
class PassThroughNode : public Node {
 public:
  using Node::Node;
  std::vector<AtkObject*> Exposed() const override {
    return ChildrenUnder(control(), HostFor(control()));
  }
  bool PassesThrough() const override { return true; }
  AtkObject* HostOf(const Control&) const override { return HostFor(control()); }
};

// A drawn control: an object of its own in place of the toolkit's bare panel.
class OwnNode : public Node, public AccessibleDelegate {
 public:
  OwnNode(Widget& widget, AccessibleFacet facet, AtkRole role) : Node(widget) {
    GtkWidget* handle = HandleOf(widget.outer());
    object_ = NewWidgetAccessible(handle, facet, role, this);
    UseAccessible(handle, object_);
  }
  ~OwnNode() override {
    DetachDelegate(object_);
    g_object_unref(object_);
  }

  AtkObject* object() const { return object_; }
  std::vector<AtkObject*> Exposed() const override { return {object_}; }
  AtkObject* HostOf(const Control&) const override { return object_; }
  std::vector<AtkObject*> Children() const override { return ChildrenUnder(control(), object_); }
  bool AcceptsInput() const override { return control().IsEnabled(); }
  // The toolkit calls every drawn window focusable; only kinds that take the focus are.
  void AddStates(AtkStateSet* states) const override {
    if (!control().kind().takes_focus) atk_state_set_remove_state(states, ATK_STATE_FOCUSABLE);
  }

 protected:
  // Sets the name; a change is reported only when there is one.
  void SetName(const std::string& name) {
    const char* current = atk_object_get_name(object_);
    if (current ? name != current : !name.empty()) atk_object_set_name(object_, name.c_str());
  }

  AtkObject* object_;
};

// A label: its text as name and as text. The program changes a label's text to report
// a result (标签2 after a lookup), so every label is a polite live region and
// announces a new text.
class LabelNode : public OwnNode {
 public:
  LabelNode(Widget& widget, const Label& label)
      : OwnNode(widget, AccessibleFacet::kText, ATK_ROLE_LABEL),
        label_(label),
        text_(Utf8(label.title())) {
    SetName(text_);
  }

  std::string Caption() const override { return text_; }
  std::string Text() const override { return text_; }
  std::vector<std::pair<const char*, const char*>> Attributes() const override {
    return {{"live", "polite"},
            {"container-live", "polite"},
            {"atomic", "true"},
            {"container-atomic", "true"}};
  }

  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    std::string text = Utf8(label_.title());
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
    RenameLabelled();
  }

 private:
  const Label& label_;
  std::string text_;
};

// A hyperlink label: a link named by the text it shows, whose action opens it.
class LinkNode : public OwnNode {
 public:
  LinkNode(Widget& widget, const HyperLinker& link)
      : OwnNode(widget, AccessibleFacet::kAction, ATK_ROLE_LINK),
        link_(link),
        visited_(link.visited()) {
    SetName(Utf8(link.DisplayText()));
  }

  void AddStates(AtkStateSet* states) const override {
    OwnNode::AddStates(states);
    if (link_.visited()) atk_state_set_add_state(states, ATK_STATE_VISITED);
  }
  std::vector<const char*> ActionNames() const override { return {"activate"}; }
  const char* ActionDescription(int) const override { return "Opens the link"; }
  void RunAction(int) override {
    if (control().IsEnabled()) widget().Activate();
  }

  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    SetName(Utf8(link_.DisplayText()));
    if (link_.visited() != visited_) {
      visited_ = link_.visited();
      atk_object_notify_state_change(object_, ATK_STATE_VISITED, visited_);
    }
  }

 private:
  const HyperLinker& link_;
  bool visited_;
};

class TabNode;

// One page tab of a tab control; the page's controls are its children.
class PageTab : public AccessibleDelegate {
 public:
  PageTab(TabNode& tab, int index);
  ~PageTab() override {
    DetachDelegate(object_);
    g_object_unref(object_);
  }

  AtkObject* object() const { return object_; }
  std::vector<AtkObject*> Children() const override;
  void AddStates(AtkStateSet* states) const override;
  int IndexInParent() const override { return index_; }
  bool Extents(AtkCoordType coords, int* x, int* y, int* width, int* height) const override;
  std::vector<const char*> ActionNames() const override { return {"click"}; }
  const char* ActionDescription(int) const override { return "Shows the page"; }
  bool AcceptsInput() const override;
  void RunAction(int) override;

 private:
  TabNode& tab_;
  const int index_;
  AtkObject* object_;
};

// A tab control: a page tab list whose page tabs select their page, by action or
// through the selection; controls on no page follow the page tabs.
class TabNode : public OwnNode {
 public:
  TabNode(Widget& widget, TabControl& tab)
      : OwnNode(widget, AccessibleFacet::kSelection, ATK_ROLE_PAGE_TAB_LIST),
        tab_(tab),
        current_(tab.current_page()) {
    for (int i = 0; i < static_cast<int>(tab.pages().size()); ++i)
      pages_.push_back(std::make_unique<PageTab>(*this, i));
  }

  const TabControl& tab() const { return tab_; }

  // Picks a page as a click on its tab does.
  void SelectPage(int page) {
    if (control().IsEnabled()) tab_.UserSelectPage(page);
  }

  std::vector<AtkObject*> Children() const override {
    std::vector<AtkObject*> children;
    for (const auto& page : pages_) children.push_back(page->object());
    for (AtkObject* object : ChildrenUnder(control(), object_)) children.push_back(object);
    return children;
  }

  AtkObject* HostOf(const Control& child) const override {
    const auto& pages = tab_.pages();
    for (std::size_t i = 0; i < pages.size() && i < pages_.size(); ++i) {
      for (const std::string& name : pages[i].controls)
        if (name == child.name()) return pages_[i]->object();
    }
    return object_;
  }

  int SelectedChild() const override {
    return tab_.current_page() < static_cast<int>(pages_.size()) ? tab_.current_page() : -1;
  }
  bool CanSelectChild(int child) const override {
    return child >= 0 && child < static_cast<int>(pages_.size());
  }
  void SelectChild(int child) override { SelectPage(child); }

  void OnModelChanged(ViewChange change) override {
    if (change == ViewChange::kState && tab_.current_page() != current_) {
      auto notify = [this](int page, bool selected) {
        if (page >= 0 && page < static_cast<int>(pages_.size()))
          atk_object_notify_state_change(pages_[page]->object(), ATK_STATE_SELECTED, selected);
      };
      notify(std::exchange(current_, tab_.current_page()), false);
      notify(current_, true);
      g_signal_emit_by_name(object_, "selection-changed");
    }
    // The page tabs are drawn by the tab control: they follow its state.
    for (const auto& page : pages_) {
      if (change == ViewChange::kEnabled) {
        atk_object_notify_state_change(page->object(), ATK_STATE_ENABLED, control().IsEnabled());
        atk_object_notify_state_change(page->object(), ATK_STATE_SENSITIVE, control().IsEnabled());
      } else if (change == ViewChange::kVisibility) {
        atk_object_notify_state_change(page->object(), ATK_STATE_SHOWING,
                                       widget().outer()->IsShownOnScreen());
      }
    }
  }

 private:
  TabControl& tab_;
  int current_;
  std::vector<std::unique_ptr<PageTab>> pages_;
};

PageTab::PageTab(TabNode& tab, int index)
    : tab_(tab), index_(index), object_(NewItemAccessible(tab.object(), ATK_ROLE_PAGE_TAB, this)) {
  atk_object_set_name(object_, Utf8(tab.tab().pages()[index].title).c_str());
}

std::vector<AtkObject*> PageTab::Children() const {
  std::vector<AtkObject*> children;
  const TabPage& page = tab_.tab().pages()[index_];
  for (auto name = page.controls.rbegin(); name != page.controls.rend(); ++name) {
    if (const Control* control = tab_.control().window().Find(*name))
      for (AtkObject* object : ObjectsOf(*control)) children.push_back(object);
  }
  return children;
}

void PageTab::AddStates(AtkStateSet* states) const {
  atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
  if (tab_.tab().current_page() == index_) atk_state_set_add_state(states, ATK_STATE_SELECTED);
  if (tab_.control().IsEnabled()) {
    atk_state_set_add_state(states, ATK_STATE_ENABLED);
    atk_state_set_add_state(states, ATK_STATE_SENSITIVE);
  }
  if (tab_.control().IsShown()) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  if (tab_.widget().outer()->IsShownOnScreen()) atk_state_set_add_state(states, ATK_STATE_SHOWING);
}

bool PageTab::Extents(AtkCoordType coords, int* x, int* y, int* width, int* height) const {
  const std::vector<wxRect> rects = tab_.widget().ItemRects();
  if (index_ >= static_cast<int>(rects.size())) return false;
  const wxRect& rect = rects[index_];
  *width = rect.width;
  *height = rect.height;
  if (coords == ATK_XY_PARENT) {
    *x = rect.x;
    *y = rect.y;
    return true;
  }
  wxWindow* outer = tab_.widget().outer();
  const wxPoint screen = outer->ClientToScreen(rect.GetPosition());
  *x = screen.x;
  *y = screen.y;
  if (coords == ATK_XY_WINDOW) {
    // Relative to the top-level window, as the toolkit's own objects report it.
    GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(HandleOf(outer)));
    int left = 0, top_edge = 0;
    if (top) gdk_window_get_origin(top, &left, &top_edge);
    *x -= left;
    *y -= top_edge;
  }
  return true;
}

bool PageTab::AcceptsInput() const { return tab_.control().IsEnabled(); }

void PageTab::RunAction(int) { tab_.SelectPage(index_); }

// A group box: a panel named by its title.
class GroupNode : public OwnNode {
 public:
  GroupNode(Widget& widget, const GroupBox& box)
      : OwnNode(widget, AccessibleFacet::kPlain, ATK_ROLE_PANEL), box_(box) {
    SetName(Caption());
  }

  std::string Caption() const override { return Utf8(box_.title()); }
  void OnModelChanged(ViewChange change) override {
    if (change != ViewChange::kState) return;
    SetName(Caption());
    RenameLabelled();
  }

 private:
  const GroupBox& box_;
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
    if (!dynamic_cast<const LabelNode*>(NodeOf(sibling)) || !sibling->visible()) continue;
    if (HostFor(*sibling) != HostFor(control)) continue;
    if (middle < sibling->top() || middle >= sibling->top() + sibling->height()) continue;
    const int gap = side == Side::kLeft ? control.left() - (sibling->left() + sibling->width())
                                        : sibling->left() - (control.left() + control.width());
    if (gap >= 0 && gap < best_gap) best = sibling, best_gap = gap;
  }
  return best;
}

// What names the control of `node` when it shows no text of its own, or null.
Node* NameSource(const Node& node) {
  const Control& control = node.control();
  switch (node.name_from()) {
    case NameFrom::kOwnText: return nullptr;
    case NameFrom::kLabelToTheRight: return NodeOf(LabelBeside(control, Side::kRight));
    case NameFrom::kBesideOrGroup: break;
  }
  if (const Control* label = LabelBeside(control, Side::kLeft)) return NodeOf(label);
  // The group box it sits in, through decoration that has no object of its own.
  const Control* parent = control.parent();
  while (parent && NodeOf(parent) && NodeOf(parent)->PassesThrough()) parent = parent->parent();
  auto* group = dynamic_cast<GroupNode*>(parent ? NodeOf(parent) : nullptr);
  return group && !group->Caption().empty() ? group : nullptr;
}

// Drawn controls are toolkit windows that can hold children; anything else keeps the
// toolkit's own object.
bool IsDrawn(const Widget& widget) {
  GtkWidget* outer = HandleOf(widget.outer());
  return outer && GTK_IS_CONTAINER(outer);
}

template <typename Made>
std::unique_ptr<AccessibleNode> WithNameFrom(std::unique_ptr<Made> node, NameFrom name_from) {
  node->set_name_from(name_from);
  return node;
}

}  // namespace

std::unique_ptr<AccessibleNode> MakeNativeNode(Widget& widget, wxWindow* shown,
                                               NameFrom name_from) {
  // A field inside a frame the program draws is named through the widget that takes
  // the focus.
  GtkWidget* handle = HandleOf(shown ? shown : widget.outer());
  GtkWidget* named = shown ? shown->GetConnectWidget() : handle;
  return WithNameFrom(std::make_unique<NativeNode>(widget, handle, named), name_from);
}

std::unique_ptr<AccessibleNode> MakeLabelNode(Widget& widget, const Label& label) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<LabelNode>(widget, label);
}

std::unique_ptr<AccessibleNode> MakeLinkNode(Widget& widget, const HyperLinker& link) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<LinkNode>(widget, link);
}

std::unique_ptr<AccessibleNode> MakeTabNode(Widget& widget, TabControl& tab) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<TabNode>(widget, tab);
}

std::unique_ptr<AccessibleNode> MakeGroupNode(Widget& widget, const GroupBox& box) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<GroupNode>(widget, box);
}

std::unique_ptr<AccessibleNode> MakeImageNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr, NameFrom::kBesideOrGroup);
  return WithNameFrom(std::make_unique<OwnNode>(widget, AccessibleFacet::kPlain, ATK_ROLE_IMAGE),
                      NameFrom::kBesideOrGroup);
}

std::unique_ptr<AccessibleNode> MakePanelNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<OwnNode>(widget, AccessibleFacet::kPlain, ATK_ROLE_PANEL);
}

std::unique_ptr<AccessibleNode> MakePassThroughNode(Widget& widget) {
  if (!IsDrawn(widget)) return MakeNativeNode(widget, nullptr);
  return std::make_unique<PassThroughNode>(widget);
}

void ExposeToAssistiveTechnologies(const WindowModel& model) {
  std::vector<const Control*> controls{&model.root()};
  controls.insert(controls.end(), model.controls().begin(), model.controls().end());
  for (const Control* control : controls)
    if (Widget* widget = WidgetOf(*control)) widget->AttachAccessible(widget->MakeAccessibleNode());
  for (const Control* control : controls) {
    Node* node = NodeOf(control);
    AtkObject* host = HostFor(*control);
    if (!node || !host || node->PassesThrough()) continue;
    for (AtkObject* object : node->Exposed()) atk_object_set_parent(object, host);
  }
  for (const Control* control : controls) {
    Node* node = NodeOf(control);
    if (Node* source = node ? NameSource(*node) : nullptr) source->Names(*node);
  }
}

}  // namespace varnelo
