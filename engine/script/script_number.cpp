// The integer of a script text.
#include "engine/script/ir_machine.h"

namespace engine {

int32_t ParseScriptNumber(const char* text) {
  if (!text) return 0;
  bool negative = false;
  if (*text == '-') {
    negative = true;
    ++text;
  }
  uint32_t value = 0;  // wraps like the 32-bit arithmetic scripts expect
  // In hex form, any character that is not a hex digit makes the whole result 0. For example,
  // "0x1g" gives 0.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    for (text += 2; *text; ++text) {
      const char c = *text;
      uint32_t digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        return 0;
      value = value * 16 + digit;
    }
  } else {
    // In decimal form, digits are read until the first non-digit, so "12ab" gives 12.
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
  }
  // Negation is done on the unsigned value. For example, "-0x10" gives 16, then 0xFFFFFFF0, which
  // reads as -16.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace engine
