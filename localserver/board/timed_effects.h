// Effects that fire later than their use (group raise, group wreck, demolition, the nuclear tool) and the
// lot marks that run out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "localserver/cards/card_kinds.h"
#include "localserver/cards/tool_kinds.h"

namespace localserver {

class cPLAYER;
class cBUILDIN;

#pragma pack(push, 1)

// Also the saved form.
struct sTimedEffect {
  // The card or tool kind that made the effect.
  enum : int32_t {
    kRaiseGroup = card_kind::kAngel,
    kWreckGroup = card_kind::kDemon,
    kDemolish = card_kind::kMonster,
    kNuclear = tool_kind::kNuclear,
  };

  uint8_t IsSkill;  // 1 skill effect (kinds 5-7), 0 tool effect (kind 10)
  uint8_t Unused1[3];
  int32_t SkillOrTool;
  int32_t EffectKind;
  uint32_t FireTime;
  int32_t UserSeat;
  int32_t Target;  // lot (object index) for kinds 5-7, cell x for kind 10
  int32_t CellY;
  int32_t Phase;  // kind 10: 0 warning, 1 blast

  void Fire() const;
};

struct sLotMark {
  int32_t Lot;  // object index
  uint32_t EndTime;
  int32_t Kind;  // 0x100 price rise, 0x200 seal
};

#pragma pack(pop)

static_assert(sizeof(sTimedEffect) == 32 && offsetof(sTimedEffect, FireTime) == 12);
static_assert(offsetof(sTimedEffect, Phase) == 28);
static_assert(sizeof(sLotMark) == 12);

// The tick step: fires and removes the effects that are due, then drops the lot marks that ran out.
void ExpireTimedEffects();
// Takes n levels off a lot (0: all of them); returns its previous owner's player, or null.
cPLAYER* LowerLotLevel(cBUILDIN* lot, int32_t n);

}  // namespace localserver
