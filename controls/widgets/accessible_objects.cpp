#include "controls/widgets/accessible_objects.h"

#include <gtk/gtk-a11y.h>

#include <map>

namespace varnelo {
namespace {

// Objects for drawn widgets: the toolkit's container object (extents, visibility,
// sensitivity and focus states, their change events) with the delegate's answers.
struct VarneloWidgetAccessible {
  GtkContainerAccessible parent;
  AccessibleDelegate* delegate;
};
struct VarneloWidgetAccessibleClass {
  GtkContainerAccessibleClass parent_class;
};
// The same object with one more interface each.
using VarneloTextAccessible = VarneloWidgetAccessible;
using VarneloTextAccessibleClass = VarneloWidgetAccessibleClass;
using VarneloActionAccessible = VarneloWidgetAccessible;
using VarneloActionAccessibleClass = VarneloWidgetAccessibleClass;
using VarneloSelectionAccessible = VarneloWidgetAccessible;
using VarneloSelectionAccessibleClass = VarneloWidgetAccessibleClass;

// Objects for items a widget draws: no widget, everything from the delegate.
struct VarneloItemAccessible {
  AtkObject parent;
  AccessibleDelegate* delegate;
};
struct VarneloItemAccessibleClass {
  AtkObjectClass parent_class;
};

void TextInterfaceInit(AtkTextIface* iface);
void ActionInterfaceInit(AtkActionIface* iface);
void SelectionInterfaceInit(AtkSelectionIface* iface);
void ComponentInterfaceInit(AtkComponentIface* iface);

G_DEFINE_TYPE(VarneloWidgetAccessible, varnelo_widget_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE)
G_DEFINE_TYPE_WITH_CODE(VarneloTextAccessible, varnelo_text_accessible,
                        varnelo_widget_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, TextInterfaceInit))
G_DEFINE_TYPE_WITH_CODE(VarneloActionAccessible, varnelo_action_accessible,
                        varnelo_widget_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInterfaceInit))
G_DEFINE_TYPE_WITH_CODE(VarneloSelectionAccessible, varnelo_selection_accessible,
                        varnelo_widget_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_SELECTION, SelectionInterfaceInit))
G_DEFINE_TYPE_WITH_CODE(VarneloItemAccessible, varnelo_item_accessible, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, ActionInterfaceInit)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, ComponentInterfaceInit))

AccessibleDelegate* DelegateOf(gpointer object) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, varnelo_widget_accessible_get_type()))
    return reinterpret_cast<VarneloWidgetAccessible*>(object)->delegate;
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, varnelo_item_accessible_get_type()))
    return reinterpret_cast<VarneloItemAccessible*>(object)->delegate;
  return nullptr;
}

std::vector<AtkObject*> ChildrenOf(gpointer object) {
  const AccessibleDelegate* delegate = DelegateOf(object);
  return delegate ? delegate->Children() : std::vector<AtkObject*>();
}

gint NChildren(AtkObject* object) { return static_cast<gint>(ChildrenOf(object).size()); }

AtkObject* RefChild(AtkObject* object, gint index) {
  const std::vector<AtkObject*> children = ChildrenOf(object);
  if (index < 0 || index >= static_cast<gint>(children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(children[index]));
}

// Actions and selections run from the main loop, after the request has been answered:
// what they start (page switches with their handlers, a link handed to the desktop)
// must not hold up the assistive technology.
struct DeferredRequest {
  AtkObject* object;
  bool select;
  int index;
};

gboolean RunDeferred(gpointer data) {
  const auto* request = static_cast<DeferredRequest*>(data);
  // Asked again: a handler may have started to wait since the request was taken.
  AccessibleDelegate* delegate = DelegateOf(request->object);
  if (delegate && delegate->AcceptsInput()) {
    if (request->select)
      delegate->SelectChild(request->index);
    else
      delegate->RunAction(request->index);
  }
  return G_SOURCE_REMOVE;
}

void FreeDeferred(gpointer data) {
  auto* request = static_cast<DeferredRequest*>(data);
  g_object_unref(request->object);
  delete request;
}

void Defer(gpointer object, bool select, int index) {
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &RunDeferred,
                  new DeferredRequest{ATK_OBJECT(g_object_ref(object)), select, index},
                  &FreeDeferred);
}

// --- drawn widgets

