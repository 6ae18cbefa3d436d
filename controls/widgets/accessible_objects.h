#pragma once
// ATK objects for what the program draws itself. The toolkit gives a drawn window a
// bare panel; these objects take its place and ask a C++ delegate for their children,
// states, attributes, text, actions and selection. An object whose delegate is gone
// (its widget was destroyed) presents nothing of its own.

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <string>
#include <utility>
#include <vector>

namespace varnelo {

// Answers for one accessible object; called on the toolkit thread.
class AccessibleDelegate {
 public:
  virtual ~AccessibleDelegate() = default;

  // The children in order (borrowed references).
  virtual std::vector<AtkObject*> Children() const { return {}; }
  // States added to the toolkit's own.
  virtual void AddStates(AtkStateSet*) const {}
  // Object attributes (name, value) added to the toolkit's own.
  virtual std::vector<std::pair<const char*, const char*>> Attributes() const { return {}; }
  // The text of the text interface, UTF-8.
  virtual std::string Text() const { return {}; }
  // Whether actions and selection requests are taken now: the control is enabled, and
  // its window takes input (no handler waits).
  virtual bool AcceptsInput() const { return true; }
  // The actions, by static name; RunAction is called from the main loop later, never
  // inside the assistive technology's request.
  virtual std::vector<const char*> ActionNames() const { return {}; }
  virtual const char* ActionDescription(int) const { return nullptr; }
  virtual void RunAction(int) {}
  // Selection among the children, by child index: the selected one (-1 for none),
  // whether a child can be selected, and selecting it (from the main loop later).
  virtual int SelectedChild() const { return -1; }
  virtual bool CanSelectChild(int) const { return false; }
  virtual void SelectChild(int) {}
  // For objects without a widget of their own: place in the parent and extents.
  virtual int IndexInParent() const { return -1; }
  virtual bool Extents(AtkCoordType, int*, int*, int*, int*) const { return false; }
};

// What an object offers beyond the toolkit's panel.
enum class AccessibleFacet { kPlain, kText, kAction, kSelection };

// A new object (one reference, the caller's) for `widget`, a GtkContainer that the
// program draws, answered by `delegate`.
AtkObject* NewWidgetAccessible(GtkWidget* widget, AccessibleFacet facet, AtkRole role,
                               AccessibleDelegate* delegate);

// A new object (one reference, the caller's) for an item that a widget draws, such as
// a page tab: a child of `parent` with the action and component interfaces.
AtkObject* NewItemAccessible(AtkObject* parent, AtkRole role, AccessibleDelegate* delegate);

// The delegate is going away: the object answers nothing more of its own.
void DetachDelegate(AtkObject* object);

// From now on gtk_widget_get_accessible(widget) gives `object`, which the widget keeps
// until it is finalised; the object loses its widget when the widget is destroyed.
void UseAccessible(GtkWidget* widget, AtkObject* object);

}  // namespace varnelo
