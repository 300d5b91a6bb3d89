// The sample theme's eight object banks: lots, special spots, scenery, world scenes, items, special items,
// players and NPCs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/map/theme_banks.h"
#include "tools/psd_writer.h"

namespace tools {

// Entries of each bank, by letter A-H, as the game's manifest of the theme banks gives them.
constexpr uint32_t EntriesOf(size_t letter) {
  return client::kThemeBankManifest[letter].Entries;
}
constexpr uint32_t FramesOf(size_t letter) {
  return client::kThemeBankManifest[letter].Frames;
}
constexpr uint32_t kLotEntries = EntriesOf(client::kThemeBankLots);  // building type * 4 + facing, types 0-10
constexpr uint32_t kLotFrames = FramesOf(client::kThemeBankLots);    // frame owner + 1
constexpr uint32_t kSpotEntries = EntriesOf(client::kThemeBankSpots);       // spot kinds, single pictures
constexpr uint32_t kSceneryEntries = EntriesOf(client::kThemeBankScenery);  // two kinds x 4 facings
constexpr uint32_t kWorldSceneEntries = EntriesOf(client::kThemeBankWorldScenes);  // one kind x 4 facings
constexpr uint32_t kItemEntries = EntriesOf(client::kThemeBankItems);              // item type + facing
constexpr uint32_t kSpeItemEntries = EntriesOf(client::kThemeBankSpecialItems);    // group + facing
constexpr uint32_t kPlayerEntries = EntriesOf(client::kThemeBankPlayers);          // 18 characters
constexpr uint32_t kNpcEntries = EntriesOf(client::kThemeBankNpcs);                // 10 NPCs

// One picture of a theme bank: its art and its offset from the cell picture's corner.
struct sElementPicture {
  sRgbaImage image;
  int16_t x = 0;
  int16_t y = 0;
};
// An entry: a picture list, or in the spots' bank a single picture.
using sElementEntry = std::vector<sElementPicture>;
// The entries of the eight banks, by letter A-H, as the banks and the element pictures hold them. Every
// entry of a file of element pictures (a lot type's or a figure's four facings) has as many pictures.
std::array<std::vector<sElementEntry>, client::kThemeBankCount> ThemeBankArt();

// The bank file of a letter (A-H) of a theme in a folder.
std::string ObjectBankPath(const std::string& themesFolder, char letter, const std::string& themeName);
// Writes the eight banks into themesFolder; false when one cannot be made.
bool WriteObjectBanks(const std::string& themesFolder, const std::string& themeName);

}  // namespace tools