AtkStateSet* WidgetRefStateSet(AtkObject* object) {
  AtkStateSet* states =
      ATK_OBJECT_CLASS(varnelo_widget_accessible_parent_class)->ref_state_set(object);
  if (const AccessibleDelegate* delegate = DelegateOf(object)) delegate->AddStates(states);
  return states;
}

AtkAttributeSet* WidgetGetAttributes(AtkObject* object) {
  AtkObjectClass* parent = ATK_OBJECT_CLASS(varnelo_widget_accessible_parent_class);
  AtkAttributeSet* attributes = parent->get_attributes ? parent->get_attributes(object) : nullptr;
  if (const AccessibleDelegate* delegate = DelegateOf(object)) {
    for (const auto& [name, value] : delegate->Attributes()) {
      auto* attribute = g_new(AtkAttribute, 1);
      attribute->name = g_strdup(name);
      attribute->value = g_strdup(value);
      attributes = g_slist_append(attributes, attribute);
    }
  }
  return attributes;
}

void varnelo_widget_accessible_class_init(VarneloWidgetAccessibleClass* klass) {
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(klass);
  object_class->get_n_children = &NChildren;
  object_class->ref_child = &RefChild;
  object_class->ref_state_set = &WidgetRefStateSet;
  object_class->get_attributes = &WidgetGetAttributes;
}
void varnelo_widget_accessible_init(VarneloWidgetAccessible* self) { self->delegate = nullptr; }

void varnelo_text_accessible_class_init(VarneloTextAccessibleClass*) {}
void varnelo_text_accessible_init(VarneloTextAccessible*) {}
void varnelo_action_accessible_class_init(VarneloActionAccessibleClass*) {}
void varnelo_action_accessible_init(VarneloActionAccessible*) {}
void varnelo_selection_accessible_class_init(VarneloSelectionAccessibleClass*) {}
void varnelo_selection_accessible_init(VarneloSelectionAccessible*) {}

// --- items

AtkStateSet* ItemRefStateSet(AtkObject* object) {
  AtkStateSet* states = atk_state_set_new();
  if (const AccessibleDelegate* delegate = DelegateOf(object))
    delegate->AddStates(states);
  else
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  return states;
}

gint ItemIndexInParent(AtkObject* object) {
  const AccessibleDelegate* delegate = DelegateOf(object);
  return delegate ? delegate->IndexInParent() : -1;
}

void varnelo_item_accessible_class_init(VarneloItemAccessibleClass* klass) {
  AtkObjectClass* object_class = ATK_OBJECT_CLASS(klass);
  object_class->get_n_children = &NChildren;
  object_class->ref_child = &RefChild;
  object_class->ref_state_set = &ItemRefStateSet;
  object_class->get_index_in_parent = &ItemIndexInParent;
}
void varnelo_item_accessible_init(VarneloItemAccessible* self) { self->delegate = nullptr; }

void ItemGetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                    AtkCoordType coord_type) {
  *x = *y = *width = *height = -1;
  if (const AccessibleDelegate* delegate = DelegateOf(component))
    delegate->Extents(coord_type, x, y, width, height);
}

AtkLayer ItemGetLayer(AtkComponent*) { return ATK_LAYER_WIDGET; }

void ComponentInterfaceInit(AtkComponentIface* iface) {
  iface->get_extents = &ItemGetExtents;
  iface->get_layer = &ItemGetLayer;
}

// --- text: the delegate's text as one block; lines end at line breaks

std::u32string CharactersOf(gpointer object) {
  const AccessibleDelegate* delegate = DelegateOf(object);
  const std::string text = delegate ? delegate->Text() : std::string();
  std::u32string characters;
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p))
    characters.push_back(g_utf8_get_char(p));
  return characters;
}

gchar* ToUtf8(const std::u32string& characters, gint start, gint end) {
  GString* out = g_string_new(nullptr);
  for (gint i = start; i < end; ++i) g_string_append_unichar(out, characters[i]);
  return g_string_free(out, FALSE);
}

gchar* TextGetText(AtkText* text, gint start, gint end) {
  const std::u32string characters = CharactersOf(text);
  const gint count = static_cast<gint>(characters.size());
  start = CLAMP(start, 0, count);
  end = end < 0 || end > count ? count : end;
  return ToUtf8(characters, start, MAX(start, end));
}

gint TextGetCharacterCount(AtkText* text) { return static_cast<gint>(CharactersOf(text).size()); }

