// Structure of the built-in images: the online presence reference GIF, byte by byte,
// and the headers of the default avatar JPEG and the application icon.
//
// VARNELO_RESOURCE_DIR is the directory that holds the image files
// (online_reference.gif, default_avatar.jpg, app_icon.ico).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef VARNELO_RESOURCE_DIR
#error "VARNELO_RESOURCE_DIR must name the directory of the built-in images"
#endif

namespace {

std::vector<std::uint8_t> ReadResource(const std::string& name) {
  std::ifstream in(std::string(VARNELO_RESOURCE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return Le16(b, at) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}

unsigned Be16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (b.at(at) << 8) | b.at(at + 1);
}

TEST(ReferenceImageTest, OnlineReferenceGifHasTheExactLayout) {
  const auto gif = ReadResource("online_reference.gif");
  ASSERT_EQ(gif.size(), 1243u);

  // Header and logical screen descriptor.
  EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), "GIF89a");
  EXPECT_EQ(Le16(gif, 6), 74u);
  EXPECT_EQ(Le16(gif, 8), 22u);
  EXPECT_EQ(gif[10], 0xE6);  // global table, 7-bit colour resolution, not sorted, 128 entries
  EXPECT_EQ(gif[11], 127);   // background colour index
  EXPECT_EQ(gif[12], 0);     // pixel ratio byte: none given
  std::size_t at = 13 + 128 * 3;

  // Graphic control extension.
  EXPECT_EQ(gif[at], 0x21);
  EXPECT_EQ(gif[at + 1], 0xF9);
  EXPECT_EQ(gif[at + 2], 4);
  EXPECT_EQ(gif[at + 3], 0x01);  // disposal 0, no user input, transparent colour set
  EXPECT_EQ(Le16(gif, at + 4), 0u);
  EXPECT_EQ(gif[at + 6], 127);  // transparent colour index
  EXPECT_EQ(gif[at + 7], 0);
  at += 8;

  // Image descriptor: whole screen, no local table, not interlaced.
  EXPECT_EQ(gif[at], 0x2C);
  EXPECT_EQ(Le16(gif, at + 1), 0u);
  EXPECT_EQ(Le16(gif, at + 3), 0u);
  EXPECT_EQ(Le16(gif, at + 5), 74u);
  EXPECT_EQ(Le16(gif, at + 7), 22u);
  EXPECT_EQ(gif[at + 9], 0x00);
  at += 10;

  EXPECT_EQ(gif[at], 7);  // LZW minimum code size
  at += 1;

  // LZW data: sub-blocks of 255, 255, 255 and 56 bytes, then the block terminator.
  std::vector<std::size_t> blocks;
  std::size_t data_bytes = 0;
  while (at < gif.size() && gif[at] != 0) {
    blocks.push_back(gif[at]);
    data_bytes += gif[at];
    at += 1 + gif[at];
  }
  EXPECT_EQ(blocks, (std::vector<std::size_t>{255, 255, 255, 56}));
  EXPECT_EQ(data_bytes, 821u);
  ASSERT_EQ(at, 1241u);
  EXPECT_EQ(gif[at], 0);

  // Trailer as the 1243rd and last byte.
  EXPECT_EQ(gif[1242], 0x3B);
}

TEST(ReferenceImageTest, DefaultAvatarIsA40By40BaselineJfifJpeg) {
  const auto jpg = ReadResource("default_avatar.jpg");
  ASSERT_GT(jpg.size(), 4u);
  ASSERT_EQ(Be16(jpg, 0), 0xFFD8u);

  bool saw_jfif = false;
  bool saw_baseline = false;
  std::size_t at = 2;
  while (at + 4 <= jpg.size() && jpg[at] == 0xFF && jpg[at + 1] != 0xDA) {
    const std::uint8_t marker = jpg[at + 1];
    const std::size_t length = Be16(jpg, at + 2);
    const std::size_t body = at + 4;
    if (marker == 0xE0) {
      EXPECT_EQ(std::string(jpg.begin() + body, jpg.begin() + body + 5), std::string("JFIF\0", 5));
      EXPECT_EQ(jpg[body + 5], 1);  // version 1.01
      EXPECT_EQ(jpg[body + 6], 1);
      EXPECT_EQ(jpg[body + 7], 1);  // dots per inch
      EXPECT_EQ(Be16(jpg, body + 8), 96u);
      EXPECT_EQ(Be16(jpg, body + 10), 96u);
      saw_jfif = true;
    }
    EXPECT_NE(marker, 0xC2) << "progressive frame";
    if (marker == 0xC0) {
      EXPECT_EQ(jpg[body], 8);  // sample precision
      EXPECT_EQ(Be16(jpg, body + 1), 40u);
      EXPECT_EQ(Be16(jpg, body + 3), 40u);
      EXPECT_EQ(jpg[body + 5], 3);
      saw_baseline = true;
    }
    at += 2 + length;
  }
  EXPECT_TRUE(saw_jfif);
  EXPECT_TRUE(saw_baseline);
  ASSERT_LT(at + 1, jpg.size());
  EXPECT_EQ(Be16(jpg, at), 0xFFDAu);  // scan follows the headers
  EXPECT_EQ(Be16(jpg, jpg.size() - 2), 0xFFD9u);
}

TEST(ReferenceImageTest, AppIconHoldsEightSizesAt32BitsPerPixel) {
  const auto ico = ReadResource("app_icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(Le16(ico, 0), 0u);
  EXPECT_EQ(Le16(ico, 2), 1u);  // icon
  ASSERT_EQ(Le16(ico, 4), 8u);

  const unsigned sizes[] = {16, 24, 32, 48, 64, 72, 96, 128};
  for (std::size_t i = 0; i < 8; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const unsigned n = sizes[i];
    SCOPED_TRACE("image " + std::to_string(n));
    EXPECT_EQ(ico.at(entry), n);
    EXPECT_EQ(ico.at(entry + 1), n);
    EXPECT_EQ(Le16(ico, entry + 4), 1u);   // planes
    EXPECT_EQ(Le16(ico, entry + 6), 32u);  // bits per pixel
    const std::uint32_t bytes = Le32(ico, entry + 8);
    const std::uint32_t offset = Le32(ico, entry + 12);
    const std::uint32_t mask_stride = (n + 31) / 32 * 4;
    EXPECT_EQ(bytes, 40 + n * n * 4 + mask_stride * n);
    ASSERT_LE(std::size_t{offset} + bytes, ico.size());

    // BITMAPINFOHEADER: doubled height (colour rows, then the AND mask), BI_RGB.
    EXPECT_EQ(Le32(ico, offset), 40u);
    EXPECT_EQ(Le32(ico, offset + 4), n);
    EXPECT_EQ(Le32(ico, offset + 8), 2 * n);
    EXPECT_EQ(Le16(ico, offset + 12), 1u);
    EXPECT_EQ(Le16(ico, offset + 14), 32u);
    EXPECT_EQ(Le32(ico, offset + 16), 0u);
  }
}

}  // namespace
