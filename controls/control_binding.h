#pragma once
// Binding a struct of control pointers to a window's controls by name, once. A window's
// handlers declare the controls they work on as a table of slots: the control's name in
// the template and the struct member that holds it. The same table checks a template
// (every control there, of the right kind) and resolves a built window.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "controls/control.h"

namespace varnelo {

template <typename Controls>
struct ControlSlot {
  std::string_view name;                               // as the template names the control
  const KindDescriptor& (*kind)();                     // the kind it must have
  bool (*fill)(Controls& controls, Control& control);  // stores it; false for another kind
};

namespace binding_detail {

template <typename>
struct SlotMember;
template <typename Controls, typename Kind>
struct SlotMember<Kind * Controls::*> {
  using Struct = Controls;
  using Model = Kind;
};

}  // namespace binding_detail

// The slot for `member`, a `Kind*` member of the controls struct, bound to the control
// called `name`.
template <auto member>
constexpr auto Slot(std::string_view name) {
  using Info = binding_detail::SlotMember<decltype(member)>;
  using Controls = typename Info::Struct;
  using Model = typename Info::Model;
  return ControlSlot<Controls>{name, &Model::Descriptor, [](Controls& controls, Control& control) {
                                 controls.*member = dynamic_cast<Model*>(&control);
                                 return controls.*member != nullptr;
                               }};
}

// "" when `window` has a control of the slot's kind for every slot; otherwise an error
// naming the first one missing or of another kind.
template <typename Controls>
std::string CheckSlots(std::span<const ControlSlot<Controls>> slots, const WindowTemplate& window) {
  for (const ControlSlot<Controls>& slot : slots) {
    const ControlTemplate* control = window.Find(slot.name);
    const std::string name(slot.name);
    const std::string kind(slot.kind().name);
    if (!control) return "no " + kind + " called \"" + name + "\"";
    if (control->kind != &slot.kind()) {
      return "line " + std::to_string(control->line) + ": control \"" + name + "\" is a " +
             std::string(control->kind->name) + ", not a " + kind;
    }
  }
  return {};
}

// The controls of `model` for every slot, or nothing when one is missing.
template <typename Controls>
std::optional<Controls> ResolveSlots(std::span<const ControlSlot<Controls>> slots,
                                     const WindowModel& model) {
  Controls controls{};
  for (const ControlSlot<Controls>& slot : slots) {
    Control* control = model.Find(slot.name);
    if (!control || !slot.fill(controls, *control)) return std::nullopt;
  }
  return controls;
}

}  // namespace varnelo
