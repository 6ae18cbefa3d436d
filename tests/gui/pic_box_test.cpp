// Picture boxes on a real display: display modes, smooth scaling, no-picture data and
// picture bombs, animation, resizing, and what a frame repaints.

#include <gtest/gtest.h>
#include <wx/dcmemory.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "app/window_frame.h"
#include "controls/pic_box/pic_box.h"
#include "controls/shape_box/shape_box.h"
#include "imaging/picture.h"
#include "resources/built_in_resources.h"
#include "tests/gui/gui_support.h"
#include "tests/gui/test_windows.h"
#include "tests/imaging/fixtures.h"
#include "tests/imaging/picture_bombs.h"

namespace varnelo {
namespace {

using namespace std::chrono_literals;
using gui_test::Pump;
using gui_test::PumpUntil;
using imaging::fixture::Bytes;
using imaging::fixture::GifImage;
using imaging::fixture::GifWriter;
using imaging::fixture::PictureBomb;
using imaging::fixture::Rgb;

constexpr WindowId kId = WindowId::kMain;
const std::vector<Rgb> kTable = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 0}};

ControlTemplate Box(const char* name, int left, imaging::DisplayMode display_mode) {
  ControlTemplate t = MakeControlTemplate(PicBox::Descriptor(), name, left, 10, 110, 56);
  auto& settings = t.EditSettings<PicBoxSettings>();
  settings.border = BorderStyle::kSingleLine;
  settings.display_mode = display_mode;
  return t;
}

// A single-colour picture: a still GIF of `index`, or an animation alternating two, each
// frame `delay` hundredths (0 plays at 50 ms) and `frame_width` × `frame_height` from the
// corner (the whole logical screen when 0).
ByteSet Gif(int width, int height, std::vector<int> indices_per_frame, int delay = 0,
            int frame_width = 0, int frame_height = 0) {
  GifWriter writer(width, height, kTable);
  for (int index : indices_per_frame) {
    if (indices_per_frame.size() > 1) writer.Control(0, false, delay, 0);
    GifImage image;
    image.width = frame_width > 0 ? frame_width : width;
    image.height = frame_height > 0 ? frame_height : height;
    image.indices.assign(static_cast<std::size_t>(image.width) * image.height,
                         static_cast<std::uint8_t>(index));
    writer.Image(image);
  }
  return writer.Trailer().bytes();
}

// Colourful noise, so that every scaled pixel depends on the scaling's arithmetic.
std::vector<std::vector<std::uint32_t>> NoiseRows(int width, int height) {
  std::mt19937 random(static_cast<unsigned>(width * 7 + height));
  std::vector<std::vector<std::uint32_t>> rows(height, std::vector<std::uint32_t>(width));
  for (auto& row : rows) {
    for (std::uint32_t& pixel : row) pixel = random() & 0xFFFFFF;
  }
  return rows;
}

ByteSet NoisyBmp(int width, int height) {
  using namespace imaging::fixture;
  return Bmp(DibHeader(width, height, 24), {}, DibRows(NoiseRows(width, height), 24));
}

// A 24-bit icon whose mask lets the background through in a diagonal band and a block.
ByteSet NoisyIcon(int size) {
  using namespace imaging::fixture;
  std::vector<std::vector<std::uint32_t>> mask(size, std::vector<std::uint32_t>(size, 0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) mask[y][x] = (x + y) % 7 < 2 || (x < size / 3 && y < size / 4);
  }
  return IconFile({{0, 0, IconImage(size, size, 24, {}, NoiseRows(size, size), mask)}});
}

class PicBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using imaging::DisplayMode;
    // A shape over the bottom-left of "own": earlier in the template, so on top of it.
    ControlTemplate cover = MakeControlTemplate(ShapeBox::Descriptor(), "cover", 13, 55, 18, 8);
    cover.EditSettings<ShapeBoxSettings>().back_color = Colour::Rgb(255, 0, 255);
    const WindowTemplate t = gui_test::MakeWindow(
        kId, 400, 120,
        {cover, Box("own", 10, DisplayMode::kOwnSize), Box("stretch", 140, DisplayMode::kStretch),
         Box("centre", 270, DisplayMode::kCentreShrink)});
    shell = std::make_unique<Shell>(BuiltInResources(), gui_test::WindowsWithoutHandlers(),
                                    TemplateSet{{kId, t}});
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

  // What the box drew in its client area before the picture boxes rendered surfaces:
  // the decoded picture as a toolkit image (alpha only when some pixel is masked), scaled
  // by the toolkit's high-quality scaling and drawn over the background colour.
  wxImage ToolkitDrawing(const ByteSet& bytes, const wxColour& background, const wxRect& target,
                         const wxSize& client) {
    const auto picture = imaging::DecodePicture(bytes);
    const imaging::Bitmap& bitmap = picture->image;
    wxImage image(bitmap.width, bitmap.height, false);
    bool masked = false;
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) masked |= bitmap.rgba[i * 4 + 3] != 255;
    if (masked) image.InitAlpha();
    for (int i = 0; i < bitmap.width * bitmap.height; ++i) {
      for (int c = 0; c < 3; ++c) image.GetData()[i * 3 + c] = bitmap.rgba[i * 4 + c];
      if (masked) image.GetAlpha()[i] = bitmap.rgba[i * 4 + 3];
    }
    wxBitmap drawn(client.x, client.y);
    {
      wxMemoryDC dc(drawn);
      dc.SetBackground(wxBrush(background));
      dc.Clear();
      dc.DrawBitmap(wxBitmap(image.Scale(target.width, target.height, wxIMAGE_QUALITY_HIGH)),
                    target.GetPosition(), true);
    }
    return drawn.ConvertToImage();
  }

  // The largest difference of any colour channel between the box's client area on screen
  // and `expected`.
  int LargestDifference(const char* box, const wxImage& expected) {
    const wxImage shown = gui_test::CaptureControl(*shell, kId, box);
    int largest = 0;
    for (int y = 0; y < expected.GetHeight(); ++y) {
      for (int x = 0; x < expected.GetWidth(); ++x) {
        const unsigned char* a = shown.GetData() + ((y + 1) * shown.GetWidth() + x + 1) * 3;
        const unsigned char* b = expected.GetData() + (y * expected.GetWidth() + x) * 3;
        for (int c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[c] - b[c]));
      }
    }
    return largest;
  }

  std::unique_ptr<Shell> shell;
  const wxColour red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, white{255, 255, 255};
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

