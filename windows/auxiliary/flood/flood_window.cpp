// FloodWindow: the notice of a chat-flooding tool that sends nothing; a 1 × 1 web view counts
// visits. Its template does everything; it binds no handler.

#include "handlers/window_of.h"

namespace varnelo {

const WindowDescriptor& DescribeFloodWindow() {
  static const WindowOf<NoControls> window(WindowId::kFlood, "templates/flood_window.json", {}, {},
                                           {.notice = "编辑框正文"});
  return window;
}

}  // namespace varnelo
