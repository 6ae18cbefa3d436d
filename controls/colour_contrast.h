#pragma once
// Contrast between two colours as the web's accessibility guidelines measure it, and
// the nearest readable colour of the same hue.

#include "controls/value_types.h"

namespace varnelo {

// The smallest contrast at which normal-sized text counts as readable.
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(Colour colour);
// (L1 + 0.05) / (L2 + 0.05) of the lighter over the darker: 1 to 21.
double ContrastRatio(Colour a, Colour b);

// `text` when it has at least `minimum` contrast on `back`; otherwise the colour of
// the same hue and saturation whose lightness is nearest to the text's and reaches it,
// lighter on a dark background and darker on a light one (white or black when no
// shade of the hue can).
Colour ReadableOn(Colour text, Colour back, double minimum = kReadableContrast);

}  // namespace varnelo