gunichar TextGetCharacterAtOffset(AtkText* text, gint offset) {
  const std::u32string characters = CharactersOf(text);
  return offset >= 0 && offset < static_cast<gint>(characters.size()) ? characters[offset] : 0;
}

gint TextGetCaretOffset(AtkText*) { return 0; }

gchar* TextGetStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity,
                             gint* start_offset, gint* end_offset) {
  const std::u32string c = CharactersOf(text);
  const gint count = static_cast<gint>(c.size());
  if (offset < 0 || offset > count) {
    *start_offset = *end_offset = -1;
    return nullptr;
  }
  gint start = offset, end = offset;
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR: end = MIN(offset + 1, count); break;
    case ATK_TEXT_GRANULARITY_WORD: {
      // From the start of the word at the offset to the start of the next word.
      auto word_start = [&](gint i) {
        return !g_unichar_isspace(c[i]) && (i == 0 || g_unichar_isspace(c[i - 1]));
      };
      while (start > 0 && (start == count || !word_start(start))) --start;
      end = offset + 1;
      while (end < count && !word_start(end)) ++end;
      end = MIN(end, count);
      break;
    }
    default:  // sentences, lines and paragraphs: from one line break to the next
      while (start > 0 && c[start - 1] != U'\n') --start;
      while (end < count && c[end] != U'\n') ++end;
      if (end < count) ++end;
      break;
  }
  *start_offset = start;
  *end_offset = end;
  return ToUtf8(c, start, end);
}

gchar* TextGetTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start_offset,
                           gint* end_offset) {
  AtkTextGranularity granularity = ATK_TEXT_GRANULARITY_LINE;
  if (boundary == ATK_TEXT_BOUNDARY_CHAR) granularity = ATK_TEXT_GRANULARITY_CHAR;
  if (boundary == ATK_TEXT_BOUNDARY_WORD_START || boundary == ATK_TEXT_BOUNDARY_WORD_END)
    granularity = ATK_TEXT_GRANULARITY_WORD;
  return TextGetStringAtOffset(text, offset, granularity, start_offset, end_offset);
}

void TextInterfaceInit(AtkTextIface* iface) {
  iface->get_text = &TextGetText;
  iface->get_character_count = &TextGetCharacterCount;
  iface->get_character_at_offset = &TextGetCharacterAtOffset;
  iface->get_caret_offset = &TextGetCaretOffset;
  iface->get_string_at_offset = &TextGetStringAtOffset;
  iface->get_text_at_offset = &TextGetTextAtOffset;
}

// --- actions

bool HasAction(gpointer object, gint index) {
  const AccessibleDelegate* delegate = DelegateOf(object);
  return delegate && index >= 0 && index < static_cast<gint>(delegate->ActionNames().size());
}

gboolean ActionDo(AtkAction* action, gint index) {
  if (!HasAction(action, index) || !DelegateOf(action)->AcceptsInput()) return FALSE;
  Defer(action, false, index);
  return TRUE;
}

gint ActionGetCount(AtkAction* action) {
  const AccessibleDelegate* delegate = DelegateOf(action);
  return delegate ? static_cast<gint>(delegate->ActionNames().size()) : 0;
}

const gchar* ActionGetName(AtkAction* action, gint index) {
  return HasAction(action, index) ? DelegateOf(action)->ActionNames()[index] : nullptr;
}

const gchar* ActionGetDescription(AtkAction* action, gint index) {
  return HasAction(action, index) ? DelegateOf(action)->ActionDescription(index) : nullptr;
}

void ActionInterfaceInit(AtkActionIface* iface) {
  iface->do_action = &ActionDo;
  iface->get_n_actions = &ActionGetCount;
  iface->get_name = &ActionGetName;
  iface->get_description = &ActionGetDescription;
}

// --- selection of one child

gint SelectedIndex(gpointer object) {
  const AccessibleDelegate* delegate = DelegateOf(object);
  return delegate ? delegate->SelectedChild() : -1;
}

gboolean SelectionAdd(AtkSelection* selection, gint index) {
  const AccessibleDelegate* delegate = DelegateOf(selection);
  if (!delegate || !delegate->AcceptsInput() || !delegate->CanSelectChild(index)) return FALSE;
  Defer(selection, true, index);
  return TRUE;
}

gboolean SelectionRefuse(AtkSelection*) { return FALSE; }
gboolean SelectionRefuseChild(AtkSelection*, gint) { return FALSE; }

