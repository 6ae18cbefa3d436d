#include "services/gbk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnelo {
namespace {

// Each platform's converter (iconv, code page 936) under the same rules: these cases
// hold on both.
TEST(GbkTest, DecodesGbkCharacterByCharacter) {
  struct Case {
    std::string gbk;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"plain ASCII ~\x7f", "plain ASCII ~\x7f"},
      {std::string("\x3C\x20\xD4\xDA\xCF\xDF\x20\x3E", 8), "< 在线 >"},
      {"\xB9\xA7\xCF\xB2\xD3\xC3\xBB\xA7", "恭喜用户"},
      {"\x81\x40", "丂"},                            // the first code of GBK beyond GB2312
      {"\x80", "€"},                                 // the one single-byte code above ASCII
      {"\xA1\x40", "\xEF\xBF\xBD@"},                 // a user-defined code: no character
      {"a\x81", "a\xEF\xBF\xBD"},                    // cut after the lead byte
      {"\xFFz", "\xEF\xBF\xBDz"},                    // no lead byte
      {"\x81\x7Fz", "\xEF\xBF\xBD\x7Fz"},            // no trail byte: the lead alone is bad
      {"\xD4\xDA\xFF\xCF\xDF", "在\xEF\xBF\xBD线"},  // the rest after a bad byte is kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(GbkTest, EncodesWhatHasACodeAndMarksTheRest) {
  struct Case {
    std::string utf8;
    std::string gbk;                   // Utf8ToGbk
    std::optional<std::string> exact;  // Utf8ToGbkExact
  };
  const Case cases[] = {
      {"", "", ""},
      {"abc", "abc", "abc"},
      {"在线", "\xD4\xDA\xCF\xDF", "\xD4\xDA\xCF\xDF"},
      {"€", "\x80", "\x80"},
      {"\xEE\x80\x80", "?", std::nullopt},    // U+E000, private use: no code
      {"x\U0001F600y", "x?y", std::nullopt},  // an emoji has no code
      {"\xC2\xA0", "?", std::nullopt},        // nor has a non-breaking space
      {"a\xC0\xAFz", "a?z", std::nullopt},    // an overlong form is no character
      {"a\xED\xA0\x80", "a?", std::nullopt},  // nor is a surrogate
      {"\xE5\x9C", "?", std::nullopt},        // cut short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(Utf8ToGbkExact(c.utf8), c.exact) << c.utf8;
  }
}

}  // namespace
}  // namespace varnelo
