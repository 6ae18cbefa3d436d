// MobileLightWindow: the light-up page of the mobile site, framed above a notice. Its template does
// everything; it binds no handler.

#include "handlers/window_of.h"

namespace varnelo {

const WindowDescriptor& DescribeMobileLightWindow() {
  static const WindowOf<NoControls> window(WindowId::kMobileLight,
                                           "templates/mobile_light_window.json", {}, {});
  return window;
}

}  // namespace varnelo
