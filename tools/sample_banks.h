// The sample theme's eight object banks: lots, special spots, scenery, world scenes, items, special items,
// players and NPCs.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

// Entries of each bank, by letter A-H.
constexpr uint32_t kLotEntries = 44;        // building type * 4 + facing, types 0-10
constexpr uint32_t kLotFrames = 13;         // frame owner + 1
constexpr uint32_t kSpotEntries = 15;       // spot kinds 0-14, single pictures
constexpr uint32_t kSceneryEntries = 8;     // two kinds x 4 facings
constexpr uint32_t kWorldSceneEntries = 4;  // one kind x 4 facings
constexpr uint32_t kItemEntries = 20;       // item type + facing
constexpr uint32_t kSpeItemEntries = 20;    // group + facing, groups 0-16
constexpr uint32_t kPlayerEntries = 72;     // character * 4 + facing, 18 characters
constexpr uint32_t kNpcEntries = 40;        // NPC * 4 + facing, 10 NPCs
constexpr uint32_t kBankEntryCounts[8] = {kLotEntries,  kSpotEntries,    kSceneryEntries, kWorldSceneEntries,
                                          kItemEntries, kSpeItemEntries, kPlayerEntries,  kNpcEntries};

// The bank file of a letter (A-H) of a theme in a folder.
std::string ObjectBankPath(const std::string& themesFolder, char letter, const std::string& themeName);
// Writes the eight banks into themesFolder; false when one cannot be made.
bool WriteObjectBanks(const std::string& themesFolder, const std::string& themeName);

}  // namespace tools
