#include "windows/auxiliary/bare_show/bare_show_window.h"

#include "handlers/window_of.h"
#include "windows/lookup/lookup_addresses.h"

namespace varnelo {

void QueryBareShow(const BareShowWindowControls& c) {
  c.show_page->SetPageAddress(BareShowAddress(c.number_box->content()));
}

namespace {
constexpr std::array kHandlers{On<&QueryBareShow>("QueryBareShow")};
}  // namespace

const WindowDescriptor& DescribeBareShowWindow() {
  static const WindowOf<BareShowWindowControls> window(
      WindowId::kBareShow, "templates/bare_show_window.json", kBareShowWindowSlots, kHandlers);
  return window;
}

}  // namespace varnelo
