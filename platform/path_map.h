// Maps the game's Windows-style paths onto the file system.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// ".\Save\x.dat" -> "./Save/x.dat": backslashes become slashes (a Big5 second byte 0x5C is kept), and each
// component is matched without regard to case against what exists. Components that do not exist keep the
// case given, so a path for a new file maps to a usable name.
std::string MapPath(std::string_view windowsPath);

// Backslashes to slashes only, with the same care for Big5 pairs.
std::string ToSlashes(std::string_view windowsPath);

}  // namespace platform