TEST_F(PicBoxTest, ScaledPicturesLookAsTheToolkitScaledThem) {
  // Shrinking both sides averages boxes; enlarging, or shrinking one side only, is
  // bicubic; masked icon pixels blend with the background. Every pixel must match.
  struct Case {
    const char* box;
    ByteSet bytes;
    wxRect target;  // the display rectangle in the 108 × 54 client area
  };
  const Case cases[] = {
      {"centre", NoisyBmp(150, 90), wxRect(9, 0, 90, 54)},
      {"stretch", NoisyBmp(30, 20), wxRect(0, 0, 108, 54)},
      {"stretch", NoisyBmp(150, 30), wxRect(0, 0, 108, 54)},
      {"stretch", NoisyIcon(32), wxRect(0, 0, 108, 54)},
      {"centre", NoisyIcon(64), wxRect(27, 0, 54, 54)},
  };
  for (const Case& c : cases) {
    Assign(c.box, ByteSet());
    const wxColour face = At(c.box, 1, 1);
    Assign(c.box, c.bytes);
    EXPECT_EQ(LargestDifference(c.box, ToolkitDrawing(c.bytes, face, c.target, {108, 54})), 0)
        << c.box << " " << c.target.width << "x" << c.target.height;
  }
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

TEST_F(PicBoxTest, PictureBombsShowOnlyTheBackgroundAndReadBack) {
  const wxColour face = At("centre", 5, 5);
  for (PictureBomb bomb : imaging::fixture::AllPictureBombs()) {
    if (imaging::fixture::ShowsAPicture(bomb)) continue;
    const Bytes bytes = imaging::fixture::MakePictureBomb(bomb);
    Assign("centre", Gif(20, 20, {0}));
    Assign("centre", ByteSet(bytes.begin(), bytes.end()));
    Pump(100ms);  // an animation would have started by now
    for (const auto& [x, y] : {std::pair{5, 5}, {54, 27}, {100, 50}}) {
      EXPECT_EQ(At("centre", x, y), face) << imaging::fixture::PictureBombName(bomb);
    }
    EXPECT_EQ(gui_test::ControlNamed<PicBox>(*shell, kId, "centre").image(), bytes);
  }
}

TEST_F(PicBoxTest, AnimationIsScaledLikeAStillPicture) {
  // Stretched over the whole client area, and shrunk into the middle of it.
  const wxImage without_picture = gui_test::CaptureControl(*shell, kId, "centre");
  Assign("stretch", Gif(10, 10, {0, 1}));
  Assign("centre", Gif(216, 54, {0, 1}));
  const wxColour face = At("centre", 50, 5);
  std::map<std::string, std::set<std::string>> seen;
  auto record = [&](const char* box, int x, int y) {
    const wxColour c = At(box, x, y);
    seen[std::string(box) + std::to_string(x)].insert(c == red    ? "red"
                                                      : c == blue ? "blue"
                                                                  : "other");
  };
  PumpUntil(
      [&] {
        record("stretch", 0, 0);
        record("stretch", 107, 53);
        record("centre", 0, 13);
        record("centre", 107, 39);
        for (const auto& [where, colours] : seen) {
          if (!colours.count("red") || !colours.count("blue")) return false;
        }
        return true;
      },
      5s);
  for (const auto& [where, colours] : seen) {
    EXPECT_TRUE(colours.count("red") && colours.count("blue")) << where;
  }
  EXPECT_EQ(At("centre", 50, 12), face);
  EXPECT_EQ(At("centre", 50, 40), face);
  // Around the frames the border and background stay as the box draws them without a
  // picture, also once the display has lost what the box showed (it was hidden):
  // the picture covers (0, 13) to (107, 39) of the client area, inside a border of one
  // pixel.
  wxWindow* box = gui_test::WindowOf(*shell, kId, "centre");
  ASSERT_NE(box, nullptr);
  box->Hide();
  Pump(100ms);
  box->Show();
  ASSERT_TRUE(PumpUntil([&] { return At("centre", 50, 20) == red; }, 5s));
  ASSERT_TRUE(PumpUntil([&] { return At("centre", 50, 20) == blue; }, 5s));
  for (int shot = 0; shot < 3; ++shot) {
    const wxImage playing = gui_test::CaptureControl(*shell, kId, "centre");
    ASSERT_EQ(playing.GetSize(), without_picture.GetSize());
    int differing = 0;
    for (int y = 0; y < playing.GetHeight(); ++y) {
      for (int x = 0; x < playing.GetWidth(); ++x) {
        if (wxRect(1, 14, 108, 27).Contains(x, y)) continue;
        if (playing.GetRed(x, y) != without_picture.GetRed(x, y) ||
            playing.GetGreen(x, y) != without_picture.GetGreen(x, y) ||
            playing.GetBlue(x, y) != without_picture.GetBlue(x, y))
          ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "shot " << shot;
    Pump(60ms);
  }
}

TEST_F(PicBoxTest, AnimationCanvasStartsWhite) {
  // 10 × 10 frames in the corner of a 20 × 20 logical screen: the rest stays white.
  Assign("own", Gif(20, 20, {0, 1}, 0, 10, 10));
  ASSERT_TRUE(PumpUntil([&] { return At("own", 5, 5) == red || At("own", 5, 5) == blue; }));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(At("own", 15, 15), white);
    EXPECT_EQ(At("own", 19, 5), white);
    Pump(20ms);
  }
  EXPECT_NE(At("own", 20, 5), white);  // the background beyond the logical screen
}

TEST_F(PicBoxTest, ResizedBoxShowsThePictureAtItsNewSize) {
  // A still picture, and an animation whose next frame is ten minutes away: both are
  // drawn again at the new size at once.
  Assign("stretch", Gif(10, 10, {2}));
  Assign("centre", Gif(10, 10, {0, 1}, 60000));
  ASSERT_TRUE(PumpUntil([&] { return At("centre", 50, 25) == red; }));
  for (const char* box : {"stretch", "centre"}) {
    Control& control = gui_test::ControlNamed(*shell, kId, box);
    control.SetWidth(130);
    control.SetHeight(70);
  }
  // Client areas of 128 × 68; the centred 10 × 10 picture sits at (59, 29).
  EXPECT_TRUE(PumpUntil([&] { return At("stretch", 127, 67) == green; }));
  EXPECT_EQ(At("stretch", 0, 0), green);
  EXPECT_TRUE(PumpUntil([&] { return At("centre", 59, 29) == red; }));
  EXPECT_EQ(At("centre", 68, 38), red);
  EXPECT_NE(At("centre", 58, 29), red);
  EXPECT_NE(At("centre", 50, 25), red);  // where it was before
}

TEST_F(PicBoxTest, AFrameRepaintsOnlyItsBox) {
  wxWindow* box = gui_test::WindowOf(*shell, kId, "centre");
  ASSERT_NE(box, nullptr);
  // What lies behind and beside the box is not repainted: its parent, and a neighbour.
  wxWindow* parent = box->GetParent();
  auto* neighbour = new wxWindow(parent, wxID_ANY, wxPoint(10, 80), wxSize(40, 20));
  int parent_paints = 0, neighbour_paints = 0, box_paints = 0;
  auto count = [](int& paints) {
    return [&paints](wxPaintEvent& event) {
      ++paints;
      event.Skip();
    };
  };
  parent->Bind(wxEVT_PAINT, count(parent_paints));
  neighbour->Bind(wxEVT_PAINT, count(neighbour_paints));
  box->Bind(wxEVT_PAINT, count(box_paints));
  Assign("centre", Gif(74, 22, {0, 1}));  // a frame every 50 ms
  Pump(100ms);
  parent_paints = neighbour_paints = box_paints = 0;
  ASSERT_TRUE(PumpUntil([&] { return box_paints >= 6; }));
  EXPECT_EQ(parent_paints, 0);
  EXPECT_EQ(neighbour_paints, 0);
  neighbour->Destroy();
}

TEST_F(PicBoxTest, AnimatedBoxStaysUnderTheControlsAboveIt) {
  const wxColour magenta(255, 0, 255);
  // The cover spans (2, 44) to (19, 51) of own's client area; inside its outline:
  ASSERT_TRUE(PumpUntil([&] { return At("own", 10, 48) == magenta; }));
  Assign("own", Gif(108, 54, {0, 1}));
  std::set<std::string> outside;
  for (int i = 0; i < 12; ++i) {
    const wxColour c = At("own", 40, 48);
    outside.insert(c == red ? "red" : c == blue ? "blue" : "other");
    EXPECT_EQ(At("own", 4, 46), magenta);
    EXPECT_EQ(At("own", 17, 49), magenta);
    Pump(25ms);
  }
  EXPECT_TRUE(outside.count("red") && outside.count("blue"));
}

TEST_F(PicBoxTest, AnimationPlaysAndStopsAtTheNextAssignment) {
  Assign("own", Gif(20, 20, {0, 1}));  // red, blue, every 50 ms
  bool saw_red = false, saw_blue = false;
  PumpUntil(
      [&] {
        const wxColour c = At("own", 5, 5);
        saw_red = saw_red || c == red;
        saw_blue = saw_blue || c == blue;
        return saw_red && saw_blue;
      },
      3s);
  EXPECT_TRUE(saw_red && saw_blue);
  Assign("own", Gif(20, 20, {2}));
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(At("own", 5, 5), green);  // no frame of the old picture comes back
    Pump(20ms);
  }
}

}  // namespace
}  // namespace varnelo
