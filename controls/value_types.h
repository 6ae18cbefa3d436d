#pragma once
// Value types shared by the control settings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "services/text.h"

namespace varnelo {

// A colour stored as 0x00BBGGRR (red in the low byte). 0xFF000000 is the default
// colour, drawn as the desktop's button-face colour; for a shape's fill it means none.
struct Colour {
  static constexpr std::uint32_t kDefaultValue = 0xFF000000u;

  std::uint32_t value = kDefaultValue;

  static constexpr Colour Default() { return Colour{}; }
  static constexpr Colour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Colour{static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                  (static_cast<std::uint32_t>(b) << 16)};
  }
  constexpr bool IsDefault() const { return value == kDefaultValue; }
  constexpr std::uint8_t red() const { return value & 0xFF; }
  constexpr std::uint8_t green() const { return (value >> 8) & 0xFF; }
  constexpr std::uint8_t blue() const { return (value >> 16) & 0xFF; }
  friend constexpr bool operator==(Colour, Colour) = default;
};

// The stored font description. Only these fields count when the font is made;
// character set, precisions, quality and pitch are always the defaults.
struct LogFont {
  int height = 0;  // pixels; negative for character height, positive for cell height
  int width = 0;
  int escapement = 0;
  int orientation = 0;
  int weight = 0;  // 700 is bold
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  std::string face_name;  // UTF-8; empty leaves the face to the desktop
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A control's own font, or none for the desktop's default GUI font.
using OptionalFont = std::optional<LogFont>;

// Border styles of picture boxes, labels, edit boxes and hyperlink labels.
enum class BorderStyle {
  kNone = 0,
  kSunken = 1,      // sunken edge, two pixels
  kRaised = 2,      // raised dialog-frame edge, three pixels
  kThinSunken = 3,  // one-pixel sunken edge
  kFramed = 4,      // sunken edge inside a raised edge
  kSingleLine = 5,  // one black line
  kGradient = 6,    // labels only
};

// The desktop's shades that borders are drawn in.
enum class EdgeShade { kLight, kHighlight, kShadow, kDarkShadow, kFace, kBlack };

// One one-pixel ring of a border: the shade of its top and left sides and the shade of
// its bottom and right sides.
struct BorderEdge {
  EdgeShade top_left;
  EdgeShade bottom_right;
};

// The rings a border draws, from the outside in; each takes one pixel from every side.
std::span<const BorderEdge> BorderEdges(BorderStyle border);

// Width in pixels that a border takes from each side of the outer rectangle.
inline int BorderThickness(BorderStyle border) {
  return static_cast<int>(BorderEdges(border).size());
}

// Where text sits in its box.
enum class HorizontalAlign { kLeft = 0, kCentre = 1, kRight = 2 };
enum class VerticalAlign { kTop = 0, kCentre = 1, kBottom = 2 };

// One page of a tab control: its title and the names of the controls on it.
struct TabPage {
  Text title;
  std::vector<std::string> controls;
  friend bool operator==(const TabPage&, const TabPage&) = default;
};

}  // namespace varnelo
