// Typed bytes into the text fields: the byte limit, double-byte characters removed whole, Backspace.
#include "client/core/text_input.h"

#include <gtest/gtest.h>

#include <string>

#include "client_fixture.h"

namespace {

using client::gInputLine;
using client::gInputLine2;

// Both input lines are globals. The constructor and destructor clear them, so no test starts with
// another test's text, limit or Active flag.
class TextInputTest : public client::test::cClientTest {
 protected:
  TextInputTest() { Clear(); }
  ~TextInputTest() override { Clear(); }
  static void Clear() { gInputLine = {}, gInputLine2 = {}; }
  // Each byte is passed on as an unsigned char. That way bytes such as 0xA4 reach
  // HandleTextInputChar as values above 127 rather than as negative ones.
  static void Type(const std::string& bytes) {
    for (unsigned char c : bytes) client::HandleTextInputChar(c);
  }
};

TEST_F(TextInputTest, CharactersPastTheLimitAreRemovedWhole) {
  struct Case {
    const char* name;
    uint32_t limit;
    std::string typed;
    std::string kept;
  };
  // A worked case: with limit 5, "abcd" fills 4 bytes, and the pair would end at byte 6, so both
  // of its bytes are dropped. With limit 3, "a" plus one pair fills exactly 3 bytes, and the
  // second pair is refused whole.
  const Case cases[] = {
      {"ascii stops at the limit", 4, "abcdef", "abcd"},
      {"pair that would end past the limit", 5, "abcd\xA4\xA4", "abcd"},
      {"pair whose first byte is past the limit", 4,
       "abcd\xA4\xA4"
       "e",
       "abcd"},
      {"pair with a backslash second byte", 3, "a\xA5\x5C\xA5\x5C", "a\xA5\x5C"},
      {"pairs that fit", 4, "\xA4\xA4\xA4\x6A", "\xA4\xA4\xA4\x6A"},
      {"control bytes ignored", 10,
       "a\x01\x1B"
       "b",
       "ab"},
  };
  for (const Case& c : cases) {
    // The cases share the global line, so each case starts from a cleared one.
    Clear();
    gInputLine.Active = 1;
    gInputLine.Limit = c.limit;
    Type(c.typed);
    EXPECT_EQ(gInputLine.Text, c.kept) << c.name;
  }
}

// The line holds 4 bytes. The first Backspace removes "b", the second removes both bytes of the
// pair, the third removes "a", and the fourth finds the line already empty.
TEST_F(TextInputTest, BackspaceRemovesOneCharacterOfOneOrTwoBytes) {
  gInputLine.Active = 1;
  Type(
      "a\xA4\xA4"
      "b");
  Type("\b");
  EXPECT_EQ(gInputLine.Text, "a\xA4\xA4");
  Type("\b");
  EXPECT_EQ(gInputLine.Text, "a");
  Type("\b\b");
  EXPECT_EQ(gInputLine.Text, "");
}

// "x" reaches neither inactive line. Once both lines are active, "z" goes to each of them, which
// is why gInputLine2 holds "yz".
TEST_F(TextInputTest, OnlyActiveLinesTakeCharactersAndBothMayTakeOne) {
  Type("x");
  EXPECT_EQ(gInputLine.Text, "");
  gInputLine2.Active = 1;
  Type("y");
  gInputLine.Active = 1;
  Type("z");
  EXPECT_EQ(gInputLine.Text, "z");
  EXPECT_EQ(gInputLine2.Text, "yz");
}

}  // namespace
