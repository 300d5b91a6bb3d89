// Texts of layers: style scopes, number formats and typed texts.
#include "engine/tasks/layer_text.h"

#include <cstring>

#include "engine/display/font.h"
#include "platform/big5_bytes.h"

namespace engine {

StyleScope::StyleScope(cFONT* font, const sTextStyle* style) {
  // Only a scope that did push keeps the font, so its destructor pops only what it pushed.
  if (!font || !style || !font->PushStyle()) return;
  font->SetStyle(*style);
  pushed_ = font;
}

StyleScope::~StyleScope() {
  if (pushed_) pushed_->PopStyle();
}

bool IsIntegerFormat(const char* format) {
  if (!format) return false;
  bool converted = false;
  for (const char* at = format; *at; ++at) {
    if (*at != '%') continue;
    ++at;
    if (*at == '%') continue;
    // "%05d pts" passes; "%d of %d" fails at its second conversion, "%*d" and "%ld" at the letter
    // check, and a trailing lone "%" at the text's end.
    if (converted) return false;
    while (*at && std::strchr("-+ #0", *at)) ++at;
    while (*at >= '0' && *at <= '9') ++at;
    if (*at == '.') {
      ++at;
      while (*at >= '0' && *at <= '9') ++at;
    }
    if (!*at || !std::strchr("diuxXc", *at)) return false;
    converted = true;
  }
  return true;
}

bool CopyTypedText(const char* text, uint32_t shown, char* out, uint32_t size) {
  if (size == 0) return false;
  uint32_t used = 0, count = 0;
  const auto copy = [&](uint32_t bytes) {
    for (uint32_t i = 0; i < bytes && text[i] && used + 1 < size; ++i) out[used++] = text[i];
  };
  while (*text && used + 1 < size) {
    const auto byte = static_cast<uint8_t>(*text);
    if (byte == '\n') {
      copy(1);
      ++text;
      continue;
    }
    if (byte == '\t' || byte == '\r') {
      const uint32_t bytes = text[1] ? 2 : 1;
      copy(bytes);
      text += bytes;
      continue;
    }
    // Counting comes after line feeds, tabs and carriage returns, so those right after the last
    // shown character still come out: "ab\ncd" shown 2 gives "ab\n" and false.
    if (count == shown) break;
    const auto bytes = static_cast<uint32_t>(platform::Big5CharacterBytes(text));
    // A character that would not fit whole is left out, so a Big5 pair is never split.
    if (used + bytes >= size) break;
    copy(bytes);
    text += bytes;
    ++count;
  }
  out[used] = '\0';
  return *text == '\0';
}

}  // namespace engine
