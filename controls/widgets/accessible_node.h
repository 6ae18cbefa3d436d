#pragma once
// The parts every control's accessible node is made of (see accessible.h). A kind whose
// control the program draws derives its node from DrawnNode, in the kind's own folder
// beside its widget.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "controls/widgets/accessible.h"
#include "controls/widgets/accessible_objects.h"
#include "controls/widgets/widget.h"

namespace varnelo {

// What one control shows assistive technologies. Every live node is registered under
// its control (see NodeOf), for as long as it lives.
class ControlNode : public AccessibleNode {
 public:
  explicit ControlNode(Widget& widget);
  ~ControlNode() override;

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
  // A label names the control beside it; a group box the untitled controls inside it.
  virtual bool NamesNeighbours() const { return false; }
  virtual bool NamesContents() const { return false; }

  // Where the control takes its name from when it has no text of its own.
  NameFrom name_from() const { return name_from_; }
  void set_name_from(NameFrom name_from) { name_from_ = name_from; }
  void OnModelChanged(ViewChange) override {}

  // Names `target` by this control's caption, with the relations both ways.
  void Names(const ControlNode& target);

 protected:
  // The caption changed: the controls it names follow.
  void RenameLabelled() const;

 private:
  Widget& widget_;
  NameFrom name_from_ = NameFrom::kOwnText;
  std::vector<AtkObject*> labelled_;  // one reference each
};

// A drawn control: an object of its own in place of the toolkit's bare panel.
class DrawnNode : public ControlNode, public AccessibleDelegate {
 public:
  DrawnNode(Widget& widget, AccessibleFacet facet, AtkRole role);
  ~DrawnNode() override;

  AtkObject* object() const { return object_; }
  std::vector<AtkObject*> Exposed() const override { return {object_}; }
  AtkObject* HostOf(const Control&) const override { return object_; }
  std::vector<AtkObject*> Children() const override;
  // Actions are taken while the control is enabled and its window takes input.
  bool AcceptsInput() const override;
  // The toolkit calls every drawn window focusable; only kinds that take the focus are.
  void AddStates(AtkStateSet* states) const override;

 protected:
  // Sets the name; a change is reported only when there is one.
  void SetName(const std::string& name);

  AtkObject* object_;
};

// The node of `control`, or null.
ControlNode* NodeOf(const Control* control);
// The objects that stand for `control`, none when it has no node.
std::vector<AtkObject*> ObjectsOf(const Control& control);
// The objects of the container's children that hang under `host`, the last control of
// the template first: the order in which the Tab key visits them.
std::vector<AtkObject*> ChildrenUnder(const Control& container, const AtkObject* host);
// Drawn controls are toolkit windows that can hold children; anything else keeps the
// toolkit's own object.
bool IsDrawn(const Widget& widget);

// A text of the program as assistive technologies take it.
std::string AccessibleText(const Text& gbk);
gint CharacterCount(const std::string& utf8);
// Asks screen readers to say `text` now (ATK 2.46 and later).
void Announce(AtkObject* object, const std::string& text);

}  // namespace varnelo
