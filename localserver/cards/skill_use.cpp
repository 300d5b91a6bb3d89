// Skill use (action code 60): the 47 skills in their handlers; a success pays the skill's cost and is
// announced with event 60, a refusal with event 61 costs nothing.
#include "localserver/cards/skill_use.h"

#include <algorithm>
#include <cstdlib>

#include "localserver/actions/action_steps.h"
#include "localserver/board/board_items.h"
#include "localserver/board/board_simulation.h"
#include "localserver/board/lot_passing.h"
#include "localserver/board/timed_effects.h"
#include "localserver/cards/shared_effects.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/cards/skill_moves.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/board_list_objects.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

using namespace skill_kind;

// The span added to the use's clock for road marks and alliances. The sum wraps in uint32.
constexpr uint32_t kMarkTime = 72000;
// A god is reachable within this many cells on both axes.
constexpr int32_t kGodReach = 3;
// The clock units in one game hour. Example: a duration of 72000 gives 72 hours.
constexpr int32_t kGameHour = 1000;

bool Between(int32_t value, int32_t low, int32_t high) {
  // Both bounds are inclusive.
  return value >= low && value <= high;
}

int32_t Pair(int32_t high, int32_t low) {
  // `low` keeps only its low 16 bits, and `high`'s upper 16 bits are shifted out. Example: Pair(3,
  // 12) = 196620.
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF));
}

// A god of the board that possesses nobody, within reach of the cell on both axes and not of the kinds
// excluded, nearest by straight-line distance (the first of the god list on a tie).
cNPC* NearestFreeGod(int32_t x, int32_t y, bool spareChest) {
  cNPC* nearest = nullptr;
  int64_t best = 0;
  for (cNPC* god : gGameState->Gods) {
    // Dogs are always skipped, and so are gods already attached or not shown.
    if (!god || !god->Shown || god->AttachedSeat != -1 || god->KindRow == kGodDog) continue;
    if (spareChest && god->KindRow == kGodChest) continue;
    const int64_t dx = god->X - x;
    const int64_t dy = god->Y - y;
    if (std::abs(dx) > kGodReach || std::abs(dy) > kGodReach) continue;
    // Squared distance, taken in int64. Example: (2,1) gives 5 and beats (0,3), which gives 9.
    const int64_t distance = dx * dx + dy * dy;
    // The strict `<` keeps the earlier god when two are equally near.
    if (!nearest || distance < best) {
      nearest = god;
      best = distance;
    }
  }
  return nearest;
}

// A skill aimed at a player who passes the permission row: put back, then changed.
template <class Change>
sSkillOutcome OnTarget(cPLAYER* target, int permission, Change change) {
  // A null target and a refused permission both get reason 0.
  if (!target || !target->MayAct(permission)) return SkillRefused();
  // The target's state goes out before `change`, which may fill in the values, the framing and
  // `after`.
  SendPlayerState(target->SeatIndex);
  sSkillOutcome outcome = SkillDone(target->SeatIndex);
  change(*target, outcome);
  return outcome;
}

sSkillOutcome Build(const sSkillUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  // Refused at the top house level or on a held lot. An unowned lot still gains the level.
  if (!lot || lot->Level >= cBUILDIN::kMaxHouseLevel || LotIsHeld(*lot)) return SkillRefused();
  cPLAYER* owner = ActivePlayer(lot->Owner);
  lot->AddLevel();
  if (owner) ++owner->HouseLevels;
  // Value 11 packs the owner's seat and new house count, or is -1 when there is no owner. Value 19
  // is the new level.
  return SkillDone(-1, owner ? Pair(owner->SeatIndex, owner->HouseLevels) : -1, use.value15, lot->Level);
}

sSkillOutcome Demolish(const sSkillUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  // Only lots whose level lies in 1..kMaxLevel can lose a level.
  if (!lot || !Between(lot->Level, 1, cBUILDIN::kMaxLevel)) return SkillRefused();
  // The level and owner are saved first, because LowerLotLevel changes them.
  const int32_t oldLevel = lot->Level;
  const int32_t ownerSeat = lot->Owner;
  cPLAYER* owner = LowerLotLevel(lot, 1);
  // Byte 1 holds the old level, byte 2 the owner seat and byte 3 the new level. Example: levels 3
  // and 2 with seat 1 give 0x02010300. Seat -1 shows as 0xFF.
  const auto bytes = static_cast<int32_t>(static_cast<uint32_t>(oldLevel & 0xFF) << 8 |
                                          static_cast<uint32_t>(ownerSeat & 0xFF) << 16 |
                                          static_cast<uint32_t>(lot->Level & 0xFF) << 24);
  // The owner's count is read for the old level's kind, since the count that changed is that one.
  return SkillDone(-1, bytes, use.value15, owner ? Pair(LevelCount(*owner, oldLevel), owner->LotsOwned) : -1,
                   5);
}

