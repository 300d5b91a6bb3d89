// Text encodings: Big5, GBK, UTF-8 and UTF-16, checked against byte values from the code tables.
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

namespace {

using platform::Encoding;

TEST(TextEncoding, KnownCharacters) {
  // U+4E2D U+6587 "zhong wen": Big5 A4A4 A4E5, GBK D6D0 CEC4, UTF-8 E4B8AD E69687.
  EXPECT_EQ(platform::ConvertText("\xA4\xA4\xA4\xE5", Encoding::kBig5, Encoding::kUtf8), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(platform::ConvertText("\xE4\xB8\xAD\xE6\x96\x87", Encoding::kUtf8, Encoding::kGbk), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(platform::ConvertText("\xA4\xA4z", Encoding::kBig5, Encoding::kUtf16Le), std::string("\x2D\x4E" "z\0", 4));
  // A Big5 character whose second byte is a backslash (U+529F).
  EXPECT_EQ(platform::ConvertText("\xA5\\", Encoding::kBig5, Encoding::kUtf8), "\xE5\x8A\x9F");
}

TEST(TextEncoding, BadInputIsRefusedOrReplaced) {
  EXPECT_EQ(platform::ConvertText("ab\xA4", Encoding::kBig5, Encoding::kUtf8), std::nullopt);  // cut pair
  EXPECT_EQ(platform::ConvertText("\xFF\xFF", Encoding::kBig5, Encoding::kUtf8), std::nullopt);
  EXPECT_EQ(platform::ConvertTextLossy("a\xFF" "b", Encoding::kBig5, Encoding::kUtf8, "?"), "a?b");
  EXPECT_EQ(platform::ConvertTextLossy("ab\xA4", Encoding::kBig5, Encoding::kUtf8, "?"), "ab?");
  EXPECT_EQ(platform::ConvertText("", Encoding::kBig5, Encoding::kUtf8), "");
}

}  // namespace
