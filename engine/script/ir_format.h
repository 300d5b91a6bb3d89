// Texts made by scripts from a format and argument words.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Formats with %d %i %u %x %X %c %s and %% (flags, width and precision allowed); each conversion takes the
// next word (0 once they run out; %s words are text addresses of the current thread). Anything else is
// copied as it stands, so a script's format never reaches the C library's formatter with unchecked words.
std::string IrFormat(const char* format, const uint32_t* words, uint32_t count);

}  // namespace engine
