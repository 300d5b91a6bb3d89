// Relayed texts lose their control bytes and keep every Big5 character whole, including those whose second
// byte is an ASCII letter, a backslash or a tilde.
#include "tools/lobby_server/relayed_text.h"

#include <gtest/gtest.h>

namespace lobby_server {
namespace {

TEST(RelayedTextTest, ControlBytesGoAndBig5PairsStayWhole) {
  struct sCase {
    const char* name;
    std::string text;
    std::string expected;
  };
  const sCase kCases[] = {
      {"plain", "Ann:hello", "Ann:hello"},
      {"line breaks and tab", "a\r\nb\tc", "abc"},
      {"terminal escape", "x\x1b[2J\x1b]0;title\x07y", "x[2J]0;titley"},
      {"delete",
       "a\x7f"
       "b",
       "ab"},
      {"pairs with ASCII second bytes", "\xa4\x5c\xa5\x40\xb3\x7e", "\xa4\x5c\xa5\x40\xb3\x7e"},
      {"pairs with high second bytes", "\xa4\xa4\xa4\xe5", "\xa4\xa4\xa4\xe5"},
      {"half a character before a control byte", "\xa4\x1b[2J", "[2J"},
      {"half a character at the end", "ab\xa4", "ab"},
      {"half a character before a space", "\xa4 b", " b"},
      {"a byte that starts nothing",
       "\x80"
       "a\xff",
       "\x80"
       "a\xff"},
      {"ends at the first zero", std::string("ab\0\r", 4), "ab"},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CleanRelayedText(c.text.data(), c.text.size()), c.expected);
  }
}

TEST(RelayedTextTest, AFieldWithoutAZeroIsReadToItsEndOnly) {
  const char field[4] = {'a', '\xa4', '\xa4', '\xa4'};  // the last lead byte's pair would lie past the field
  EXPECT_EQ(CleanRelayedText(field, sizeof field), "a\xa4\xa4");
}

}  // namespace
}  // namespace lobby_server
