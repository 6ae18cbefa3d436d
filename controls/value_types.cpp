#include "controls/value_types.h"

namespace varnelo {

int BorderThickness(BorderStyle border) {
  switch (border) {
    case BorderStyle::kSunken: return 2;
    case BorderStyle::kRaised: return 3;
    case BorderStyle::kThinSunken: return 1;
    case BorderStyle::kFramed: return 5;
    case BorderStyle::kSingleLine: return 1;
    case BorderStyle::kGradient: return 1;
    case BorderStyle::kNone: break;
  }
  return 0;
}

}  // namespace varnelo
