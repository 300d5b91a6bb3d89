// CDataReader: typed look-ups of text and integer values over a parsed INI file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/profile_reader.h"

namespace launcher {

class CDataReader : public CProfileReader {
 public:
  using CProfileReader::CProfileReader;
  explicit CDataReader(CProfileReader reader) : CProfileReader(std::move(reader)) {}

  static std::optional<CDataReader> Open(const std::string& fileName);

  // The key's value in the first block of that name, or in the first block that has the key when no name is
  // given; the default when nothing is found.
  std::optional<std::string> GetString(std::string_view key, std::optional<std::string_view> block,
                                       std::optional<std::string> fallback = std::nullopt) const;
  // The same search, the value read as a decimal integer: leading white space, an optional sign and the
  // digits up to the first other character (0 without digits; clamped to the 32-bit range).
  int32_t GetInt(std::string_view key, std::optional<std::string_view> block, int32_t fallback) const;
};

// The decimal integer at the start of a text, as GetInt reads it; nullopt when there are no digits.
std::optional<int32_t> ParseLeadingInt(std::string_view text);

}  // namespace launcher
