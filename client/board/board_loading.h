// Loading the board when a game starts: the theme named by the world's scenario (or "Normal" when its bank A
// is missing), its eight banks and theme file, then the map named by the room, into the world.
#pragma once

#include <string>

namespace client {

// The theme used when the scenario's cannot be.
constexpr const char* kFallbackThemeName = "Normal";

// Makes the world's theme banks, theme and map, and loads the map. The scenario's theme name becomes
// "Normal" when it is no plain file name or its bank A is missing. A theme file that does not load ends the
// program (EndForMissingTheme). 1 when the map loaded; 0 when it did not (the map then stays empty).
int LoadBoard();

// The board cannot stand without its theme: a message naming the file, then the program ends with exit
// code 1.
[[noreturn]] void EndForMissingTheme(const std::string& file);

}  // namespace client
