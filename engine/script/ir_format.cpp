// Texts made by scripts from a format and argument words.
#include "engine/script/ir_format.h"

#include <cstdio>
#include <cstring>

#include "engine/script/ir_natives.h"

namespace engine {

// Scans the format one character at a time: plain characters are copied, and each directive is
// checked here before the C library sees it. A directive with an unknown conversion, such as
// "%5q", is copied as "%5"; the 'q' then passes through as a plain character on the next turn.
std::string IrFormat(const char* format, const uint32_t* words, uint32_t count) {
  std::string out;
  uint32_t next = 0;
  // Gives the next word and advances, or gives 0 once all count words are used, without moving
  // past count.
  const auto word = [&] { return next < count ? words[next++] : 0u; };
  while (*format) {
    if (*format != '%') {
      out += *format++;
      continue;
    }
    const char* start = format++;
    // Flags, width and precision of at most a few digits; the conversion letter decides the rest.
    format += std::strspn(format, "-+ 0#");
    // Width and precision are each cut to three digits, so a number piece is at most 999 wide and
    // fits the 1024-byte piece buffer. With "%1234d", "%123" is copied as text and "4d" follows as
    // plain characters.
    for (int i = 0; i < 3 && *format >= '0' && *format <= '9'; ++i) ++format;
    if (*format == '.') {
      ++format;
      for (int i = 0; i < 3 && *format >= '0' && *format <= '9'; ++i) ++format;
    }
    const char conversion = *format;
    // A format that ends inside a directive lands here too: the partial directive is copied and
    // the loop then stops at the terminator.
    if (!conversion || !std::strchr("diuxXcs%", conversion)) {
      out.append(start, format);
      continue;
    }
    ++format;
    const std::string directive(start, format);
    char piece[1024];
    // Any flags or width on "%%" are dropped: "%5%" gives a single '%'.
    if (conversion == '%') {
      out += '%';
      continue;
    }
    if (conversion == 's') {
      // Text is measured first with a null buffer, so a text of any length is formatted in full. A
      // bad text address gives "" and records an out-of-range error for the running thread.
      const std::string text = IrTextArgument(word());
      const int length = std::snprintf(nullptr, 0, directive.c_str(), text.c_str());
      std::string formatted(length > 0 ? static_cast<size_t>(length) : 0, '\0');
      // The size is one more than the string length so that snprintf's terminator lands in the
      // string's own terminating slot.
      std::snprintf(formatted.data(), formatted.size() + 1, directive.c_str(), text.c_str());
      out += formatted;
      continue;
    }
    if (conversion == 'c' || conversion == 'd' || conversion == 'i') {
      // The word is reinterpreted by the conversion: 0xFFFFFFFF prints as -1 with %d and as
      // 4294967295 with %u.
      std::snprintf(piece, sizeof piece, directive.c_str(), static_cast<int>(word()));
    } else {
      std::snprintf(piece, sizeof piece, directive.c_str(), static_cast<unsigned>(word()));
    }
    out += piece;
  }
  return out;
}

}  // namespace engine
