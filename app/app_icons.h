#pragma once
// Window icons, decoded once per distinct icon file.

#include <cstdint>
#include <span>

#include <wx/iconbndl.h>

namespace varnelo {

// The decoded icon set for `icon` file bytes (an .ico file), shared by every window
// that shows it.
const wxIconBundle& SharedIcons(std::span<const std::uint8_t> icon);

}  // namespace varnelo
