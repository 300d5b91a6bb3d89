// Texts that the lobby passes on for other players to see (game names, chat lines): no control byte reaches
// them, so that no line break or terminal escape travels with a name or a line.
#pragma once

#include <cstddef>
#include <string>

namespace lobby_server {

// The text up to its first zero (at most size bytes) without the control bytes (below 0x20, and 0x7F). The
// text is Big5: a lead byte (0x81-0xFE) with its second byte (0x40-0x7E, 0xA1-0xFE) is kept whole, and a lead
// byte without one (half a character, as a cut left it) is dropped, so that no new pair is made.
std::string CleanRelayedText(const char* text, size_t size);

}  // namespace lobby_server
