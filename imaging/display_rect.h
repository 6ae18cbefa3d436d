#pragma once
// Where a picture box draws its picture, from its display mode.

namespace varnelo::imaging {

struct DisplayRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const DisplayRect&, const DisplayRect&) = default;
};

enum class DisplayMode { kOwnSize = 0, kStretch = 1, kCentreShrink = 2 };

// The rectangle, relative to the client area's corner, for a `image_width` ×
// `image_height` picture in a `client_width` × `client_height` client area:
//  - own size: at (0, 0) with the picture's size (the client area clips it);
//  - stretch: the whole client area;
//  - centre and shrink: centred; scaled down with its proportions kept when it does not
//    fit, never enlarged. Integer divisions truncate toward zero.
DisplayRect ComputeDisplayRect(DisplayMode mode, int client_width, int client_height,
                               int image_width, int image_height);

}  // namespace varnelo::imaging
