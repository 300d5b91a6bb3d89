// Texts of layers: a text style set on a font for a scope, the check of number formats, and the part of a
// typed text shown so far.
#pragma once

#include <cstdint>

namespace engine {

class cFONT;
struct sTextStyle;

// Pushes the font's style and sets the given one; pops it at the end. Nothing for a null style or font, or
// when the font's style stack is full.
class StyleScope {
 public:
  StyleScope(cFONT* font, const sTextStyle* style);
  ~StyleScope();
  StyleScope(const StyleScope&) = delete;
  StyleScope& operator=(const StyleScope&) = delete;

 private:
  cFONT* pushed_ = nullptr;
};

// True for a format that prints one int safely: text, "%%", and at most one conversion of d, i, u, x, X or
// c with flags, width and precision given as digits. Formats come from scripts too, so any other is
// refused (the layer prints with "%d").
bool IsIntegerFormat(const char* format);

// Copies the first shown characters of text into out (size bytes, always terminated): a Big5 character
// counts once, a line feed is copied without counting, a tab or carriage return is copied with the byte
// after it without counting. True when the whole text was copied.
bool CopyTypedText(const char* text, uint32_t shown, char* out, uint32_t size);

}  // namespace engine
