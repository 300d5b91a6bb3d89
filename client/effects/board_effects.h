// The timed board effects of skill, card and tool results: an animation or fading picture on a layer of the
// board screen's task until the result's end time, with the record of what the result did for its finish
// step; the three lists, their per-frame step, and the saved form of a running effect.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/effects/ui_effects.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cBUILDIN;

// A player hit by the result (seat, condition and end given it), or a lot it changed (object index, level and
// owner it left).
struct sEffectEntry {
  int32_t Index = -1;
  int32_t ConditionOrLevel = 0;
  int32_t EndOrOwner = 0;
};

// An entry of a saved player or lot list: the pointer word is 0, the second word the seat or the lot's cell
// index.
#pragma pack(push, 1)
struct sSavedEntry {
  int32_t Pointer;
  int32_t SeatOrCell;
  int32_t ConditionOrLevel;
  int32_t EndOrOwner;
};
#pragma pack(pop)
static_assert(sizeof(sSavedEntry) == 16);

// What the three kinds share: where and until when, who, which lot, the result's values, and the target's and
// lot's state when the effect was made (the finish step compares with them).
class cBoardEffect {
 public:
  virtual ~cBoardEffect();
  cBoardEffect(const cBoardEffect&) = delete;
  cBoardEffect& operator=(const cBoardEffect&) = delete;

  // What the result held back until the end: called once, just before the effect is deleted.
  virtual void Finish() = 0;
  // The layer at the effect's board position less the view's origin.
  void FollowView();
  // The lot, looked up by its object index (null without one or when it is gone).
  cBUILDIN* Lot() const;
  // The lot as it stood when recorded: level and owner unchanged.
  bool LotUnchanged() const;
  // The target's condition and its end as recorded.
  bool TargetUnchanged() const;

  uint32_t EndTime = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t User = -1;
  int32_t Target = -1;
  int32_t LotIndex = -1;
  std::array<int32_t, 3> Values{};
  int32_t TargetCondition = -1;
  int32_t TargetConditionEnd = 0;
  int32_t LotLevel = 0;
  int32_t LotOwner = -1;
  std::vector<sEffectEntry> Players;
  std::vector<sEffectEntry> Lots;
  engine::cTASK* BoardTask = nullptr;
  engine::cLAYER* Layer = nullptr;

  // A layer of the board screen's task at the position; the target's and lot's state recorded.
  void Place(int32_t x, int32_t y, uint32_t end, int32_t user, int32_t target, int32_t lot);

 protected:
  cBoardEffect() = default;
  // The list's lot cell indexes of a saved form, and back.
  std::vector<sSavedEntry> SavedPlayers() const;
  std::vector<sSavedEntry> SavedLots() const;
  void RestoreLists(const std::vector<sSavedEntry>& players, const std::vector<sSavedEntry>& lots);
};

// An owned copy of a bank entry (picture or picture list), freed with its frames.
struct sBankEntryFree {
  void operator()(void* block) const;
};
using OwnedEntry = std::unique_ptr<void, sBankEntryFree>;

#pragma pack(push, 1)
// The saved records; pointer words 0, end time as the time left, the lot as its cell index.
struct sSkillEffectRecord {
  int32_t Task, Layer, Pictures, Animation;
  int32_t PictureNumber;
  int32_t EndTime;
  int32_t X, Y;
  int32_t Skill;
  int32_t Caster;
  int32_t Target;
  int32_t Lot;
  int32_t LotCell;
  int32_t Values[3];
  int32_t TargetCondition;
  int32_t TargetConditionEnd;
  int32_t LotLevel;
  int32_t LotOwner;
  int32_t PlayerCount, PlayerList;
  int32_t LotCount, LotList;
};
struct sCardEffectRecord {
  int32_t Task, Layer, Picture, Fade;
  int32_t PictureKind;
  int32_t EndTime;
  int32_t X, Y;
  int32_t Slot;
  int32_t Kind;
  int32_t User;
  int32_t Target;
  int32_t Lot;
  int32_t LotCell;
  uint8_t Byte1, Byte2;
  uint8_t Unused58[2];
  int32_t Values[3];
  int32_t TargetCondition;
  int32_t TargetConditionEnd;
  int32_t LotLevel;
  int32_t LotOwner;
  int32_t PlayerCount, PlayerList;
  int32_t LotCount, LotList;
};
struct sToolEffectRecord {
  int32_t Task, Layer, Pictures, Loop, Span;
  int32_t OnePass;
  int32_t PictureNumber;
  int32_t EndTime;
  int32_t X, Y;
  int32_t Slot;
  int32_t Kind;
  int32_t User;
  int32_t Target;
  int32_t Lot;
  int32_t LotCell;
  uint8_t ByteValue, Phase;
  uint8_t Unused66[2];
  int32_t Values[3];
  int32_t TargetCondition;
  int32_t TargetConditionEnd;
  int32_t LotLevel;
  int32_t LotOwner;
  int32_t PlayerCount, PlayerList;
  int32_t LotCount, LotList;
};
#pragma pack(pop)
static_assert(sizeof(sSkillEffectRecord) == 96 && sizeof(sCardEffectRecord) == 104 &&
              sizeof(sToolEffectRecord) == 112);
