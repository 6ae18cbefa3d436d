// WapLightWindow: the light-up page of the wap client, framed above a notice. Its template does
// everything; it binds no handler.

#include "handlers/window_of.h"

namespace varnelo {

const WindowDescriptor& DescribeWapLightWindow() {
  static const WindowOf<NoControls> window(WindowId::kWapLight, "templates/wap_light_window.json",
                                           {}, {});
  return window;
}

}  // namespace varnelo
