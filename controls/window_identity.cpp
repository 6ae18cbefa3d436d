#include "controls/window_identity.h"

namespace varnelo {

std::string_view WindowIdName(WindowId id) {
  switch (id) {
#define VARNELO_WINDOW_NAME(Id, Name) \
  case WindowId::Id: return #Name;
    VARNELO_WINDOWS(VARNELO_WINDOW_NAME)
#undef VARNELO_WINDOW_NAME
  }
  return {};
}

std::optional<WindowId> WindowIdFromName(std::string_view name) {
  for (WindowId id : kAllWindows)
    if (WindowIdName(id) == name) return id;
  return std::nullopt;
}

}  // namespace varnelo
