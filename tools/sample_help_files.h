// The help folder's tip files of the sample world, in Big5: the game's tips and the lobby's.
#pragma once

#include <string>

namespace tools {

// False with the file in *why when one cannot be written.
bool WriteHelpFiles(const std::string& folder, std::string* why);

}  // namespace tools
