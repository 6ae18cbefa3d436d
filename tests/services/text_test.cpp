#include "services/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

// Counts the heap blocks that the code under test obtains.
namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  ++allocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace varnelo {
namespace {

// Longer than any string kept inside the string object itself.
const std::string kLong(100, 'x');

TEST(TextTest, ToTextCopiesEveryByte) {
  const std::string gbk_with_nul("\xD4\xDA\0\xCF\xDF", 5);
  const Text copy = ToText(gbk_with_nul);
  EXPECT_EQ(copy, gbk_with_nul);
  EXPECT_NE(static_cast<const void*>(copy.data()), static_cast<const void*>(gbk_with_nul.data()));
  EXPECT_EQ(ToText(""), "");
}

TEST(TextTest, ConcatTextsJoinsInOrderWithOneBlock) {
  const std::size_t before = allocations;
  const Text joined = ConcatTexts({kLong, "", "&Site=", kLong, "yes"});
  EXPECT_EQ(allocations - before, 1u);
  EXPECT_EQ(joined, kLong + "&Site=" + kLong + "yes");
}

TEST(TextTest, ConcatTextsOfEmptyPartsIsEmpty) {
  EXPECT_EQ(ConcatTexts({"", "", ""}), "");
  EXPECT_EQ(ConcatTexts({"tencent://message/?uin=", "", "&Menu=yes"}),
            "tencent://message/?uin=&Menu=yes");
}

}  // namespace
}  // namespace varnelo
