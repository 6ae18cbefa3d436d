// Coloured texts on screen, measured against what they are drawn on, in the theme the
// test runs under (GTK_THEME): the template's own colours under the default light
// theme, and a contrast of at least 4.5 : 1 under dark and high-contrast themes.

#include <gtest/gtest.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "controls/colour_contrast.h"
#include "tests/gui/gui_support.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;

struct ColouredText {
  WindowId window;
  const char* control;
  Colour colour;  // the template's
};

// Every coloured text the program draws on the theme's button face.
const ColouredText kTexts[] = {
    {WindowId::kMain, "标签2", Colour::Rgb(0, 0, 255)},
    {WindowId::kMain, "超级链接框1", Colour::Rgb(0, 0, 255)},
    {WindowId::kMain, "超级链接框2", Colour::Rgb(0, 0, 255)},
    {WindowId::kDiamond, "标签6", Colour::Rgb(255, 0, 255)},
    {WindowId::kDiamond, "标签4", Colour::Rgb(0, 128, 0)},
    {WindowId::kDiamond, "标签3", Colour::Rgb(255, 128, 0)},
    {WindowId::kDiamond, "分组框3", Colour::Rgb(255, 0, 0)},
    {WindowId::kWapLight, "分组框1", Colour::Rgb(255, 0, 0)},
};

double Hue(Colour c) {
  const double r = c.red(), g = c.green(), b = c.blue();
  return std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
}

double Saturation(Colour c) {
  const int high = std::max({c.red(), c.green(), c.blue()});
  const int low = std::min({c.red(), c.green(), c.blue()});
  return high == 0 ? 0 : double(high - low) / high;
}

struct Measured {
  Colour background;
  Colour text;  // the pixel of the text's hue that stands out most
  bool template_colour_drawn = false;
};

Measured Measure(const wxImage& image, Colour colour) {
  std::map<std::uint32_t, int> counts;
  Measured m;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      ++counts[Colour::Rgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)).value];
  m.background = Colour{std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                        })->first};
  double best = 0;
  for (const auto& [value, count] : counts) {
    const Colour pixel{value};
    if (pixel == colour) m.template_colour_drawn = true;
    double turn = std::fabs(Hue(pixel) - Hue(colour));
    turn = std::min(turn, 2 * M_PI - turn);
    if (Saturation(pixel) < 0.3 || turn > 0.35) continue;
    const double contrast = ContrastRatio(pixel, m.background);
    if (contrast > best) {
      best = contrast;
      m.text = pixel;
    }
  }
  return m;
}

std::string Hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", c.red(), c.green(), c.blue());
  return text;
}

TEST(ContrastTest, ColouredTextsAreReadableOnTheThemesFace) {
  const char* forced = std::getenv("GTK_THEME");
  const std::string theme = forced ? forced : "";
  const bool light = theme.empty() || theme == "Adwaita";
  auto shell = gui_test::MakeProgramShell();
  ASSERT_TRUE(shell);
  for (const ColouredText& text : kTexts) {
    if (!shell->LiveWindow(text.window)) {
      ASSERT_TRUE(gui_test::OpenWindow(*shell, text.window));
    }
    wxImage image;
    Measured m;
    // The window may still be drawing its first frame: wait for the text to appear.
    gui_test::PumpUntil(
        [&] {
          image = gui_test::CaptureControl(*shell, text.window, text.control);
          m = Measure(image, text.colour);
          return m.text != Colour{} && m.text != m.background;
        },
        5s);
    const double contrast = ContrastRatio(m.text, m.background);
    std::cout << (theme.empty() ? "default" : theme) << " " << WindowIdName(text.window) << " "
              << text.control << ": " << Hex(m.text) << " on " << Hex(m.background) << " = "
              << std::round(contrast * 100) / 100 << " : 1 (template " << Hex(text.colour) << ", "
              << std::round(ContrastRatio(text.colour, m.background) * 100) / 100 << " : 1)\n";
    if (light) {
      EXPECT_TRUE(m.template_colour_drawn) << text.control << " lost the template's colour";
    } else {
      EXPECT_GE(contrast, kReadableContrast) << text.control << " in " << theme;
    }
  }
}

}  // namespace
}  // namespace varnelo
