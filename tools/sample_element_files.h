// The sample theme's element pictures: one layered file per lot type, spot kind, scenery, world scene,
// item, special item, player and NPC, holding the pictures of the object banks.
#pragma once

#include <string>

namespace tools {

// Writes the element files of the eight banks (AA00.PSD ... C10.PSD) into the theme directory; false when
// one cannot be written.
bool WriteElementFiles(const std::string& directory);

}  // namespace tools
