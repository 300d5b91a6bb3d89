// Conversions between text encodings over iconv.
#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>

namespace platform {
namespace {

const char* IconvName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kBig5:
      return "CP950";
    case Encoding::kGbk:
      return "GBK";
    case Encoding::kUtf8:
      return "UTF-8";
    case Encoding::kUtf16Le:
      return "UTF-16LE";
  }
  return "UTF-8";
}

size_t MinimumUnit(Encoding encoding) {
  return encoding == Encoding::kUtf16Le ? 2 : 1;
}

// Converts as much as possible; on a bad sequence calls onBad(out) and skips one unit of the input,
// or stops with false when onBad is null.
template <typename OnBad>
bool Convert(std::string_view input, Encoding from, Encoding to, std::string& out, OnBad onBad) {
  iconv_t cd = iconv_open(IconvName(to), IconvName(from));
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char buffer[1024];
  bool ok = true;
  while (inLeft > 0) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<size_t>(outPtr - buffer));
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // EILSEQ (invalid or unrepresentable) or EINVAL (cut short at the end).
    if (!onBad(out)) {
      ok = false;
      break;
    }
    const size_t skip = std::min(inLeft, MinimumUnit(from));
    in += skip;
    inLeft -= skip;
  }
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
  out.append(buffer, static_cast<size_t>(outPtr - buffer));
  iconv_close(cd);
  return ok;
}

}  // namespace

std::optional<std::string> ConvertText(std::string_view input, Encoding from, Encoding to) {
  std::string out;
  if (!Convert(input, from, to, out, [](std::string&) { return false; })) return std::nullopt;
  return out;
}

std::string ConvertTextLossy(std::string_view input, Encoding from, Encoding to,
                             std::string_view replacement) {
  std::string out;
  Convert(input, from, to, out, [&](std::string& text) {
    text.append(replacement);
    return true;
  });
  return out;
}

}  // namespace platform