AtkObject* SelectionRef(AtkSelection* selection, gint index) {
  return index == 0 ? RefChild(ATK_OBJECT(selection), SelectedIndex(selection)) : nullptr;
}

gint SelectionCount(AtkSelection* selection) { return SelectedIndex(selection) >= 0 ? 1 : 0; }

gboolean SelectionIsChildSelected(AtkSelection* selection, gint index) {
  return index >= 0 && index == SelectedIndex(selection);
}

void SelectionInterfaceInit(AtkSelectionIface* iface) {
  iface->add_selection = &SelectionAdd;
  iface->clear_selection = &SelectionRefuse;
  iface->ref_selection = &SelectionRef;
  iface->get_selection_count = &SelectionCount;
  iface->is_child_selected = &SelectionIsChildSelected;
  iface->remove_selection = &SelectionRefuseChild;
  iface->select_all_selection = &SelectionRefuse;
}

// --- the widget's object

GQuark OwnAccessibleQuark() {
  static const GQuark quark = g_quark_from_static_string("varnelo-accessible");
  return quark;
}

using GetAccessibleFunction = AtkObject* (*)(GtkWidget*);

// The toolkit's own get_accessible of each widget class this module took over.
std::map<GType, GetAccessibleFunction>& TakenOver() {
  static std::map<GType, GetAccessibleFunction> functions;
  return functions;
}

// The class's get_accessible: the object set for the widget, otherwise the toolkit's.
AtkObject* GetAccessible(GtkWidget* widget) {
  if (auto* own =
          static_cast<AtkObject*>(g_object_get_qdata(G_OBJECT(widget), OwnAccessibleQuark())))
    return own;
  for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type)) {
    const auto found = TakenOver().find(type);
    if (found != TakenOver().end()) return found->second(widget);
  }
  return nullptr;
}

void OnWidgetDestroyed(GtkWidget*, gpointer object) {
  gtk_accessible_set_widget(GTK_ACCESSIBLE(object), nullptr);
}

GType TypeFor(AccessibleFacet facet) {
  switch (facet) {
    case AccessibleFacet::kText: return varnelo_text_accessible_get_type();
    case AccessibleFacet::kAction: return varnelo_action_accessible_get_type();
    case AccessibleFacet::kSelection: return varnelo_selection_accessible_get_type();
    case AccessibleFacet::kPlain: break;
  }
  return varnelo_widget_accessible_get_type();
}

}  // namespace

AtkObject* NewWidgetAccessible(GtkWidget* widget, AccessibleFacet facet, AtkRole role,
                               AccessibleDelegate* delegate) {
  auto* object = ATK_OBJECT(g_object_new(TypeFor(facet), "widget", widget, nullptr));
  reinterpret_cast<VarneloWidgetAccessible*>(object)->delegate = delegate;
  atk_object_initialize(object, widget);
  atk_object_set_role(object, role);
  return object;
}

AtkObject* NewItemAccessible(AtkObject* parent, AtkRole role, AccessibleDelegate* delegate) {
  auto* object = ATK_OBJECT(g_object_new(varnelo_item_accessible_get_type(), nullptr));
  reinterpret_cast<VarneloItemAccessible*>(object)->delegate = delegate;
  atk_object_set_role(object, role);
  atk_object_set_parent(object, parent);
  return object;
}

void DetachDelegate(AtkObject* object) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(object, varnelo_widget_accessible_get_type())) {
    reinterpret_cast<VarneloWidgetAccessible*>(object)->delegate = nullptr;
  } else if (G_TYPE_CHECK_INSTANCE_TYPE(object, varnelo_item_accessible_get_type())) {
    reinterpret_cast<VarneloItemAccessible*>(object)->delegate = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  }
}

void UseAccessible(GtkWidget* widget, AtkObject* object) {
  // Taking over the class's get_accessible is how GTK 3 lets a widget have an object
  // of its own; the toolkit's windows share one class, so the function answers per
  // widget and leaves every other widget to the toolkit.
  GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget);
  if (klass->get_accessible != &GetAccessible) {
    TakenOver()[G_OBJECT_TYPE(widget)] = klass->get_accessible;
    klass->get_accessible = &GetAccessible;
  }
  g_object_set_qdata_full(G_OBJECT(widget), OwnAccessibleQuark(), g_object_ref(object),
                          &g_object_unref);
  g_signal_connect(widget, "destroy", G_CALLBACK(&OnWidgetDestroyed), object);
}

}  // namespace varnelo
