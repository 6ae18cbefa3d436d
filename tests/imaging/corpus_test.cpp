// Every file of the shared picture test set against its expected outcome in MANIFEST.tsv,
// with pixel comparisons against the reference decodes in reference/<path>.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/gif_animation.h"
#include "imaging/picture.h"
#include "tests/imaging/png_reader.h"

#ifndef VARNELO_PICTURE_TESTDATA
#error "VARNELO_PICTURE_TESTDATA must name the shared picture test image folder"
#endif

namespace varnelo::imaging {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = VARNELO_PICTURE_TESTDATA;

struct ManifestRow {
  std::string path;      // empty: the shared folder is missing
  std::string expected;  // decodes, rejected or no-crash
  std::string size;      // "WxH" (possibly followed by a remark) or empty
  int frames = 0;
  std::string reference;
};

// Names the file in test output instead of dumping the row's bytes.
void PrintTo(const ManifestRow& row, std::ostream* out) { *out << row.path; }

std::vector<ManifestRow> LoadManifest() {
  std::ifstream in(kRoot / "MANIFEST.tsv");
  if (!in) return {ManifestRow{}};
  std::vector<ManifestRow> rows;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    if (fields.size() < 8) continue;
    ManifestRow row;
    row.path = fields[0];
    row.expected = fields[4];
    row.size = fields[5];
    row.frames = std::atoi(fields[6].c_str());
    row.reference = fields[7];
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Differing pixels between a decode and its reference; colour channels only when the
// reference has no alpha.
struct Comparison {
  long differing = 0;
  int worst = 0;
  std::string first;
};

Comparison Compare(const Bitmap& ours, const fixture::PngImage& reference) {
  Comparison result;
  const Bitmap& theirs = reference.bitmap;
  const int channels = reference.has_alpha ? 4 : 3;
  for (int y = 0; y < ours.height; ++y) {
    for (int x = 0; x < ours.width; ++x) {
      const std::uint8_t* a = ours.pixel(x, y);
      const std::uint8_t* b = theirs.pixel(x, y);
      int diff = 0;
      for (int c = 0; c < channels; ++c) diff = std::max(diff, std::abs(a[c] - b[c]));
      if (diff == 0) continue;
      if (result.differing++ == 0) {
        std::ostringstream where;
        where << "(" << x << "," << y << ") ours " << int{a[0]} << "," << int{a[1]} << ","
              << int{a[2]} << "," << int{a[3]} << " reference " << int{b[0]} << "," << int{b[1]}
              << "," << int{b[2]} << "," << int{b[3]};
        result.first = where.str();
      }
      result.worst = std::max(result.worst, diff);
    }
  }
  return result;
}

// Intended differences from a reference: path → largest channel difference accepted.
// None so far: every decoded file matches its reference exactly.
const std::map<std::string, int> kTolerances = {};

class CorpusTest : public ::testing::TestWithParam<ManifestRow> {};

TEST_P(CorpusTest, MatchesManifest) {
  const ManifestRow& row = GetParam();
  if (row.path.empty()) {
    GTEST_SKIP() << "shared test images not found at " << kRoot
                 << " (set VARNELO_PICTURE_TESTDATA)";
  }
  const std::vector<std::uint8_t> data = ReadFile(kRoot / row.path);
  ASSERT_FALSE(data.empty()) << "cannot read " << row.path;
  const std::optional<Picture> picture = DecodePicture(data);

  // Animations are stepped through well past one loop whatever the expectation, so that
  // hostile files run every path of the player too.
  std::optional<Decoded<GifAnimation>> animation;
  if (SniffPicture(data) == PictureFormat::Gif) {
    animation.emplace(GifAnimation::Create(data));
    if (*animation) {
      GifAnimation& player = **animation;
      const int cycles = std::clamp(row.frames * 2 + 3, 5, 800);
      for (int i = 0; i < cycles; ++i) player.Advance();
    }
  }

  if (row.expected == "rejected") {
    EXPECT_FALSE(picture) << row.path << " should be no picture";
    return;
  }
  if (row.expected != "decodes") return;  // no-crash: either outcome, as long as it returns

  ASSERT_TRUE(picture) << row.path << " should decode";
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(row.size.c_str(), "%dx%d", &width, &height), 2) << row.size;
  EXPECT_EQ(picture->width, width);
  EXPECT_EQ(picture->height, height);
  if (row.reference == "-") return;

  std::string error;
  const auto reference =
      fixture::ReadPng((kRoot / "reference" / row.path).string() + ".png", &error);
  ASSERT_TRUE(reference) << error;
  // The reference of an animation is the canvas after the first playback cycle.
  const bool animated = row.reference.find("AnimationWorker cycle") != std::string::npos;
  EXPECT_EQ(picture->animated, animated);
  Bitmap first_cycle;
  if (animated) {
    auto player = GifAnimation::Create(data);
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->Advance().drew_frame);
    first_cycle = player->canvas();
  }
  const Bitmap& ours = animated ? first_cycle : picture->image;
  ASSERT_EQ(ours.width, reference->bitmap.width);
  ASSERT_EQ(ours.height, reference->bitmap.height);
  const Comparison result = Compare(ours, *reference);
  const auto tolerance = kTolerances.find(row.path);
  const int accepted = tolerance == kTolerances.end() ? 0 : tolerance->second;
  EXPECT_LE(result.worst, accepted) << result.differing << " pixels differ, first " << result.first;
}

std::string TestName(const ::testing::TestParamInfo<ManifestRow>& info) {
  if (info.param.path.empty()) return "SharedDataMissing";
  std::string name = info.param.path;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
      '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Manifest, CorpusTest, ::testing::ValuesIn(LoadManifest()), TestName);

}  // namespace
}  // namespace varnelo::imaging
