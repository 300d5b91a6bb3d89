// Conversions between the text encodings of the game (Big5), the launcher (GBK), UTF-8 and UTF-16, over
// iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Big5 is taken as code page 950, the Traditional Chinese code page of the system the game was made for.
enum class Encoding { kBig5, kGbk, kUtf8, kUtf16Le };

// The text in another encoding; nullopt when the input holds a sequence that is invalid or cut short in
// `from`, or that `to` cannot represent.
std::optional<std::string> ConvertText(std::string_view input, Encoding from, Encoding to);

// As ConvertText, but each sequence that cannot be converted becomes `replacement` (in `to`'s encoding).
std::string ConvertTextLossy(std::string_view input, Encoding from, Encoding to,
                             std::string_view replacement);

}  // namespace platform
