#include "services/url_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnelo {
namespace {

// The examples of RFC 3986, section 5.4, normal and abnormal.
TEST(UrlReferenceTest, ResolvesTheExamplesOfTheStandard) {
  const std::string base = "http://a/b/c/d;p?q";
  const std::pair<const char*, const char*> cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},
  };
  for (const auto& [reference, resolved] : cases) {
    EXPECT_EQ(ResolveUrlReference(base, reference), std::optional<std::string>(resolved))
        << reference;
  }
}

TEST(UrlReferenceTest, KeepsBlanksAndRefusesControlCharactersAndRelativeBases) {
  EXPECT_EQ(ResolveUrlReference("http://h/a/b", "c d?e f"), "http://h/a/c d?e f");
  EXPECT_EQ(ResolveUrlReference("HTTP://h/", "x"), "http://h/x");
  EXPECT_EQ(ResolveUrlReference("http://h", "x"), "http://h/x");  // an empty path is "/"
  EXPECT_FALSE(ResolveUrlReference("http://h/", "a\r\nSet-Cookie: x"));
  EXPECT_FALSE(ResolveUrlReference("http://h/", std::string("a\0b", 3)));
  EXPECT_FALSE(ResolveUrlReference("/relative/base", "x"));
}

TEST(UrlReferenceTest, TakesOnlyAuthoritiesThatTheStandardAllows) {
  const std::string base = "http://h/a";
  for (const char* taken : {"//g", "//u:p@g:8080/x", "//g:", "//[::1]:80/", "//[fe80::1%25eth0]/",
                            "//a%41b.example/"}) {
    EXPECT_TRUE(ResolveUrlReference(base, taken).has_value()) << taken;
  }
  for (const char* refused : {"//a b/", "//g:8o/", "//g::1/", "//x%zz/", "//x%4/", "//[::1/",
                              "//[::1]x/", "//u p@g/", "http://g h/"}) {
    EXPECT_FALSE(ResolveUrlReference(base, refused).has_value()) << refused;
  }
}

}  // namespace
}  // namespace varnelo
