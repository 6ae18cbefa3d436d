#include "app/app_icons.h"

#include <wx/mstream.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace varnelo {

// The toolkit images made from a window's icon set outlive the window, so a fresh set
// per window grew the program by some 150 KiB per window opened. Never destroyed: the
// toolkit is gone before statics are.
const wxIconBundle& SharedIcons(std::span<const std::uint8_t> icon) {
  // A handful of distinct icons at most: a list searched by content is enough.
  static auto* decoded = new std::vector<std::pair<std::vector<std::uint8_t>, wxIconBundle>>();
  for (const auto& [bytes, bundle] : *decoded) {
    if (std::ranges::equal(bytes, icon)) return bundle;
  }
  wxMemoryInputStream stream(icon.data(), icon.size());
  decoded->emplace_back(std::vector<std::uint8_t>(icon.begin(), icon.end()),
                        wxIconBundle(stream, wxBITMAP_TYPE_ICO));
  return decoded->back().second;
}

}  // namespace varnelo