sSkillOutcome Seize(const sSkillUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  cPLAYER& user = *use.user;
  // Refused on an empty lot (level 0), a held lot or the user's own lot.
  if (!lot || lot->Level <= 0 || LotIsHeld(*lot) || lot->Owner == user.SeatIndex) return SkillRefused();
  cPLAYER* owner = ActivePlayer(lot->Owner);
  if (!owner) return SkillRefused();
  GiveLot(*lot, &user);
  // Both players' counts are read after the handover: the old owner's first, then the user's.
  return SkillDone(owner->SeatIndex, Pair(LevelCount(*owner, lot->Level), owner->LotsOwned),
                   Pair(LevelCount(user, lot->Level), user.LotsOwned), Pair(use.value15, lot->Level), 10);
}

// Trading in the company stops for the skill's duration in game hours (72).
sSkillOutcome TradingHalt(const sSkillUse& use) {
  if (!CompanyExists(use.value15)) return SkillRefused();
  // Integer division drops any part of an hour.
  SetTradingHalt(use.value15, gGameState->SkillTable[static_cast<size_t>(kTradingHalt)].Duration / kGameHour);
  return SkillDone(-1, -1, use.value15);
}

sSkillOutcome Rob(const sSkillUse& use) {
  cPLAYER* target = ActivePlayer(use.targetSeat);
  // Checks its own permission row rather than PermissionRowOf.
  if (!target || target == use.user || !target->MayAct(permission_row::kRob)) return SkillRefused();
  sPlunder taken;
  const int result = Plunder(*use.user, *target, &taken);
  if (result != 0) {
    // On a refusal (reason 1 or 2 from Plunder) the target seat is still written into the buffer.
    gGameState->ActionBuffer.Skill.Target = static_cast<uint8_t>(target->SeatIndex);
    return SkillRefused(result);
  }
  // Sends whether a tool was taken, both slots packed by Pair, and the kind, for framing 30.
  return SkillDone(target->SeatIndex, taken.Tool, Pair(taken.TargetSlot, taken.UserSlot), taken.Kind, 30);
}

sSkillOutcome Steal(const sSkillUse& use) {
  cPLAYER* target = ActivePlayer(use.targetSeat);
  if (!target || target == use.user) return SkillRefused();
  return OnTarget(target, permission_row::kSteal, [&use](cPLAYER& victim, sSkillOutcome& outcome) {
    // Pays inside the change and sets `paid`, so UseSkill does not charge a second time.
    PaySkillCost(use.user, use.skill);
    outcome.paid = true;
    sPlayerBlock& from = victim.PlayerBlock;
    sPlayerBlock& to = use.user->PlayerBlock;
    // A third of the target's points, rounded down; negative points give 0. Example: 100 gives 33.
    // Anything past kPointsCap on the user's side is lost.
    const int32_t amount = std::max(from.Points, 0) / 3;
    from.Points -= amount;
    to.Points = std::min(to.Points + amount, kPointsCap);
    outcome.values[0] = to.Points;
    outcome.values[1] = from.Points;
    outcome.values[2] = amount;
    outcome.framing = 30;
  });
}

sSkillOutcome PickUp(const sSkillUse& use) {
  cITEM* item = FindItem(use.value15);
  if (!item || !Between(item->ItemType, 0, kToolKinds - 1)) return SkillRefused();
  const int slot = use.user->FreeToolSlot();
  // Reason 1 when the user has no free tool slot.
  if (slot < 0) return SkillRefused(1);
  use.user->PlayerBlock.ToolSlots[slot] = item->ItemType;
  sSkillOutcome outcome = SkillDone(-1, slot, item->ItemType, Pair(item->X, item->Y));
  // The item is removed only after event 60 goes out, and it is looked up again by serial at that
  // point.
  outcome.after = [serial = item->Serial] {
    if (cITEM* picked = FindItem(serial)) RemoveFromBoard(picked);
  };
  return outcome;
}

