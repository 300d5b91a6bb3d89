// The help folder's files of the sample world, in Big5: the game's tips, the lobby's and the help topics.
#pragma once

#include <string>

namespace tools {

// False with the file in *why when one cannot be written.
bool WriteHelpFiles(const std::string& folder, std::string* why);

}  // namespace tools
