#pragma once
// ShapeBox: a rectangle, ellipse, line or similar figure; also a container.

#include "controls/control.h"

namespace varnelo {

enum class Shape {
  kRectangle = 0,
  kSquare = 1,
  kEllipse = 2,
  kCircle = 3,
  kRoundedRectangle = 4,
  kRoundedSquare = 5,
  kHorizontalLine = 6,  // along the top edge
  kVerticalLine = 7,    // along the left edge
};

// Relief draws the figure twice, one pixel apart diagonally, in black and white.
enum class Relief { kFlat = 0, kSunken = 1, kRaised = 2 };

enum class LineStyle { kNone = 0, kSolid = 1, kDash = 2, kDot = 3, kDashDot = 4, kDashDotDot = 5 };

struct ShapeBoxSettings : SettingsOf<ShapeBoxSettings> {
  Colour back_color = Colour::Default();
  Shape shape = Shape::kRectangle;
  Relief relief = Relief::kFlat;
  LineStyle line_style = LineStyle::kSolid;
  int line_width = 1;
  Colour line_color = Colour::Rgb(0, 0, 0);
  Colour fill_color = Colour::Default();  // the default colour: no fill
};

extern const KindDescriptor kShapeBoxKind;

class ShapeBox : public KindControl<ShapeBoxSettings> {
 public:
  using KindControl::KindControl;
  static const KindDescriptor& Descriptor() { return kShapeBoxKind; }

  // Squares, circles and rounded squares keep their sides equal.
  bool keeps_square() const {
    return settings_.shape == Shape::kSquare || settings_.shape == Shape::kCircle ||
           settings_.shape == Shape::kRoundedSquare;
  }
};

}  // namespace varnelo
