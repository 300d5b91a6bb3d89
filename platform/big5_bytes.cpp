// The case fold of Big5 names.
#include "platform/big5_bytes.h"

namespace platform {

// A lead byte with a byte after it skips that byte, so a trail byte equal to 'A'..'Z' keeps its
// case; a lone final lead byte is left as it is.
std::string FoldBig5Case(std::string_view text) {
  std::string folded(text);
  for (size_t i = 0; i < folded.size(); ++i) {
    const auto c = static_cast<uint8_t>(folded[i]);
    if (IsBig5Lead(c) && i + 1 < folded.size()) {
      ++i;
    } else if (c >= 'A' && c <= 'Z') {
      folded[i] = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

}  // namespace platform
