#include "controls/kind.h"

#include <array>

#include "controls/kind_list.h"

namespace varnelo {

#define VARNELO_DECLARE_KIND(Name) extern const KindDescriptor k##Name##Kind;
VARNELO_CONTROL_KINDS(VARNELO_DECLARE_KIND)
#undef VARNELO_DECLARE_KIND

namespace {

#define VARNELO_KIND_ENTRY(Name) &k##Name##Kind,
const auto kKinds =
    std::to_array<const KindDescriptor*>({VARNELO_CONTROL_KINDS(VARNELO_KIND_ENTRY)});
#undef VARNELO_KIND_ENTRY

constexpr auto kCommonEvents = std::to_array<EventName>({
    {"LeftButtonDown", CommonEvent::kLeftButtonDown},
    {"LeftButtonUp", CommonEvent::kLeftButtonUp},
    {"LeftDoubleClick", CommonEvent::kLeftDoubleClick},
    {"RightButtonDown", CommonEvent::kRightButtonDown},
    {"RightButtonUp", CommonEvent::kRightButtonUp},
    {"MouseMove", CommonEvent::kMouseMove},
    {"GotFocus", CommonEvent::kGotFocus},
    {"LostFocus", CommonEvent::kLostFocus},
    {"KeyDown", CommonEvent::kKeyDown},
    {"KeyUp", CommonEvent::kKeyUp},
    {"Char", CommonEvent::kChar},
    {"Wheel", CommonEvent::kWheel},
});

}  // namespace

std::optional<int> KindDescriptor::EventNumber(std::string_view event_name) const {
  for (const EventName& event : events)
    if (event.name == event_name) return event.number;
  if (on_screen) {
    for (const EventName& event : kCommonEvents)
      if (event.name == event_name) return event.number;
  }
  return std::nullopt;
}

EventSource KindDescriptor::SourceOf(int number) const {
  for (const EventName& event : events)
    if (event.number == number) return event.source;
  return EventSource::kUser;
}

const KindDescriptor* FindKind(std::string_view name) {
  for (const KindDescriptor* kind : kKinds)
    if (kind->name == name) return kind;
  return nullptr;
}

const KindDescriptor& WindowKind() { return kWindowKind; }

std::span<const KindDescriptor* const> AllKinds() { return kKinds; }

}  // namespace varnelo