static_assert(offsetof(sSkillEffectRecord, LotCell) == 48 && offsetof(sSkillEffectRecord, LotOwner) == 76);
static_assert(offsetof(sCardEffectRecord, Byte2) == 57 && offsetof(sCardEffectRecord, Values) == 60 &&
              offsetof(sCardEffectRecord, LotList) == 100);
static_assert(offsetof(sToolEffectRecord, Phase) == 65 && offsetof(sToolEffectRecord, Values) == 68 &&
              offsetof(sToolEffectRecord, LotList) == 108);

// A running effect in its saved form: the record, its animation's saved copy and its two lists.
template <class Record, class Animation>
struct sSavedEffect {
  Record Effect{};
  Animation Look{};
  std::vector<sSavedEntry> Players;
  std::vector<sSavedEntry> Lots;
};

class cSkillEffect final : public cBoardEffect {
 public:
  using Saved = sSavedEffect<sSkillEffectRecord, sSpanAnimCopy>;
  cSkillEffect() = default;
  void Finish() override;
  Saved SaveCopy(uint32_t now) const;
  // The record rebuilt on the game clock, with its layer and its animation going on from the saved copy.
  static std::unique_ptr<cSkillEffect> RestoreCopy(const Saved& saved, uint32_t now);

  int32_t PictureNumber = -1;
  int32_t Skill = 0;
  OwnedEntry Pictures;
  cSpanAnimEffect Animation;
};

class cCardEffect final : public cBoardEffect {
 public:
  using Saved = sSavedEffect<sCardEffectRecord, sFadeCopy>;
  cCardEffect() = default;
  void Finish() override;
  Saved SaveCopy(uint32_t now) const;
  static std::unique_ptr<cCardEffect> RestoreCopy(const Saved& saved, uint32_t now);

  int32_t Slot = 0;
  int32_t Kind = 0;
  uint8_t Byte1 = 255;
  uint8_t Byte2 = 255;
  OwnedEntry Picture;
  cFadeEffect Fade;
};

class cToolEffect final : public cBoardEffect {
 public:
  // The looping animation's copy, then the one-pass animation's.
  struct sLooks {
    sLoopAnimCopy Loop;
    sSpanAnimCopy Span;
  };
  using Saved = sSavedEffect<sToolEffectRecord, sLooks>;
  cToolEffect() = default;
  void Finish() override;
  Saved SaveCopy(uint32_t now) const;
  static std::unique_ptr<cToolEffect> RestoreCopy(const Saved& saved, uint32_t now);

  int32_t PictureNumber = -1;
  int32_t OnePass = 0;
  int32_t Slot = 0;
  int32_t Kind = 0;
  uint8_t ByteValue = 0;
  uint8_t Phase = 0;
  OwnedEntry Pictures;
  cLoopAnimEffect Loop;
  cSpanAnimEffect Span;
};

// The three lists of running effects, each in creation order.
struct sBoardEffects {
  std::vector<std::unique_ptr<cSkillEffect>> Skills;
  std::vector<std::unique_ptr<cCardEffect>> Cards;
  std::vector<std::unique_ptr<cToolEffect>> Tools;
};
extern sBoardEffects gBoardEffects;

// The result values the makers take besides the place and time.
struct sEffectValues {
  int32_t User = -1;
  int32_t Target = -1;
  int32_t Lot = -1;  // object index, -1 none
  std::array<int32_t, 3> Values{};
  std::vector<sEffectEntry> Players;
  std::vector<sEffectEntry> Lots;
};

// Picture number of the event animation bank, board pixel position, end time (game clock), the skill.
cSkillEffect& MakeSkillEffect(int32_t picture, int32_t x, int32_t y, uint32_t end, int32_t skill,
                              sEffectValues values);
// Interface bank entry 46 + kind fading above the position.
cCardEffect& MakeCardEffect(int32_t slot, int32_t kind, int32_t x, int32_t y, uint32_t end, uint8_t byte1,
                            uint8_t byte2, sEffectValues values);
// One pass of the list up to the end, or looping at the frame period (ms) while the end is ahead.
cToolEffect& MakeToolEffect(int32_t picture, int32_t onePass, int32_t slot, int32_t kind, int32_t x,
                            int32_t y, uint32_t end, int32_t period, uint8_t byteValue, uint8_t phase,
                            sEffectValues values);

// The frame step: every effect whose end is before the game clock finishes and goes (skills, then cards,
// then tools, each list in order); the others follow the view.
void RunBoardEffects();
// Every effect deleted without its finish step (a game's end, a reset).
void ClearBoardEffects();

}  // namespace client
