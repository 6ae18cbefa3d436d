#pragma once
// The fonts controls draw with.

#include <wx/font.h>

#include "controls/value_types.h"

namespace varnelo {

// The stored font, or the default GUI font when there is none.
wxFont MakeFont(const OptionalFont& font);

}  // namespace varnelo
