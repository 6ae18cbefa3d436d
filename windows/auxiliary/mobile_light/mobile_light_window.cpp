// MobileLightWindow: the light-up page of the mobile site, framed above a notice. Its template does
// everything; it binds no handler.

#include <array>

#include "handlers/window_of.h"

namespace varnelo {
namespace {
constexpr std::array kSpokenNames{SpokenName{"超文本浏览框1", "手机腾讯网点亮页面"}};
}  // namespace

const WindowDescriptor& DescribeMobileLightWindow() {
  static const WindowOf<NoControls> window(WindowId::kMobileLight,
                                           "templates/mobile_light_window.json", {}, {},
                                           {.names = kSpokenNames, .notice = "标签1"});
  return window;
}

}  // namespace varnelo
