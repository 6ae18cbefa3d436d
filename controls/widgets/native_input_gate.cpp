#include "controls/widgets/native_input_gate.h"

#include <map>

namespace varnelo {
namespace {

// The control an accessible object acts for.
GQuark ControlQuark() {
  static const GQuark quark = g_quark_from_static_string("varnelo-control");
  return quark;
}

// Whether the object's window takes input now. Objects of no control of ours (a
// message box's buttons) always do.
bool TakesInput(gpointer object) {
  const auto* control =
      static_cast<const Control*>(g_object_get_qdata(G_OBJECT(object), ControlQuark()));
  return !control || control->window().AcceptsUserInput();
}

// The toolkit's own entries of the interfaces that act, per accessible type, before
// they were wrapped. The wrappers look them up by the object's type or the nearest
// ancestor type that was wrapped (a subclass may have copied a wrapped entry).
struct Originals {
  gboolean (*do_action)(AtkAction*, gint) = nullptr;
  void (*set_text_contents)(AtkEditableText*, const gchar*) = nullptr;
  void (*insert_text)(AtkEditableText*, const gchar*, gint, gint*) = nullptr;
  void (*delete_text)(AtkEditableText*, gint, gint) = nullptr;
  void (*cut_text)(AtkEditableText*, gint, gint) = nullptr;
  void (*paste_text)(AtkEditableText*, gint) = nullptr;
  gboolean (*set_run_attributes)(AtkEditableText*, AtkAttributeSet*, gint, gint) = nullptr;
  gboolean (*set_current_value)(AtkValue*, const GValue*) = nullptr;
  void (*set_value)(AtkValue*, gdouble) = nullptr;
};

// The toolkit thread only.
std::map<GType, Originals>& WrappedTypes() {
  static std::map<GType, Originals> types;
  return types;
}

const Originals& OriginalsOfType(GType type) {
  static const Originals none;
  for (; type; type = g_type_parent(type)) {
    const auto found = WrappedTypes().find(type);
    if (found != WrappedTypes().end()) return found->second;
  }
  return none;
}

const Originals& OriginalsOf(gpointer object) { return OriginalsOfType(G_OBJECT_TYPE(object)); }

gboolean GatedDoAction(AtkAction* action, gint index) {
  const auto original = OriginalsOf(action).do_action;
  return TakesInput(action) && original ? original(action, index) : FALSE;
}

void GatedSetTextContents(AtkEditableText* text, const gchar* contents) {
  const auto original = OriginalsOf(text).set_text_contents;
  if (TakesInput(text) && original) original(text, contents);
}

void GatedInsertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
  const auto original = OriginalsOf(text).insert_text;
  if (TakesInput(text) && original) original(text, string, length, position);
}

void GatedDeleteText(AtkEditableText* text, gint start, gint end) {
  const auto original = OriginalsOf(text).delete_text;
  if (TakesInput(text) && original) original(text, start, end);
}

void GatedCutText(AtkEditableText* text, gint start, gint end) {
  const auto original = OriginalsOf(text).cut_text;
  if (TakesInput(text) && original) original(text, start, end);
}

void GatedPasteText(AtkEditableText* text, gint position) {
  const auto original = OriginalsOf(text).paste_text;
  if (TakesInput(text) && original) original(text, position);
}

gboolean GatedSetRunAttributes(AtkEditableText* text, AtkAttributeSet* attributes, gint start,
                               gint end) {
  const auto original = OriginalsOf(text).set_run_attributes;
  return TakesInput(text) && original ? original(text, attributes, start, end) : FALSE;
}

gboolean GatedSetCurrentValue(AtkValue* value, const GValue* new_value) {
  const auto original = OriginalsOf(value).set_current_value;
  return TakesInput(value) && original ? original(value, new_value) : FALSE;
}

void GatedSetValue(AtkValue* value, gdouble new_value) {
  const auto original = OriginalsOf(value).set_value;
  if (TakesInput(value) && original) original(value, new_value);
}

template <typename Iface>
Iface* InterfaceOf(GType type, GType interface_type) {
  return static_cast<Iface*>(g_type_interface_peek(g_type_class_peek(type), interface_type));
}

// Puts `wrapper` in the interface's `entry`, keeping the toolkit's function in
// `original`. An entry that holds the wrapper already was copied from a wrapped
// ancestor, whose original it keeps.
template <typename Function>
void Wrap(Function& entry, Function& original, Function wrapper, Function inherited) {
  if (!entry) return;
  original = entry == wrapper ? inherited : entry;
  entry = wrapper;
}

// Wraps the acting entries of the interfaces `type` implements, once per type.
void WrapType(GType type) {
  if (WrappedTypes().contains(type)) return;
  const Originals inherited = OriginalsOfType(g_type_parent(type));
  Originals& originals = WrappedTypes()[type];
  if (auto* action = InterfaceOf<AtkActionIface>(type, ATK_TYPE_ACTION))
    Wrap(action->do_action, originals.do_action, &GatedDoAction, inherited.do_action);
  if (auto* text = InterfaceOf<AtkEditableTextIface>(type, ATK_TYPE_EDITABLE_TEXT)) {
    Wrap(text->set_text_contents, originals.set_text_contents, &GatedSetTextContents,
         inherited.set_text_contents);
    Wrap(text->insert_text, originals.insert_text, &GatedInsertText, inherited.insert_text);
    Wrap(text->delete_text, originals.delete_text, &GatedDeleteText, inherited.delete_text);
    Wrap(text->cut_text, originals.cut_text, &GatedCutText, inherited.cut_text);
    Wrap(text->paste_text, originals.paste_text, &GatedPasteText, inherited.paste_text);
    Wrap(text->set_run_attributes, originals.set_run_attributes, &GatedSetRunAttributes,
         inherited.set_run_attributes);
  }
  if (auto* value = InterfaceOf<AtkValueIface>(type, ATK_TYPE_VALUE)) {
    Wrap(value->set_current_value, originals.set_current_value, &GatedSetCurrentValue,
         inherited.set_current_value);
    Wrap(value->set_value, originals.set_value, &GatedSetValue, inherited.set_value);
  }
}

}  // namespace

void GateAssistiveInput(AtkObject* object, const Control& control) {
  g_object_set_qdata(G_OBJECT(object), ControlQuark(), const_cast<Control*>(&control));
  WrapType(G_OBJECT_TYPE(object));
}

void UngateAssistiveInput(AtkObject* object) {
  g_object_set_qdata(G_OBJECT(object), ControlQuark(), nullptr);
}

}  // namespace varnelo