sSkillOutcome LotMark(const sSkillUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  const auto end = static_cast<int32_t>(use.now + kMarkTime);
  // Price rise doubles fines; seal marks the lots as sealed.
  const int32_t mark = use.skill == kPriceRise ? cBUILDIN::kMarkFinesDoubled : cBUILDIN::kMarkSealed;
  if (!lot || !MarkRoadSection(*lot, mark, end)) return SkillRefused();
  // Only the seal earns framing (10).
  return SkillDone(-1, use.value15, end, -1, use.skill == kSeal ? 10 : 0);
}

sSkillOutcome KnockBack(const sSkillUse& use, cPLAYER* target) {
  return OnTarget(target, PermissionRowOf(use.skill), [&use](cPLAYER& victim, sSkillOutcome& outcome) {
    const int32_t end = use.EndTime();
    victim.StartFaint(end, use.user->SeatIndex);
    // The knock-back cell is one step in the direction FreeDirection returns.
    const int32_t direction = victim.FreeDirection();
    const int32_t x = victim.CellX + mapdoc::kDirectionDx[direction];
    const int32_t y = victim.CellY + mapdoc::kDirectionDy[direction];
    outcome.values[0] = end;
    outcome.values[1] = x;
    outcome.values[2] = y;
    outcome.framing = 30;
    // The move runs after event 60. It happens only when the player is still active and CellSym
    // reports something at the cell.
    outcome.after = [seat = victim.SeatIndex, x, y] {
      if (cPLAYER* moved = ActivePlayer(seat); moved && CellSym(x, y)) moved->MoveTo(x, y);
    };
  });
}

sSkillOutcome CallGod(const sSkillUse& use, cPLAYER* target, int permission, bool spareChest) {
  // A player who already holds a god is refused.
  if (!target || target->PlayerBlock.God != -1 || !target->MayAct(permission)) return SkillRefused();
  cNPC* god = NearestFreeGod(target->CellX, target->CellY, spareChest);
  if (!god) return SkillRefused();
  SendPlayerState(target->SeatIndex);
  PlaceItemAtPlayer(god, target);
  // Invoke god earns no framing; summon and curse earn 30.
  return SkillDone(target->SeatIndex, god->KindRow, -1, -1, use.skill == kInvokeGod ? 0 : 30);
}

// Skills that start a condition on their target: faint, freeze, or a counted condition.
sSkillOutcome Condition(const sSkillUse& use, cPLAYER* target, int permission) {
  return OnTarget(target, permission, [&use](cPLAYER& victim, sSkillOutcome& outcome) {
    const int32_t skill = use.skill;
    // The table duration is used as a count for the counted conditions. Long stun and freeze use a
    // clock end instead.
    const int32_t count = gGameState->SkillTable[static_cast<size_t>(skill)].Duration;
    int32_t value = count;
    if (Between(skill, kFirstLongStun, kLastLongStun)) {
      value = use.EndTime();
      victim.StartFaint(value, use.user->SeatIndex);
    } else if (Between(skill, kFirstFreeze, kLastFreeze)) {
      value = use.EndTime();
      victim.StartFrozen(value, use.user->SeatIndex);
    } else if (skill == kRoadHog) {
      victim.StartRoadHog(count);
    } else if (skill == kInvincible) {
      victim.StartInvincible(count);
    } else if (skill == kFlight) {
      victim.StartFloating(count);
    } else if (skill == kInvisibility) {
      victim.StartInvisible(count);
    } else {
      // Given how Apply routes skills, only the sleepwalk range reaches this branch.
      victim.StartSleepwalk(count);
    }
    outcome.values[0] = value;
    const bool harmless = skill == kInvincible || skill == kFlight || skill == kInvisibility;
    // Framing is 0 for the three self-help conditions, 10 for road hog and 30 for the rest.
    outcome.framing = harmless ? 0 : skill == kRoadHog ? 10 : 30;
  });
}

