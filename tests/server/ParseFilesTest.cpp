// ParseFiles: the one pattern every file name passes before any use.
#include "ParseFiles.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(ParseFiles, NamesThatCouldChangeAPathAreInvalid) {
  for (const char* good : {"run.rwr", "a", "A-b_c@d.e", "0123456789abcdef0123456789abcdef_run.rwr"}) {
    EXPECT_TRUE(ParseFiles::IsValidName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", ".hidden", "-rf", "a/b", "a\\b", "a b", "a%2fb", "a?b", "a#b", "ä", "a\nb"}) {
    EXPECT_FALSE(ParseFiles::IsValidName(bad)) << bad;
  }
  EXPECT_TRUE(ParseFiles::IsValidName(std::string(ParseFiles::kMaxNameLength, 'a')));
  EXPECT_FALSE(ParseFiles::IsValidName(std::string(ParseFiles::kMaxNameLength + 1, 'a')));
  EXPECT_FALSE(ParseFiles::IsValidName(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace rw
