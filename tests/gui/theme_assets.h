#pragma once
// The toolkit's theme draws radio bullets, check marks and similar details from SVG and
// PNG pictures compiled into GTK. A bare system may lack the SVG pixbuf loader
// (librsvg2-common) or the MIME database (shared-mime-info) that picks the loader; GTK
// then warns and falls back to bitmaps where it has them, and the GUI tests would not
// run on the drawing users get. The GUI test programs check this before their tests.

#include <string>

namespace varnelo::gui_test {

// Empty when every picture of the theme the tests draw with (GTK's built-in Adwaita)
// loads; otherwise a message that names the pictures that do not, and why.
std::string ThemeAssetsProblem();

// False, after printing that message, while the pictures cannot be loaded: the program
// then runs none of its tests and fails. Listing the tests needs no pictures and passes.
// (A failed global set-up would mark the tests skipped, which ctest does not count as a
// failure.)
bool ThemeAssetsReady();

}  // namespace varnelo::gui_test
