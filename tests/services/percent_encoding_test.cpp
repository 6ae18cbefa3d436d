#include "services/percent_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace varnelo {
namespace {

struct EncodingCase {
  std::string input;
  std::string expected;
};
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.input); }

class AccountNumberEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(AccountNumberEncodingTest, OnlyDigitsAndHyphensPassUnchanged) {
  EXPECT_EQ(EncodeAccountNumberForAddress(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, AccountNumberEncodingTest,
    ::testing::Values(EncodingCase{"", ""}, EncodingCase{"1234567890", "1234567890"},
                      EncodingCase{"-12-3-", "-12-3-"}, EncodingCase{"azAZ09", "%61%7A%41%5A09"},
                      // Would move the address to another host, path or query.
                      EncodingCase{"1.2/?3", "1%2E2%2F%3F3"},
                      EncodingCase{"1@2.3:80", "1%402%2E3%3A80"},
                      EncodingCase{"1&2=3#4", "1%262%3D3%234"}, EncodingCase{"%41", "%2541"},
                      EncodingCase{"+1", "%2B1"}, EncodingCase{"\\.._~", "%5C%2E%2E%5F%7E"},
                      // Blanks and line breaks, as pasted.
                      EncodingCase{" 123\t\r\n", "%20123%09%0D%0A"},
                      EncodingCase{std::string("1\0002", 3), "1%002"},
                      // GBK: full-width digits "１２" and "你", and a lone lead byte.
                      EncodingCase{"\xA3\xB1\xA3\xB2", "%A3%B1%A3%B2"},
                      EncodingCase{"\xC4\xE3\xFF", "%C4%E3%FF"}, EncodingCase{"\x7F", "%7F"}));

TEST(PercentEncodeTest, EncodesExactlyTheBytesOfTheClass) {
  const std::string all_kinds = "a b%41\t\x7F\xC4\xE3~";
  EXPECT_EQ(PercentEncode(all_kinds, &IsNonAsciiOrBlank), "a%20b%41\t\x7F%C4%E3~");
  EXPECT_EQ(PercentEncode(all_kinds, &IsNonAsciiOrControl), "a b%41%09%7F%C4%E3~");
  EXPECT_EQ(PercentEncode("", &IsNonAsciiOrControl), "");
}

TEST(PercentEncodeTest, ClassesSplitAllBytesAsDocumented) {
  for (int value = 0; value < 256; ++value) {
    const auto byte = static_cast<unsigned char>(value);
    SCOPED_TRACE(value);
    EXPECT_EQ(IsNonAsciiOrBlank(byte), value >= 0x80 || value == ' ');
    EXPECT_EQ(IsNonAsciiOrControl(byte), value >= 0x80 || value < 0x20 || value == 0x7F);
    const bool kept = (value >= '0' && value <= '9') || value == '-';
    EXPECT_EQ(EncodeAccountNumberForAddress(std::string(1, static_cast<char>(byte))).size(),
              kept ? 1u : 3u);
  }
}

}  // namespace
}  // namespace varnelo
