// Big5 byte classes, the length of a character and the case fold of names.
#include "platform/big5_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Big5Bytes, LeadAndSecondBytesHaveTheirRanges) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const auto b = static_cast<uint8_t>(byte);
    EXPECT_EQ(platform::IsBig5Lead(b), byte >= 0x81 && byte <= 0xFE);
    EXPECT_EQ(platform::IsBig5Trail(b), (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE));
  }
  EXPECT_EQ(platform::Big5CharacterBytes("\xA4\x40x"), 2u);
  EXPECT_EQ(platform::Big5CharacterBytes("\xA5\\"), 2u);  // whatever the byte after the lead
  EXPECT_EQ(platform::Big5CharacterBytes("\xA4"), 1u);    // a lead at the end stands alone
  EXPECT_EQ(platform::Big5CharacterBytes("ab"), 1u);
  EXPECT_EQ(platform::Big5CharacterBytes("\xFF\x40"), 1u);
}

TEST(Big5Bytes, TheFoldLowersAsciiLettersAndKeepsPairsWhole) {
  struct sCase {
    std::string name, folded;
  };
  const sCase kCases[] = {
      {"Ann_1", "ann_1"},
      {"ZED", "zed"},
      // A4 41 and A4 61 are two different characters: the second byte keeps its case.
      {"\xA4\x41", "\xA4\x41"},
      {"\xA4\x61", "\xA4\x61"},
      {"X\xA4\x41Y", "x\xA4\x41y"},
      // A pair ends with its second byte: the letter after it is folded.
      {"\xA4\x41\x41", "\xA4\x41\x61"},
      // A lead at the end has no pair.
      {"A\xA4", "a\xA4"},
      {"", ""},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::FoldBig5Case(c.name), c.folded);
  }
}

}  // namespace
