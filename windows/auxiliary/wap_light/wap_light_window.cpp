// WapLightWindow: the light-up page of the wap client, framed above a notice. Its template does
// everything; it binds no handler.

#include <array>

#include "handlers/window_of.h"

namespace varnelo {
namespace {
constexpr std::array kSpokenNames{SpokenName{"超文本浏览框1", "wap点亮页面"}};
}  // namespace

const WindowDescriptor& DescribeWapLightWindow() {
  static const WindowOf<NoControls> window(WindowId::kWapLight, "templates/wap_light_window.json",
                                           {}, {}, {.names = kSpokenNames, .notice = "标签1"});
  return window;
}

}  // namespace varnelo
