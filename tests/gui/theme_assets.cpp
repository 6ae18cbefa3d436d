#include "tests/gui/theme_assets.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace varnelo::gui_test {
namespace {

constexpr const char* kAssetsFolder = "/org/gtk/libgtk/theme/Adwaita/assets/";
// Without the MIME database every picture fails; a few names tell enough.
constexpr std::size_t kNamedFailures = 8;

std::string Reason(const GError* error) { return error ? error->message : "no reason given"; }

}  // namespace

std::string ThemeAssetsProblem() {
  GError* error = nullptr;
  char** names =
      g_resources_enumerate_children(kAssetsFolder, G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
  if (!names) {
    std::string message =
        std::string("the toolkit has no theme pictures at ") + kAssetsFolder + ": " + Reason(error);
    g_clear_error(&error);
    return message;
  }
  std::vector<std::string> failures;
  std::size_t count = 0;
  for (char** name = names; *name; ++name) {
    const std::string path = std::string(kAssetsFolder) + *name;
    if (path.back() == '/') continue;
    ++count;
    GdkPixbuf* picture = gdk_pixbuf_new_from_resource(path.c_str(), &error);
    if (picture) {
      g_object_unref(picture);
    } else {
      failures.push_back(path + " (" + Reason(error) + ")");
      g_clear_error(&error);
    }
  }
  g_strfreev(names);
  if (count == 0) return std::string("the toolkit's theme folder ") + kAssetsFolder + " is empty";
  if (failures.empty()) return {};
  std::string message = "the toolkit's theme cannot load " + std::to_string(failures.size()) +
                        " of its " + std::to_string(count) +
                        " pictures, which radio buttons and check boxes are drawn with:";
  for (std::size_t i = 0; i < failures.size() && i < kNamedFailures; ++i) {
    message += "\n  " + failures[i];
  }
  if (failures.size() > kNamedFailures) {
    message += "\n  and " + std::to_string(failures.size() - kNamedFailures) + " more";
  }
  const char* data_dirs = std::getenv("XDG_DATA_DIRS");
  message += std::string(
                 "\nEither the SVG pixbuf loader (librsvg2-common) is missing, or the MIME "
                 "database (shared-mime-info) is missing or not in a folder of XDG_DATA_DIRS (") +
             (data_dirs ? data_dirs : "unset") + "); tools/setup.sh installs both.";
  return message;
}

bool ThemeAssetsReady() {
  if (GTEST_FLAG_GET(list_tests)) return true;
  const std::string problem = ThemeAssetsProblem();
  if (problem.empty()) return true;
  std::fprintf(stderr, "No test runs: %s\n", problem.c_str());
  return false;
}

}  // namespace varnelo::gui_test
