#include "windows/auxiliary/bare_show/bare_show_window.h"

#include "handlers/window_of.h"
#include "windows/lookup/lookup_addresses.h"

namespace varnelo {

void QueryBareShow(const BareShowWindowControls& c) {
  c.show_page->SetPageAddress(BareShowAddress(c.number_box->content()));
}

namespace {
constexpr std::array kHandlers{On<&QueryBareShow>("QueryBareShow")};
// The number box sits in an untitled group with no label beside it.
constexpr std::array kSpokenNames{SpokenName{"编辑框1", "QQ号码"}};
}  // namespace

const WindowDescriptor& DescribeBareShowWindow() {
  static const WindowOf<BareShowWindowControls> window(
      WindowId::kBareShow, "templates/bare_show_window.json", kBareShowWindowSlots, kHandlers,
      {.names = kSpokenNames});
  return window;
}

}  // namespace varnelo
