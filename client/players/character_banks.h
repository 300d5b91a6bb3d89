// The character animation banks ("Man01Anim.QRX" to "Man19Anim.QRX"): the bank a player's picture base
// chooses, and the entries a player takes from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace client {

// Bank 19 is the fallback figure of a character whose own bank is missing.
constexpr int32_t kFallbackCharacterBank = 19;
constexpr int32_t kLastCharacter = 18;

// Entries of a character bank, each a picture list (four by facing where a group) or a picture.
constexpr uint32_t kWalkLists = 0;           // 0-3, frame period 80
constexpr uint32_t kMotorbikeLists = 4;      // 4-7, period 100
constexpr uint32_t kCarLists = 8;            // 8-11
constexpr uint32_t kConstructionLists = 12;  // 12-15
constexpr uint32_t kSleepwalkLists = 20;     // 20-23
constexpr uint32_t kActLists = 24;           // 24-27, one pass
constexpr uint32_t kJailPicture = 45;
constexpr uint32_t kHospitalPicture = 46;
constexpr uint32_t kComaPictures = 60;     // 60-63 by facing
constexpr uint32_t kFrozenPictures = 64;   // 64-67
constexpr uint32_t kSecondLookLists = 69;  // 69-72, period 150
constexpr uint32_t kFloatingLists = 73;    // 73-76, period 100
constexpr uint32_t kInvincibleMark = 77;
constexpr uint32_t kRoadHogMark = 78;
constexpr uint32_t kHooliganMark = 79;
constexpr uint32_t kCharacterBankEntries = 80;

struct sCharacterEntryPlan {
  uint32_t First;
  uint32_t Count;
  bool List;
};

// Every entry group of the manifest, in bank order.
std::span<const sCharacterEntryPlan> CharacterBankEntries();

// ".\PicData\ManData\ManNNAnim.QRX" of a bank number.
std::string CharacterBankPath(int32_t number);
// The bank numbers: 1-18 and 19.
std::span<const int32_t> CharacterBankNumbers();
// The bank a picture base chooses: character picture base / 4 + 1, or bank 19 for no character at all or when
// the character's file does not exist. The servers seat all eighteen characters in either edition, so a
// character's own bank is taken wherever it is installed.
std::string ChooseCharacterBank(int32_t pictureBase);

}  // namespace client
