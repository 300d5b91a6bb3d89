// The backdrops the game program shows behind the board at each screen size.
#pragma once

#include <string>

namespace tools {

// Writes the three backdrop pictures under folder; false with the file in *why when one cannot be written.
bool WriteBackdrops(const std::string& folder, std::string* why);

}  // namespace tools
