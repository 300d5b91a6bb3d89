// Effects that fire later than their use, and lot marks that run out.
#include "localserver/board/timed_effects.h"

#include <algorithm>

#include "localserver/board/board_items.h"
#include "localserver/board/lot_passing.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/economy/auctions.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_objects.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// The blast square reaches this many cells to each side of the target, clipped to the map.
constexpr int32_t kBlastRadius = 4;
// The ring count passed to CollectCellsAround for the lots the blast hits.
constexpr int32_t kBlastRings = 4;
// Players hit by the blast faint until this long after FireTime.
constexpr uint32_t kFaintAfterBlast = 26600;
constexpr uint32_t kBlastShown = 2600;
// The warning order runs until FireTime plus this, and the blast order until FireTime plus
// kBlastShown.
constexpr uint32_t kWarningShown = 10000;

// Whole removal: level 0, no owner, an auction cancelled and the marks cleared.
void ClearLot(cBUILDIN* lot) {
  // Cancels an auction only when the auction is the lot's sole mark.
  lot->SetLevel(0);
  lot->Owner = -1;
  if (lot->MarkFlags == cBUILDIN::kMarkAuction) CancelLotAuction(lot);
  lot->MarkFlags = 0;
}

// Every member of the lot's group, the lot alone when it has none.
template <class Visit>
void ForEachInGroup(cBUILDIN* lot, Visit visit) {
  // A null GroupFirst means the lot has no group.
  if (!lot->GroupFirst) {
    visit(lot);
    return;
  }
  for (cBUILDIN* member = lot->GroupFirst; member; member = member->GroupNext) visit(member);
}

// When the user has left, his energy and points are sent as 0. The time sent is FireTime + lead.
void SendSkillOutcome(const sTimedEffect& effect, cPLAYER* user, uint8_t result, uint32_t lead) {
  SendSkillResult(result, static_cast<uint8_t>(effect.UserSeat), user ? user->PlayerBlock.Energy : 0,
                  user ? user->PlayerBlock.Points : 0, effect.Target,
                  static_cast<int32_t>(effect.FireTime + lead));
}

// Raises each member below kMaxHouseLevel by one level, and each such member's owner gains one
// HouseLevels. The effect fails only when no member could be raised.
void RaiseGroup(const sTimedEffect& effect, cPLAYER* user, cBUILDIN* lot) {
  bool raised = false;
  ForEachInGroup(lot, [&raised](cBUILDIN* member) {
    if (member->Level >= cBUILDIN::kMaxHouseLevel) return;
    member->AddLevel();
    if (cPLAYER* owner = SeatPlayer(member->Owner)) ++owner->HouseLevels;
    raised = true;
  });
  if (raised) {
    SendSkillOutcome(effect, user, skill_kind::kRaisedResult, 2000);
  } else {
    SendCardFailed(static_cast<uint8_t>(effect.EffectKind), static_cast<uint8_t>(effect.UserSeat), 0);
  }
}

// Members at level 9 or above, or at 2 or below, lose every level; levels 3 to 8 lose 3. Framing
// is 5 for levels 9 and up, 5 × level for the low levels, and 15 otherwise, given only when an
// owner is returned. Example: level 5 drops to 2 for 15 points; level 2 drops to 0 for 10.
void WreckGroup(const sTimedEffect& effect, cPLAYER* user, cBUILDIN* lot) {
  bool any = false;
  ForEachInGroup(lot, [&any, user](cBUILDIN* member) {
    const int32_t level = member->Level;
    if (level == 0) return;
    any = true;
    const bool whole = level >= 9 || level <= 2;
    if (LowerLotLevel(member, whole ? 0 : 3)) AddFraming(user, level >= 9 ? 5 : whole ? 5 * level : 15);
  });
  if (!any) {
    SendCardFailed(static_cast<uint8_t>(effect.EffectKind), static_cast<uint8_t>(effect.UserSeat), 0);
  } else {
    SendSkillOutcome(effect, user, skill_kind::kWreckedResult, 1400);
  }
  SendFramingStats(effect.UserSeat);
}

