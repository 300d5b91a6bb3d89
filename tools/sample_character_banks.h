// The character animation banks of the sample world, written from the game program's manifest: labelled
// pictures and two-frame picture lists in each entry the players take.
#pragma once

#include <string>

namespace tools {

// Writes the character banks under folder, every character's in either edition; false with the bank in *why
// when one cannot be written.
bool WriteCharacterBanks(const std::string& folder, std::string* why);

}  // namespace tools
