// What a control's template name says of it, and text colours that stay readable.

#include <gtest/gtest.h>

#include "controls/colour_contrast.h"
#include "tests/model/test_templates.h"

namespace varnelo {
namespace {

using testing::Named;
using testing::ProgramTemplates;
using testing::RecordingSink;

TEST(NameWord, IsTheTemplateNameWithoutItsKindsName) {
  struct Case {
    WindowId window;
    const char* control;
    const char* word;
  };
  const Case cases[] = {
      {WindowId::kMain, "编辑框4", ""},  // a kind name and a number say nothing
      {WindowId::kMain, "超文本浏览框2", ""},
      {WindowId::kMain, "QQ秀大地址", "QQ秀大地址"},  // a word of its own
      {WindowId::kMain, "QQ宠物查询", "QQ宠物查询"},
      {WindowId::kMain, "QQ刷屏器1", "QQ刷屏器1"},  // a number after a word is part of it
      {WindowId::kFlood, "编辑框正文", "正文"},     // the kind's name in front is dropped
      {WindowId::kFlood, "统计数据", "统计数据"},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    WindowModel model(ProgramTemplates().at(c.window), &sink);
    EXPECT_EQ(Named<Control>(model, c.control).NameWord(), c.word) << c.control;
  }
}

TEST(ColourContrast, MeasuresAsTheGuidelinesDo) {
  const Colour white = Colour::Rgb(255, 255, 255), black = Colour::Rgb(0, 0, 0);
  EXPECT_NEAR(ContrastRatio(white, black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(black, white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Colour::Rgb(0, 0, 255), Colour::Rgb(0x33, 0x33, 0x33)), 1.48, 0.01);
  EXPECT_NEAR(ContrastRatio(Colour::Rgb(0x76, 0x76, 0x76), white), 4.54, 0.01);
}

TEST(ColourContrast, FaintTextTakesTheNearestReadableShadeOfItsHue) {
  struct Case {
    Colour text, back;
  };
  const Colour dark_face = Colour::Rgb(0x35, 0x35, 0x35), light_face = Colour::Rgb(255, 255, 255);
  const Case cases[] = {
      {Colour::Rgb(0, 0, 255), dark_face},               // blue captions on a dark theme
      {Colour::Rgb(255, 0, 0), light_face},              // red on white
      {Colour::Rgb(0, 0, 0), dark_face},                 // black on a dark face turns grey
      {Colour::Rgb(0, 128, 0), Colour::Rgb(0, 100, 0)},  // no shade reaches: white
  };
  for (const Case& c : cases) {
    const Colour readable = ReadableOn(c.text, c.back);
    const double contrast = ContrastRatio(readable, c.back);
    EXPECT_GE(contrast, kReadableContrast);
    // No further from the template's colour than it must be, unless no shade reaches.
    if (readable != Colour::Rgb(255, 255, 255) && readable != Colour::Rgb(0, 0, 0)) {
      EXPECT_LT(contrast, kReadableContrast + 0.15);
    }
  }
  // The hue stays: blue stays blue (its blue channel leads), red stays red.
  const Colour blue = ReadableOn(Colour::Rgb(0, 0, 255), dark_face);
  EXPECT_GT(blue.blue(), blue.red());
  EXPECT_EQ(blue.red(), blue.green());
  const Colour red = ReadableOn(Colour::Rgb(255, 0, 0), light_face);
  EXPECT_GT(red.red(), red.green());
  EXPECT_EQ(red.green(), red.blue());
  // Readable text keeps its colour exactly.
  EXPECT_EQ(ReadableOn(Colour::Rgb(0, 0, 255), light_face), Colour::Rgb(0, 0, 255));
}

}  // namespace
}  // namespace varnelo
