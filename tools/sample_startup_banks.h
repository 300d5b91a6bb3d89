// The start-up banks of the game program, written from the program's own manifest: labelled pictures, the
// cursors and movies of plain frames.
#pragma once

#include <string>

namespace tools {

// Writes every bank of the manifest under folder (the expansion's too when expansion is set, with the files
// that make the expansion edition); false with the bank in *why when one cannot be written.
bool WriteStartupBanks(const std::string& folder, bool expansion, std::string* why);

}  // namespace tools
