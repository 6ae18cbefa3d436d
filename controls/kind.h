#pragma once
// What describes a control kind: its stored name, what it can do, its events and
// settings, and how its model is made. Each kind defines one KindDescriptor in its
// own folder; controls/kind_list.h registers it.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "controls/settings.h"

namespace varnelo {

class Control;
class WindowModel;
struct ControlTemplate;
struct WindowTemplate;

// Input events every kind with a screen presence raises, before the control itself
// handles the input. Their numbers are negative; a kind's own events count from 0.
enum class CommonEvent {
  kLeftButtonDown = -1,
  kLeftButtonUp = -2,
  kLeftDoubleClick = -3,
  kRightButtonDown = -4,
  kRightButtonUp = -5,
  kMouseMove = -6,
  kGotFocus = -7,
  kLostFocus = -8,
  kKeyDown = -9,
  kKeyUp = -10,
  kChar = -11,
  kWheel = -12,
};

// Where an event comes from. While a handler waits, this decides whether another
// handler may run (handlers/handler_gate.h).
enum class EventSource {
  kUser,    // the pointer, keys or an assistive technology, directly or through a control
  kTimer,   // a timer's expiry
  kEngine,  // a web view's engine: navigation, progress, titles
};

// An event as templates name it, with its number and where it comes from.
struct EventName {
  std::string_view name;
  int number;
  EventSource source = EventSource::kUser;

  template <typename Event>
  constexpr EventName(std::string_view n, Event event, EventSource from = EventSource::kUser)
      : name(n), number(static_cast<int>(event)), source(from) {}
};

struct KindDescriptor {
  std::string_view name;              // as templates store it: "EditBox", "Label", ...
  std::string_view stored_name;       // the kind's own name, "编辑框": new controls are
                                      // called by it and a number
  bool container;                     // holds child controls
  bool takes_focus;                   // can hold the keyboard focus
  bool on_screen;                     // has a screen presence, and so raises the common events
  std::span<const EventName> events;  // the kind's own events
  const SettingTable& settings;
  std::unique_ptr<Control> (*make)(const ControlTemplate& t, int template_index,
                                   WindowModel& window);
  // Rules that involve other controls of the window; an error message, or "" when the
  // control is fine. Null when the kind has none.
  std::string (*check)(const ControlTemplate& control, const WindowTemplate& window) = nullptr;

  // The number of this kind's event called `name`, common events included.
  std::optional<int> EventNumber(std::string_view event_name) const;
  // Where the kind's event `number` comes from; the common events come from the user.
  EventSource SourceOf(int number) const;
};

// The kind whose stored name is `name`, or null.
const KindDescriptor* FindKind(std::string_view name);

// The kind of the window itself, the root of every window's control tree.
const KindDescriptor& WindowKind();

// Every kind, in the order of controls/kind_list.h.
std::span<const KindDescriptor* const> AllKinds();

// `make` of a kind whose model class is `Model`.
template <typename Model>
std::unique_ptr<Control> MakeModel(const ControlTemplate& t, int template_index,
                                   WindowModel& window) {
  return std::make_unique<Model>(t, template_index, window);
}

}  // namespace varnelo
