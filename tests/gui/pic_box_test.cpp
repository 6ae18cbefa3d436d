// Picture boxes on a real display: display modes, no-picture data, animation.

#include <gtest/gtest.h>

#include "app/window_frame.h"
#include "controls/pic_box/pic_box.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/imaging/fixtures.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using imaging::fixture::GifImage;
using imaging::fixture::GifWriter;
using imaging::fixture::Rgb;
using gui_test::Pump;
using gui_test::PumpUntil;

constexpr WindowId kId = WindowId::kMain;
const std::vector<Rgb> kTable = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 0}};

ControlTemplate Box(const char* name, int left, imaging::DisplayMode display_mode) {
  ControlTemplate t = MakeControlTemplate(PicBox::Descriptor(), name, left, 10, 110, 56);
  auto& settings = t.EditSettings<PicBoxSettings>();
  settings.border = BorderStyle::kSingleLine;
  settings.display_mode = display_mode;
  return t;
}

// A single-colour picture: a still GIF of `index`, or an animation alternating two.
ByteSet Gif(int width, int height, std::vector<int> indices_per_frame) {
  GifWriter writer(width, height, kTable);
  for (int index : indices_per_frame) {
    if (indices_per_frame.size() > 1) writer.Control(0, false, 0, 0);
    GifImage image;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<std::size_t>(width) * height, static_cast<std::uint8_t>(index));
    writer.Image(image);
  }
  return writer.Trailer().bytes();
}

class PicBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using imaging::DisplayMode;
    const WindowTemplate t = gui_test::MakeWindow(kId, 400, 120,
                                                  {Box("own", 10, DisplayMode::kOwnSize),
                                                   Box("stretch", 140, DisplayMode::kStretch),
                                                   Box("centre", 270, DisplayMode::kCentreShrink)});
    shell = std::make_unique<Shell>(BuiltInResources(), TemplateSet{{kId, t}});
    ASSERT_TRUE(gui_test::OpenWindow(*shell, kId));
    Pump(100ms);
  }
  void TearDown() override { shell.reset(); }

  // The colour at (x, y) of the box's client area (inside its one-pixel border).
  wxColour At(const char* box, int x, int y) {
    const wxImage image = gui_test::CaptureControl(*shell, kId, box);
    return wxColour(image.GetRed(x + 1, y + 1), image.GetGreen(x + 1, y + 1),
                    image.GetBlue(x + 1, y + 1));
  }
  void Assign(const char* box, const ByteSet& bytes) {
    gui_test::ControlNamed<PicBox>(*shell, kId, box).SetImage(bytes);
    Pump(30ms);
  }

  std::unique_ptr<Shell> shell;
  const wxColour red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};
};

TEST_F(PicBoxTest, DisplayModesPlaceThePicture) {
  const wxColour face = At("centre", 1, 1);
  // 74 × 22 in a 108 × 54 client area, centred unscaled at (17, 16).
  Assign("centre", Gif(74, 22, {0}));
  EXPECT_EQ(At("centre", 17, 16), red);
  EXPECT_EQ(At("centre", 17 + 73, 16 + 21), red);
  EXPECT_EQ(At("centre", 16, 16), face);
  EXPECT_EQ(At("centre", 17, 15), face);
  EXPECT_EQ(At("centre", 17 + 74, 16), face);
  // 216 × 54 shrinks to 108 × 27 at (0, 13).
  const ByteSet wide = Gif(216, 54, {1});
  Assign("centre", wide);
  EXPECT_EQ(At("centre", 0, 13), blue);
  EXPECT_EQ(At("centre", 107, 39), blue);
  EXPECT_EQ(At("centre", 50, 12), face);
  EXPECT_EQ(At("centre", 50, 40), face);
  // Own size: from the corner, clipped to the client area.
  Assign("own", wide);
  EXPECT_EQ(At("own", 0, 0), blue);
  EXPECT_EQ(At("own", 107, 53), blue);
  // Stretched: the whole client area.
  Assign("stretch", Gif(10, 10, {2}));
  EXPECT_EQ(At("stretch", 0, 0), green);
  EXPECT_EQ(At("stretch", 107, 53), green);
}

TEST_F(PicBoxTest, DataThatIsNoPictureLeavesTheBackgroundAndReadsBack) {
  const wxColour face = At("own", 5, 5);
  Assign("own", Gif(20, 20, {0}));
  ASSERT_EQ(At("own", 5, 5), red);
  const std::string page = "<html>404 Not Found</html>";
  const ByteSet html(page.begin(), page.end());
  for (const ByteSet& bytes : {html, ByteSet{'G', 'I', 'F', '8', '9'}, ByteSet()}) {
    Assign("own", Gif(20, 20, {0}));
    Assign("own", bytes);
    EXPECT_EQ(At("own", 5, 5), face);
    EXPECT_EQ(gui_test::ControlNamed<PicBox>(*shell, kId, "own").image(), bytes);
  }
}

TEST_F(PicBoxTest, AnimationPlaysAndStopsAtTheNextAssignment) {
  Assign("own", Gif(20, 20, {0, 1}));  // red, blue, every 50 ms
  bool saw_red = false, saw_blue = false;
  PumpUntil([&] {
    const wxColour c = At("own", 5, 5);
    saw_red = saw_red || c == red;
    saw_blue = saw_blue || c == blue;
    return saw_red && saw_blue;
  }, 3s);
  EXPECT_TRUE(saw_red && saw_blue);
  Assign("own", Gif(20, 20, {2}));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(At("own", 5, 5), green);  // no frame of the old picture comes back
    Pump(20ms);
  }
}

}  // namespace
}  // namespace varnelo
