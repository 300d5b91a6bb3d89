// The fixed rule tables that the game state copies and the game program reads: cards, tools, skills, step
// cards, fate outcomes, characters and board gods. Texts are Big5; a row holds a text's index in RuleText.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace localserver {

constexpr int kCardKinds = 25;
constexpr int kToolKinds = 15;
constexpr int kSkillCount = 47;
constexpr int kStepCardKinds = 15;
constexpr int kFateOutcomes = 14;
constexpr int kCharacterCount = 18;
constexpr int kGodRows = 28;

// The first rows of kGodTable, also the god a player carries (sPlayerBlock::God).
enum : int32_t {
  kGodWealth = 0,
  kGodFortune = 1,
  kGodPoverty = 2,
  kGodBadLuck = 3,
  kGodDeath = 4,
  kGodAngel = 5,
  kGodDevil = 6,
  kGodEarth = 7,
  kGodChest = 8,
  kGodDog = 9,
};

using RuleWords19 = std::array<int32_t, 19>;

struct sCardInfo {
  uint32_t Name;
  int32_t MaxStock;
  int32_t UseCount;
  int32_t ShopStock;
  int32_t Price;  // points
  int32_t Class;
  int32_t Level;
  int32_t Enabled;
  std::array<int32_t, 4> ClientSettings32;  // read by the game program only
  int32_t Zero48;
  std::array<int32_t, 2> ClientSettings52;
  int32_t Duration;  // ms, a count, or -1
  int32_t One64;
  RuleWords19 Unset68;
  uint32_t EffectText;
};

struct sToolInfo {
  uint32_t Name;
  int32_t MaxStock;
  int32_t UseCount;
  int32_t ShopStock;
  int32_t Price;
  int32_t Class;
  int32_t Level;
  int32_t Enabled;
  std::array<int32_t, 4> ClientSettings32;
  std::array<int32_t, 3> ClientSettings48;
  int32_t Zero60;
  int32_t Duration;
  int32_t One68;
  RuleWords19 Unset72;
  uint32_t EffectText;
};

struct sSkillInfo {
  uint32_t Name;
  int32_t StaminaCost;
  int32_t PointsCost;
  int32_t Level;
  int32_t Enabled;
  std::array<int32_t, 7> ClientSettings20;
  int32_t Duration;
  RuleWords19 Unset52;
  uint32_t EffectText;
};

struct sStepCardInfo {
  uint32_t Name;
  int32_t StrategyCount;  // copies in the deck of a strategy game
  int32_t FunCount;       // copies under FunRules
  int32_t StrategyPlayed;
  int32_t FunPlayed;
  int32_t StrategyCountCopy;
  int32_t FunCountCopy;
  int32_t Enabled;
};

struct sFateOutcome {
  uint32_t Text;
  int32_t Weight;
};

// Word 0 is the name's text index, word 3 the sex (1 female), word 9 the energy regained per second.
struct sCharacterInfo {
  std::array<int32_t, 23> Word;
};
constexpr int kCharacterSexWord = 3;
// Words 4-8: the character's five skills.
constexpr int kCharacterSkillWord = 4;
constexpr int kCharacterSkills = 5;
constexpr int kCharacterEnergyWord = 9;

// Words 0 and 9 are the name's text index; word 4 the next appearance, 5 the pause, 6 the stay.
struct sGodInfo {
  std::array<int32_t, 10> Word;
};

static_assert(sizeof(sCardInfo) == 148 && offsetof(sCardInfo, Duration) == 60);
static_assert(offsetof(sCardInfo, Enabled) == 28 && offsetof(sCardInfo, EffectText) == 144);
static_assert(sizeof(sToolInfo) == 152 && offsetof(sToolInfo, Duration) == 64);
static_assert(offsetof(sToolInfo, ClientSettings48) == 48 && offsetof(sToolInfo, EffectText) == 148);
static_assert(sizeof(sSkillInfo) == 132 && offsetof(sSkillInfo, Duration) == 48);
static_assert(offsetof(sSkillInfo, EffectText) == 128);
static_assert(sizeof(sStepCardInfo) == 32 && offsetof(sStepCardInfo, Enabled) == 28);
static_assert(sizeof(sFateOutcome) == 8);
static_assert(sizeof(sCharacterInfo) == 92);
static_assert(sizeof(sGodInfo) == 40);

extern const std::array<sCardInfo, kCardKinds> kCardTable;
extern const std::array<sToolInfo, kToolKinds> kToolTable;
extern const std::array<sSkillInfo, kSkillCount> kSkillTable;
extern const std::array<sStepCardInfo, kStepCardKinds> kStepCardTable;
extern const std::array<sFateOutcome, kFateOutcomes> kFateTable;
extern const std::array<sCharacterInfo, kCharacterCount> kCharacterTable;
extern const std::array<sGodInfo, kGodRows> kGodTable;

// The Big5 text of a table's text index; empty for an unknown index.
const char* RuleText(uint32_t id);

// The starting player block of a seat: all seats alike but for the colour.
struct sPlayerBlock;
void MakeSeatTemplate(int seat, sPlayerBlock* block);

}  // namespace localserver
