// The character animation banks ("Man01Anim.QRX" to "Man19Anim.QRX"): the bank a player's picture base
// chooses, and the entries a player takes from it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace client {

// Bank 19 is the fallback figure of a character whose own bank is missing or whom the edition lacks.
constexpr int32_t kFallbackCharacterBank = 19;
constexpr int32_t kLastCharacter = 18;
// The six characters from this one on are the expansion edition's.
constexpr int32_t kFirstExpansionCharacter = 13;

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
// The bank a picture base chooses: character picture base / 4 + 1, bank 19 for a character the edition lacks
// (13-18 without the expansion) or none at all, and bank 19 as well when the chosen file does not exist.
std::string ChooseCharacterBank(int32_t pictureBase, bool expansion);

}  // namespace client
