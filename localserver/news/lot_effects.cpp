// Lot effects: prices, fine and build cost, the level with the owner's counters in step, and the owner.
#include <cstdint>

#include "localserver/board/board_items.h"
#include "localserver/game/game_state.h"
#include "localserver/news/effect_codes.h"
#include "localserver/news/effect_engine.h"
#include "localserver/player/server_player.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

enum : int32_t {
  kSubjectBasePrice = 36,
  kSubjectBaseFine = 37,
  kSubjectBuildCost = 38,
  kSubjectLevel = 39,
  kSubjectOwner = 40,
  kSubjectScaledBasePrice = 72,
  kSubjectScaledBuildCost = 74,
};

constexpr uint8_t kNoOwner = 255;

int32_t* PriceField(cBUILDIN& lot, int32_t subject) {
  switch (subject) {
    case kSubjectBasePrice:
      return &lot.BasePrice;
    case kSubjectBaseFine:
      return &lot.BaseFine;
    default:
      return &lot.BuildCost;
  }
}

void ChangePrice(cBUILDIN& lot, int32_t subject, int32_t op, int64_t a, int32_t percent, int32_t slot,
                 int32_t cause) {
  int32_t* field = PriceField(lot, subject);
  *field = OperatePrice(*field, op, a, percent);
  // 'B' base price, 'C' base fine, 'D' build cost.
  SendEffectTransaction(0, static_cast<uint8_t>('B' + (subject - kSubjectBasePrice)),
                        static_cast<uint8_t>(cause), slot, *field);
}

// The lot goes back to the bank empty: its owner's counters lose it, an auction or hold ends.
void ClearLot(cBUILDIN& lot, cPLAYER* owner) {
  if (owner) owner->CountLot(lot, -1);
  lot.ResetLot();
}

// The new level of a lot; its owner's counters follow by taking the lot out at the old level and back in at
// the new one.
void MoveLevel(cBUILDIN& lot, cPLAYER* owner, int32_t level) {
  if (owner) owner->CountLot(lot, -1);
  lot.SetLevel(level);
  if (owner) owner->CountLot(lot, +1);
}

void ChangeLevel(cBUILDIN& lot, int32_t op, int32_t a) {
  cPLAYER* owner = SeatPlayer(lot.Owner);
  const int32_t level = lot.Level;
  const bool houses = level >= 0 && level <= cBUILDIN::kMaxHouseLevel;
  switch (op) {
    case kOpSet:
      // A level outside 0-10 is not a level: nothing changes.
      if (a == 0) {
        ClearLot(lot, owner);
      } else if (a > 0 && a <= cBUILDIN::kMaxLevel) {
        MoveLevel(lot, owner, a);
      }
      break;
    case kOpAdd:
    case kOpPercent:
      // Percent multiplies the level (not divided by 100); houses stay within 0-8.
      if (houses)
        MoveLevel(
            lot, owner,
            ClampTo(op == kOpAdd ? int64_t{level} + a : int64_t{level} * a, 0, cBUILDIN::kMaxHouseLevel));
      break;
    case kOpSubtract:
      if (level == 0) break;
      if (!houses) {
        ClearLot(lot, owner);
      } else {
        const int32_t lower = ClampTo(int64_t{level} - a, 0, cBUILDIN::kMaxHouseLevel);
        if (lower == 0) {
          ClearLot(lot, owner);
        } else {
          MoveLevel(lot, owner, lower);
        }
      }
      break;
    default:
      break;
  }
}

// The lot has no owner after this; the level stays.
void DropOwner(cBUILDIN& lot) {
  if (cPLAYER* owner = SeatPlayer(lot.Owner)) {
    owner->CountLot(lot, -1);
    lot.Owner = -1;
  } else {
    lot.Owner = -1;
    lot.ReleaseMarks(true);
  }
}

}  // namespace

void ApplyLotEffect(const sNewsItem& item, cBUILDIN& lot, int32_t slot, int32_t cause) {
  const int32_t subject = item.Subject;
  const int32_t op = item.Operation;
  if (subject >= kSubjectBasePrice && subject <= kSubjectBuildCost) {
    ChangePrice(lot, subject, op, item.Amount, item.Amount, slot, cause);
  } else if (subject == kSubjectLevel) {
    ChangeLevel(lot, op, item.Amount);
    SendEffectTransaction(0, 'E', static_cast<uint8_t>(lot.Level), slot, cause);
  } else if (subject == kSubjectOwner) {
    DropOwner(lot);
    SendEffectTransaction(0, 'F', kNoOwner, slot, cause);
  } else if (subject >= kSubjectScaledBasePrice && subject <= kSubjectScaledBuildCost) {
    // The amount times the price index; percent keeps the plain amount.
    const int64_t scaled = int64_t{item.Amount} * gGameState->PriceIndex;
    ChangePrice(lot, subject - kSubjectScaledBasePrice + kSubjectBasePrice, op, scaled, item.Amount, slot,
                cause);
  }
}

}  // namespace localserver
