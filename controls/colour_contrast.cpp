#include "controls/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace varnelo {
namespace {

double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct Hsl {
  double hue, saturation, lightness;  // hue in turns, all 0..1
};

Hsl ToHsl(Colour colour) {
  const double r = colour.red() / 255.0, g = colour.green() / 255.0, b = colour.blue() / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  const double lightness = (high + low) / 2;
  if (high == low) return {0, 0, lightness};
  const double d = high - low;
  const double saturation = lightness > 0.5 ? d / (2 - high - low) : d / (high + low);
  double hue = high == r   ? (g - b) / d + (g < b ? 6 : 0)
               : high == g ? (b - r) / d + 2
                           : (r - g) / d + 4;
  return {hue / 6, saturation, lightness};
}

double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::uint8_t ToChannel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

Colour FromHsl(const Hsl& c) {
  if (c.saturation == 0) {
    const std::uint8_t grey = ToChannel(c.lightness);
    return Colour::Rgb(grey, grey, grey);
  }
  const double q = c.lightness < 0.5 ? c.lightness * (1 + c.saturation)
                                     : c.lightness + c.saturation - c.lightness * c.saturation;
  const double p = 2 * c.lightness - q;
  return Colour::Rgb(ToChannel(HueChannel(p, q, c.hue + 1.0 / 3)),
                     ToChannel(HueChannel(p, q, c.hue)),
                     ToChannel(HueChannel(p, q, c.hue - 1.0 / 3)));
}

}  // namespace

double RelativeLuminance(Colour colour) {
  return 0.2126 * Linear(colour.red()) + 0.7152 * Linear(colour.green()) +
         0.0722 * Linear(colour.blue());
}

double ContrastRatio(Colour a, Colour b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour ReadableOn(Colour text, Colour back, double minimum) {
  if (ContrastRatio(text, back) >= minimum) return text;
  // Lighter text on a background darker than middle grey, darker text otherwise; the
  // lightness moves only as far as it must (found by halving the interval).
  const bool lighter =
      ContrastRatio(Colour::Rgb(255, 255, 255), back) >= ContrastRatio(Colour::Rgb(0, 0, 0), back);
  Hsl shade = ToHsl(text);
  double near = shade.lightness, far = lighter ? 1.0 : 0.0;
  shade.lightness = far;
  if (ContrastRatio(FromHsl(shade), back) < minimum)
    return lighter ? Colour::Rgb(255, 255, 255) : Colour::Rgb(0, 0, 0);
  for (int step = 0; step < 24; ++step) {
    shade.lightness = (near + far) / 2;
    if (ContrastRatio(FromHsl(shade), back) >= minimum) {
      far = shade.lightness;
    } else {
      near = shade.lightness;
    }
  }
  shade.lightness = far;
  return FromHsl(shade);
}

}  // namespace varnelo
