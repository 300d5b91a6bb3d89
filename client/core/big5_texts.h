// A table of the program's own texts, written in UTF-8 in the source and kept in Big5 for the screen.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/text_encoding.h"

namespace client {

template <size_t N>
class cBig5Texts {
 public:
  // Converts every text once; a character Big5 lacks becomes "?".
  explicit cBig5Texts(const char* const (&utf8)[N]) {
    for (size_t i = 0; i < N; ++i) {
      big5_[i] =
          platform::ConvertTextLossy(utf8[i], platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
    }
  }
  // The text at index, or "" past the table.
  const char* operator[](size_t index) const { return index < N ? big5_[index].c_str() : ""; }

 private:
  std::array<std::string, N> big5_;
};

}  // namespace client
