// Typed look-ups over a parsed INI file.
#include "launcher/data_reader.h"

#include <limits>

namespace launcher {

// Returns nullopt when the underlying profile reader cannot open the file; otherwise the parsed
// reader is moved into the result.
std::optional<CDataReader> CDataReader::Open(const std::string& fileName) {
  std::optional<CProfileReader> reader = CProfileReader::Open(fileName);
  if (!reader) return std::nullopt;
  return CDataReader(std::move(*reader));
}

// With a block name, only the block FindBlock picks is searched. Without one, blocks are tried in
// order and the first one holding the key wins.
std::optional<std::string> CDataReader::GetString(std::string_view key, std::optional<std::string_view> block,
                                                  std::optional<std::string> fallback) const {
  if (block) {
    std::optional<std::string> value = FindKey(FindBlock(*block), key);
    return value ? value : fallback;
  }
  for (size_t i = 0; i < Blocks().size(); ++i) {
    if (std::optional<std::string> value = FindKey(static_cast<int>(i), key)) return value;
  }
  return fallback;
}

int32_t CDataReader::GetInt(std::string_view key, std::optional<std::string_view> block,
                            int32_t fallback) const {
  const std::optional<std::string> value = GetString(key, block);
  if (!value) return fallback;
  // The fallback applies only to a missing key; a value without leading digits reads as 0.
  return ParseLeadingInt(*value).value_or(0);
}

std::optional<int32_t> ParseLeadingInt(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  // kLimit is 2147483648, and the magnitude is clamped there at every digit so it never overflows.
  // "-99999999999" gives -2147483648, and "3000000000" is capped at 2147483647.
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    magnitude = std::min(kLimit, magnitude * 10 + (text[at] - '0'));
  }
  const int64_t value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
  return static_cast<int32_t>(value);
}

}  // namespace launcher
