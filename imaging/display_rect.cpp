#include "imaging/display_rect.h"

#include <algorithm>

namespace varnelo::imaging {

DisplayRect ComputeDisplayRect(DisplayMode mode, int cw, int ch, int iw, int ih) {
  switch (mode) {
    case DisplayMode::kOwnSize: return {0, 0, iw, ih};
    case DisplayMode::kStretch: return {0, 0, cw, ch};
    case DisplayMode::kCentreShrink: break;
  }
  int x = 0, y = 0, aw = cw, ah = ch;
  if (iw <= cw) {
    x = (cw - iw) / 2;
    aw = iw;
  }
  if (ih <= ch) {
    y = (ch - ih) / 2;
    ah = ih;
  }
  if ((iw > cw || ih > ch) && iw > 0 && ih > 0) {
    const double r = std::min(static_cast<double>(aw) / iw, static_cast<double>(ah) / ih);
    const int w = static_cast<int>(iw * r);
    const int h = static_cast<int>(ih * r);
    return {x + (aw - w) / 2, y + (ah - h) / 2, w, h};
  }
  return {x, y, iw, ih};
}

}  // namespace varnelo::imaging