void Demolish(const sTimedEffect& effect, cPLAYER* user, cBUILDIN* lot) {
  const int32_t level = lot->Level;
  if (level == 0) {
    SendCardFailed(static_cast<uint8_t>(effect.EffectKind), static_cast<uint8_t>(effect.UserSeat), 0);
    return;
  }
  cPLAYER* owner = LowerLotLevel(lot, 0);
  // Framing is counted only for a lot that had an owner.
  if (owner) AddFraming(user, level >= 9 ? 5 : 5 * level);
  // The old level goes in the target byte (+7), the effect kind in the byte after it, the owner's lot
  // count in the short (+9).
  sGameActionSkill& result = gGameState->ActionBuffer.Skill;
  result.Target = static_cast<uint8_t>(level);
  result.Extra = static_cast<uint8_t>(effect.EffectKind);
  result.Small = static_cast<uint16_t>(owner ? owner->LotsOwned : 0);
  SendSkillOutcome(effect, user, skill_kind::kDemolishedResult, 2000);
  SendFramingStats(effect.UserSeat);
}

// Hits players, lots and loose items within reach of the target. Each player in the square who may
// be hit faints, loses his vehicle and bomb, adds 20 framing and sets his seat bit in victims.
// Lots in the rings lose every level. Each loose item in the square adds 10.
void NuclearBlast(const sTimedEffect& effect, cPLAYER* user) {
  cGameState* game = gGameState;
  // Without a map the width is 0, so x1 is -1, below x0, and no cell falls inside the square.
  const int32_t width = game->Map ? game->Map->Grid.width : 0;
  const int32_t height = game->Map ? game->Map->Grid.height : 0;
  const int32_t x0 = std::max(effect.Target - kBlastRadius, 0);
  const int32_t x1 = std::min(effect.Target + kBlastRadius, width - 1);
  const int32_t y0 = std::max(effect.CellY - kBlastRadius, 0);
  const int32_t y1 = std::min(effect.CellY + kBlastRadius, height - 1);
  auto inSquare = [=](int32_t x, int32_t y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
  const int32_t faintEnd = static_cast<int32_t>(effect.FireTime + kFaintAfterBlast);
  int32_t victims = 0;
  for (int seat = 0; seat < std::min(game->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = game->Players[static_cast<size_t>(seat)];
    if (!player || !inSquare(player->CellX, player->CellY) || !player->MayAct(permission_row::kNuclear))
      continue;
    SendPlayerState(seat);
    player->StartFaint(faintEnd, effect.UserSeat);
    player->PlayerBlock.Vehicle = kVehicleNone;
    player->DropCarriedBomb();
    AddFraming(user, 20);
    // Bit n marks seat n; seats 0 and 2 give 5.
    victims |= 1 << seat;
  }
  for (const sCellPoint& cell : CollectCellsAround(effect.Target, effect.CellY, kBlastRings)) {
    cBoardObject* object = game->Map->ObjectAt(cell.X, cell.Y);
    if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
    auto* lot = static_cast<cBUILDIN*>(object);
    const int32_t level = lot->Level;
    if (level == 0) continue;
    LowerLotLevel(lot, 0);
    AddFraming(user, level >= 9 ? 5 : 5 * level);
  }
  SendToolResult(static_cast<uint8_t>(effect.SkillOrTool), static_cast<uint8_t>(effect.EffectKind),
                 static_cast<uint8_t>(effect.UserSeat), 2,
                 static_cast<int32_t>((static_cast<uint32_t>(effect.Target) << 16) |
                                      static_cast<uint16_t>(effect.CellY)),
                 victims, faintEnd, static_cast<int32_t>(effect.FireTime + kBlastShown));
  cITEM* item = game->ItemList.Head();
  while (item) {
    cITEM* next = item->Next();
    // Carried items are spared.
    if (item->Carried != 1 && inSquare(item->X, item->Y)) {
      game->SendOrder8(item->Serial, CellWord(item->X, item->Y), 0, kOrderRemoved);
      UnlinkItem(item);
      delete item;
      AddFraming(user, 10);
    }
    item = next;
  }
  SendFramingStats(effect.UserSeat);
}

}  // namespace

// A skill acts on the lot at Target, and a missing lot fails. Non-skill effects act only for
// kNuclear: phase 0 sends the warning, and any other phase sets off the blast.
void sTimedEffect::Fire() const {
  cPLAYER* user = SeatPlayer(UserSeat);
  if (IsSkill == 1) {
    cBUILDIN* lot = LotAt(Target);
    // A lot that no longer exists fails like one without levels.
    if (!lot) {
      SendCardFailed(static_cast<uint8_t>(EffectKind), static_cast<uint8_t>(UserSeat), 0);
      return;
    }
    switch (EffectKind) {
      case kRaiseGroup:
        RaiseGroup(*this, user, lot);
        break;
      case kWreckGroup:
        WreckGroup(*this, user, lot);
        break;
      case kDemolish:
        Demolish(*this, user, lot);
        break;
      default:
        break;
    }
    return;
  }
  if (EffectKind != kNuclear) return;
  if (Phase == 0) {
    SendToolResult(static_cast<uint8_t>(SkillOrTool), static_cast<uint8_t>(EffectKind),
                   static_cast<uint8_t>(UserSeat), 1,
                   static_cast<int32_t>((static_cast<uint32_t>(Target) << 16) | static_cast<uint16_t>(CellY)),
                   0, 0, static_cast<int32_t>(FireTime + kWarningShown));
  } else {
    NuclearBlast(*this, user);
  }
}

// Effects fire once FireTime < now. Each effect is copied and erased before Fire runs, and i is
// not advanced after an erase, because the next entry moves into that slot.
void ExpireTimedEffects() {
  cGameState* game = gGameState;
  const uint32_t now = game->Now();
  for (size_t i = 0; i < game->TimedEffects.size();) {
    if (game->TimedEffects[i].FireTime < now) {
      const sTimedEffect effect = game->TimedEffects[i];
      game->TimedEffects.erase(game->TimedEffects.begin() + static_cast<std::ptrdiff_t>(i));
      effect.Fire();
    } else {
      ++i;
    }
  }
  // A mark expires once EndTime < now. Only members whose flags hold the kind and whose MarkEnd
  // equals this EndTime are cleared, so a mark renewed with a later end survives. The expiry is
  // sent even when the lot is gone.
  for (size_t i = 0; i < game->LotMarks.size();) {
    const sLotMark mark = game->LotMarks[i];
    if (mark.EndTime >= now) {
      ++i;
      continue;
    }
    if (cBUILDIN* lot = LotAt(mark.Lot)) {
      ForEachInGroup(lot, [&mark](cBUILDIN* member) {
        if ((member->MarkFlags & mark.Kind) && static_cast<uint32_t>(member->MarkEnd) == mark.EndTime) {
          member->MarkFlags &= ~mark.Kind;
          member->MarkEnd = 0;
        }
      });
    }
    SendMarkExpired(mark.Lot, mark.Kind, static_cast<int32_t>(mark.EndTime));
    game->LotMarks.erase(game->LotMarks.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Returns the owner, or null when the lot has no levels or no owner. A lot at level 9 or above, or
// an n ≤ 0 or n ≥ level, loses everything. Level 5 with n = 3 gives level 2, with 3 levels lost; n
// = 7 removes all 5.
cPLAYER* LowerLotLevel(cBUILDIN* lot, int32_t n) {
  const int32_t level = lot->Level;
  if (level == 0) return nullptr;
  cPLAYER* owner = SeatPlayer(lot->Owner);
  // More levels than it has take them all.
  const bool all = n <= 0 || level >= 9 || n >= level;
  const int32_t lost = all ? level : n;
  if (all) {
    ClearLot(lot);
  } else {
    lot->SetLevel(level - n);
  }
  if (owner) {
    owner->LoseBuildingLevels(level, lost);
    // The owner's lot count drops only when the lot reaches level 0.
    if (lot->Level == 0) --owner->LotsOwned;
  }
  return owner;
}

}  // namespace localserver
