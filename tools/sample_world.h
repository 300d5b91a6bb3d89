// The sample world: the folders and files a game loads, made with the project's own writers.
#pragma once

#include <string>

namespace tools {

// The sample theme's directory below an output folder, where the editor's theme import looks.
std::string ThemeSourceDirectory(const std::string& folder);

// Makes the sample world in folder (created when missing): PicData\MapPic.QRX, the theme directory with its
// element pictures, the theme built from it with its eight object banks in PicData\Themes, the maps in
// MapData and the news database in News, the game program's start-up banks (with expansion, those of the
// expansion edition too) and the editor's CodeIndex files. False with the reason in why.
bool MakeSampleWorld(const std::string& folder, std::string* why, bool expansion = false);

}  // namespace tools
