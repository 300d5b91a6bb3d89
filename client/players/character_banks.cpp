// The manifest of the character banks and the choice of a player's bank.
#include "client/players/character_banks.h"

#include <array>
#include <cstdio>

#include "engine/files/file_sup.h"

namespace client {

namespace {

constexpr std::array<sCharacterEntryPlan, 15> kEntries = {{
    {kWalkLists, 4, true},
    {kMotorbikeLists, 4, true},
    {kCarLists, 4, true},
    {kConstructionLists, 4, true},
    {kSleepwalkLists, 4, true},
    {kActLists, 4, true},
    {kJailPicture, 1, false},
    {kHospitalPicture, 1, false},
    {kComaPictures, 4, false},
    {kFrozenPictures, 4, false},
    {kSecondLookLists, 4, true},
    {kFloatingLists, 4, true},
    {kInvincibleMark, 1, true},
    {kRoadHogMark, 1, true},
    {kHooliganMark, 1, true},
}};

constexpr std::array<int32_t, 19> kAllBanks = {1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                               11, 12, 13, 14, 15, 16, 17, 18, 19};

}  // namespace

std::span<const sCharacterEntryPlan> CharacterBankEntries() {
  return kEntries;
}

std::string CharacterBankPath(int32_t number) {
  char path[48];
  std::snprintf(path, sizeof path, ".\\PicData\\ManData\\Man%02dAnim.QRX", number);
  return path;
}

std::span<const int32_t> CharacterBankNumbers() {
  return kAllBanks;
}

std::string ChooseCharacterBank(int32_t pictureBase, bool expansion) {
  const int32_t number = pictureBase / 4 + 1;
  const bool held = number >= 1 && number <= (expansion ? kLastCharacter : kFirstExpansionCharacter - 1);
  const std::string path = CharacterBankPath(held ? number : kFallbackCharacterBank);
  // A missing bank falls back to bank 19 whether or not another player already shows the character.
  return engine::FileExists(path.c_str()) ? path : CharacterBankPath(kFallbackCharacterBank);
}

}  // namespace client