sSkillOutcome Apply(const sSkillUse& use) {
  const int32_t skill = use.skill;
  cPLAYER* target = ActivePlayer(use.targetSeat);
  // The numbered ranges are tested before the switch, since the switch has no case for their
  // members.
  if (Between(skill, kFirstKnockBack, kLastKnockBack)) return KnockBack(use, target);
  if (Between(skill, kFirstLongStun, kLastLongStun) || Between(skill, kFirstFreeze, kLastFreeze) ||
      Between(skill, kFirstSleepwalk, kLastSleepwalk))
    return Condition(use, target, PermissionRowOf(skill));
  if (Between(skill, kFirstAreaFreeze, kLastAreaFreeze)) return AreaFreeze(use);
  switch (skill) {
    case kBuild:
      return Build(use);
    case kDemolish:
      return Demolish(use);
    case kSeize:
      return Seize(use);
    case kTradingHalt:
      return TradingHalt(use);
    case kRob:
      return Rob(use);
    case kSteal:
      return Steal(use);
    case kKidnap:
      return OnTarget(target, permission_row::kKidnap, [&use](cPLAYER& victim, sSkillOutcome& outcome) {
        const int32_t end = use.EndTime();
        outcome.values[0] = end;
        outcome.framing = 30;
        // The kidnap runs after event 60, and both seats are looked up again at that point.
        outcome.after = [user = use.user->SeatIndex, seat = victim.SeatIndex, end] {
          cPLAYER* kidnapper = ActivePlayer(user);
          cPLAYER* taken = ActivePlayer(seat);
          if (kidnapper && taken) kidnapper->KnockDown(taken, end);
        };
      });
    case kPickUp:
      return PickUp(use);
    case kRoadHog:
      return Condition(use, target, permission_row::kRoadHogSkill);
    case kPurify:
      return OnTarget(target, permission_row::kPurify, [](cPLAYER& victim, sSkillOutcome&) {
        // Clears the condition and its end; nothing else is sent as a value.
        victim.PlayerBlock.Condition = kConditionNone;
        victim.PlayerBlock.ConditionEnd = 0;
      });
    case kPriceRise:
    case kSeal:
      return LotMark(use);
    case kAlliance:
      return OnTarget(target, permission_row::kAllianceSkill,
                      [&use](cPLAYER& victim, sSkillOutcome& outcome) {
                        // The alliance lasts kMarkTime from now.
                        const auto end = static_cast<int32_t>(use.now + kMarkTime);
                        victim.JoinTeamOf(*use.user, end);
                        outcome.values[0] = end;
                      });
    case kSummon:
    case kCurse:
      return CallGod(use, target, PermissionRowOf(skill), false);
    case kInvokeGod:
      return CallGod(use, use.user, PermissionRowOf(skill), true);
    case kInvincible:
      return Condition(use, target, PermissionRowOf(skill));
    case kFlight:
      // Flight and invisibility always act on the user; invincibility acts on the chosen target.
      return Condition(use, use.user, PermissionRowOf(skill));
    case kInvisibility:
      return Condition(use, use.user, PermissionRowOf(skill));
    case kGather:
      return Gather(use);
    case kBlastAway:
      return BlastAway(use);
    case kDemonPot:
      return DemonPot(use);
    default:
      return SkillRefused();
  }
}

}  // namespace

void UseSkill() {
  cGameState* game = gGameState;
  sGameAction& action = game->ActionBuffer;
  // Both values are read as int8_t, so a raw value of 128 or more turns negative and the skill is
  // dropped.
  const auto skill = static_cast<int8_t>(action.Skill.Skill);
  const auto userSeat = static_cast<int8_t>(action.Skill.CasterSeat);
  cPLAYER* user = ActivePlayer(userSeat);
  // Skills without a rule (the charge among them) send nothing.
  if (!user || skill < 0 || skill >= kSkillCount || skill == kCharge) return;
  // Skill value 0 is the target seat and value 1 the lot, company or object serial.
  const sSkillUse use{user, skill, action.Skill.Values[0], action.Skill.Values[1], game->Now()};
  const uint32_t generation = game->Generation;
  const sSkillOutcome outcome = Apply(use);
  // When GameIsCurrent no longer reports the saved generation after Apply, nothing is sent and no
  // framing is added.
  if (!GameIsCurrent(generation)) return;
  if (!outcome.ok) {
    // Event 61 carries the handler's reason; no cost is taken.
    SendSkillFailed(static_cast<uint8_t>(skill), static_cast<uint8_t>(userSeat), outcome.reason);
    return;
  }
  // Handlers that sent their own events are skipped here. For the others the cost is taken unless
  // already paid, then event 60 goes out, and only then does `after` run.
  if (!outcome.sent) {
    if (!outcome.paid) PaySkillCost(user, skill);
    SendSkillOutcome(use, outcome);
    if (outcome.after) outcome.after();
  }
  // Framing is added only when positive and only when the game is still current after `after` has
  // run.
  if (outcome.framing > 0 && GameIsCurrent(generation)) {
    AddFraming(user, outcome.framing);
    SendFramingStats(userSeat);
  }
}

}  // namespace localserver
