// The theme pictures that every GUI test program checks before its tests
// (theme_assets.h), and one of them as GTK draws it. theme_assets_check_test.sh runs
// this program where the SVG loader or the MIME database is missing.

#include "tests/gui/theme_assets.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace varnelo::gui_test {
namespace {

struct Pixel {
  int red, green, blue, alpha;
};

// A radio button as GTK draws it in a window, with the application's stylesheet: the
// indicator's middle and a point of its disc between bullet and rim.
struct DrawnRadio {
  Pixel middle{}, disc{};
};

Pixel At(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {static_cast<int>(argb >> 16 & 0xff), static_cast<int>(argb >> 8 & 0xff),
          static_cast<int>(argb & 0xff), static_cast<int>(argb >> 24)};
}

DrawnRadio Draw(GtkWidget* radio) {
  const int width = gtk_widget_get_allocated_width(radio);
  const int height = gtk_widget_get_allocated_height(radio);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(radio, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // Without a label the button is its indicator, a disc centred in the allocation.
  const int side = width < height ? width : height;
  const int x = width / 2, y = height / 2;
  const DrawnRadio drawn{At(surface, x, y), At(surface, x - side / 2 + side / 5, y)};
  cairo_surface_destroy(surface);
  return drawn;
}

// Two radio buttons of one group, the first checked; a lone one could not be unchecked.
std::pair<DrawnRadio, DrawnRadio> DrawCheckedAndUnchecked() {
  GtkWidget* window = gtk_offscreen_window_new();
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkWidget* checked = gtk_radio_button_new(nullptr);
  GtkWidget* unchecked = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(checked));
  gtk_container_add(GTK_CONTAINER(box), checked);
  gtk_container_add(GTK_CONTAINER(box), unchecked);
  gtk_container_add(GTK_CONTAINER(window), box);
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(checked), TRUE);
  gtk_widget_show_all(window);
  while (gtk_events_pending()) gtk_main_iteration();
  std::pair<DrawnRadio, DrawnRadio> drawn{Draw(checked), Draw(unchecked)};
  gtk_widget_destroy(window);
  return drawn;
}

int Difference(const Pixel& a, const Pixel& b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue) +
         std::abs(a.alpha - b.alpha);
}

TEST(ThemeAssets, EveryPictureOfTheThemeLoads) { EXPECT_EQ(ThemeAssetsProblem(), ""); }

// The bullet comes from the theme's pictures: a checked button shows it over its disc,
// an unchecked one shows the disc alone.
TEST(ThemeAssets, ACheckedRadioButtonShowsTheThemesBullet) {
  const auto [checked, unchecked] = DrawCheckedAndUnchecked();
  ASSERT_EQ(checked.disc.alpha, 255) << "no disc drawn";
  EXPECT_GT(Difference(checked.middle, checked.disc), 200) << "no bullet on the checked button";
  EXPECT_LT(Difference(unchecked.middle, unchecked.disc), 60) << "a bullet on the unchecked one";
}

}  // namespace
}  // namespace varnelo::gui_test
