// The computer player's skill targets: one rule per skill, or per group of skills that share it.
#include <cstdlib>

#include "client/ai/board_probe.h"
#include "client/ai/item_rules.h"
#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/play/item_uses.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/cards/skill_kinds.h"
#include "localserver/player/permission_rows.h"
#include "mapdoc/map_cells.h"

namespace client {
namespace {

using namespace localserver::skill_kind;

constexpr int32_t kCloseReach = 3;
constexpr uint8_t kGourdOnGod = 1;
constexpr uint8_t kGourdOnItem = 2;

bool Among(int32_t value, int32_t from, int32_t to) {
  return value >= from && value <= to;
}

uint32_t Random(uint32_t n) {
  return engine::RandomBelow(n);
}

uint32_t HalfCount() {
  return static_cast<uint32_t>(PlayerCount() / 2);
}

// random(player count / 2 + 1) came out 0 (unlikely with many players).
bool RarelyByCount() {
  return Random(HalfCount() + 1) == 0;
}

bool OtherTeam(const cPLAYER& player, const cPLAYER& other) {
  return other.Block.Team != player.Block.Team;
}

bool WanderingGod(const cNPC& npc) {
  return npc.Holder < 0 && Among(static_cast<int32_t>(npc.Number), 2, 4);
}

const cBUILDIN* LotBesidePlayer(const cPLAYER& player) {
  return LotBesideCell(player.CellX, player.CellY, nullptr);
}

int32_t IndexOf(const cBUILDIN& lot) {
  return static_cast<int32_t>(lot.ObjectIndex);
}

bool AimAtLot(const cBUILDIN* lot, sAiAim* aim) {
  if (!lot) return false;
  aim->A = IndexOf(*lot);
  return true;
}

bool AimAtSeat(int32_t seat, sAiAim* aim) {
  if (seat < 0) return false;
  aim->Target = static_cast<uint8_t>(seat);
  return true;
}

// The block of the lot holds more lots of other teams than of the player's team and than ownerless ones.
bool OthersRule(const sBlockCounts& counts) {
  return counts.Others > counts.Team && counts.Others > counts.Free;
}

// The block of the lot holds more lots of the player's team than of other teams and than ownerless ones.
bool TeamRule(const sBlockCounts& counts) {
  return counts.Team > counts.Others && counts.Team > counts.Free;
}

// Skill 3: the company the most-grudged seat and the player both hold where the player has most at stake.
// Each of that seat's holdings walks the player's own list from its head up to (not including) the first
// holding of that company; every holding walked is a candidate, repeats allowed (intended).
bool AimHaltTrading(const cPLAYER& player, sAiAim* aim) {
  const cPLAYER* grudged = PlayerAtSeat(HighestGrudgeSeat(player, PlayerCount()));
  if (!grudged) return false;
  const cGameWorld& world = *gGameWorld;
  const localserver::sStockHolding* best = nullptr;
  int64_t bestStake = 0;
  for (const localserver::sStockHolding* theirs = grudged->HoldingsHead; theirs; theirs = theirs->Next) {
    for (const localserver::sStockHolding* mine = player.HoldingsHead;
         mine && mine->Company != theirs->Company; mine = mine->Next) {
      if (mine->Company < 0 || mine->Company >= world.StockCount()) continue;
      if (world.Companies[static_cast<size_t>(mine->Company)].SuspendHours > 0) continue;
      const int64_t stake = int64_t{mine->Shares} * mine->AveragePrice;
      if (!best || stake > bestStake) {
        best = mine;
        bestStake = stake;
      }
    }
  }
  if (!best) return false;
  aim->A = best->Company;
  return true;
}

// Skills 4 and 5: the nearest player ahead as the local player's use finds it (nobody while no use of the
// local player is pending, intended), of another team.
const cPLAYER* RivalAhead(const cPLAYER& player) {
  const cPLAYER* other = PlayerAtSeat(NearestPlayerAhead(player.Facing, player.PixelX, player.PixelY));
  return other && OtherTeam(player, *other) ? other : nullptr;
}

bool HoldsAny(const int32_t (&slots)[localserver::kPlayerCardSlots]) {
  for (int32_t kind : slots) {
    if (kind >= 0) return true;
  }
  return false;
}

bool AimRobbery(const cPLAYER& player, sAiAim* aim) {
  const cPLAYER* other = RivalAhead(player);
  if (!other) return false;
  const bool takesCard = other->MayAct(localserver::permission_row::kRob) && HoldsAny(other->Block.CardSlots);
  if (!takesCard && !HoldsAny(other->Block.ToolSlots)) return false;
  return AimAtSeat(other->Seat, aim);
}

bool AimTheft(const cPLAYER& player, sAiAim* aim) {
  const cPLAYER* other = RivalAhead(player);
  if (!other || !other->MayAct(localserver::permission_row::kSteal) ||
      other->Block.Points <= player.Block.Points)
    return false;
  return AimAtSeat(other->Seat, aim);
}

bool AimKidnap(const cPLAYER& player, sAiAim* aim) {
  const cBUILDIN* lot = LotBesidePlayer(player);
  if (!lot || lot->Owner < 0 || TeamOfSeat(lot->Owner) != player.Block.Team) return false;
  const int32_t seat = FirstSeatInWindow(player, [&player](const cPLAYER& other) {
    return &other != &player && OtherTeam(player, other) &&
           other.MayAct(localserver::permission_row::kKidnap);
  });
  return seat >= 0 && Random(HalfCount()) == 0 && AimAtSeat(seat, aim);
}

// Skill 10: the first lot in board order within the window, not raised, of a block not looked at just
// before, whose block is at most twice the player's team's lots in it.
bool AimRaisePrice(const cPLAYER& player, sAiAim* aim) {
  const cBUILDIN* lastBlock = nullptr;
  for (const cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (!InWindowAt(player, lot->PixelX, lot->PixelY) || lot->StateFlags == cBUILDIN::kRaisedSign) continue;
    const cBUILDIN* block = BlockFirst(*lot);
    if (block == lastBlock) continue;
    lastBlock = block;
    const sBlockCounts counts = CountBlock(*lot, player);
    if (counts.Size() <= 2 * counts.Team) return AimAtLot(lot, aim);
  }
  return false;
}

bool AimAllianceSkill(const cPLAYER& player, sAiAim* aim) {
  const cPLAYER* other = PlayerAtSeat(static_cast<int32_t>(Random(static_cast<uint32_t>(PlayerCount()))));
  if (!other || other == &player || !InWindow(player, *other) || !OtherTeam(player, *other)) return false;
  return AimAtSeat(other->Seat, aim);
}

// Skills 23-26: the first player 1, 2 or 3 cells straight ahead (list order on each cell).
bool AimClose(const cPLAYER& player, int action, sAiAim* aim) {
  const int32_t facing = player.Facing & 3;
  for (int32_t step = 1; step <= kCloseReach; ++step) {
    const int32_t x = player.CellX + step * mapdoc::kDirectionDx[facing];
    const int32_t y = player.CellY + step * mapdoc::kDirectionDy[facing];
    for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
      if (other->CellX == x && other->CellY == y && other->MayAct(action) && OtherTeam(player, *other))
        return AimAtSeat(other->Seat, aim);
    }
  }
  return false;
}

// Skills 27 and 28: a player of another team without a god near a wandering god within the window.
bool AimGodCall(const cPLAYER& player, int action, sAiAim* aim) {
  const cNPC* god = nullptr;
  for (const cNPC* npc = gGameWorld->Npcs.List.Head(); npc && !god; npc = npc->Next()) {
    if (WanderingGod(*npc) && InWindowAt(player, npc->PixelX, npc->PixelY)) god = npc;
  }
  if (!god) return false;
  const int32_t count = PlayerCount();
  for (int32_t seat = 0; seat < count; ++seat) {
    const cPLAYER* other = PlayerAtSeat(seat);
    if (!other || !WithinTwoCells(god->X, god->Y, *other) || !OtherTeam(player, *other) ||
        other->Block.God != -1 || !other->MayAct(action))
      continue;
    return RarelyByCount() && AimAtSeat(seat, aim);
  }
  return false;
}

// Skills 29 and 39: on the player itself; once it is in that condition, on a near teammate who is not.
template <typename Near>
bool AimGuard(const cPLAYER& player, int32_t condition, int action, Near near, sAiAim* aim) {
  if (player.Block.Condition != condition) return AimAtSeat(player.Seat, aim);
  for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (other == &player || OtherTeam(player, *other) || !near(*other) ||
        other->Block.Condition == condition || !other->MayAct(action))
      continue;
    return RarelyByCount() && AimAtSeat(other->Seat, aim);
  }
  return false;
}

// Skills 34 and 35: the other teams are not outnumbered among the players near that they would freeze.
bool WorthFreezingAround(const cPLAYER& player, int action) {
  int32_t own = 0;
  int32_t others = 0;
  for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (!WithinTwoCells(player.CellX, player.CellY, *other) ||
        other->Block.Condition == localserver::kConditionFrozen || !other->MayAct(action))
      continue;
    ++(OtherTeam(player, *other) ? others : own);
  }
  return others >= own;
}

// Skill 36: the nearest unattached god within 2 cells is not a wandering one.
bool WorthInvitingGod(const cPLAYER& player) {
  const cNPC* nearest = nullptr;
  int32_t nearestDistance = 0;
  for (const cNPC* npc = gGameWorld->Npcs.List.Head(); npc; npc = npc->Next()) {
    const int32_t dx = npc->X - player.CellX;
    const int32_t dy = npc->Y - player.CellY;
    if (npc->Holder >= 0 || std::abs(dx) > 2 || std::abs(dy) > 2) continue;
    const int32_t distance = dx * dx + dy * dy;
    if (!nearest || distance < nearestDistance) {
      nearest = npc;
      nearestDistance = distance;
    }
  }
  return nearest && !WanderingGod(*nearest);
}

// Skills 40-43: the player of another team within the window with the highest grudge value (compared
// unsigned, 0 not counting).
bool AimMind(const cPLAYER& player, int action, sAiAim* aim) {
  const cPLAYER* chosen = nullptr;
  uint32_t highest = 0;
  for (int32_t seat = 0; seat < PlayerCount(); ++seat) {
    const cPLAYER* other = PlayerAtSeat(seat);
    if (!other || !InWindow(player, *other) || !OtherTeam(player, *other) ||
        other->Block.Condition == localserver::kConditionSleepwalk || !other->MayAct(action))
      continue;
    const auto grudge = static_cast<uint32_t>(player.Block.SeatScores[seat]);
    if (grudge != 0 && grudge > highest) {
      chosen = other;
      highest = grudge;
    }
  }
  return chosen && AimAtSeat(chosen->Seat, aim);
}

bool WorthShakingOff(const cPLAYER& player) {
  int32_t near = 0;
  for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (OtherTeam(player, *other) && WithinTwoCells(player.CellX, player.CellY, *other)) ++near;
  }
  return near >= PlayerCount() / 2;
}

bool Carried(const cITEM& item) {
  for (const cPLAYER* p = gGameWorld->Players.Head(); p; p = p->Next()) {
    if (p->Block.Follower == static_cast<int32_t>(item.Id)) return true;
  }
  return false;
}

// Skill 46: a wandering god within the window; else the dearest item a tool left within it.
bool AimGourd(const cPLAYER& player, sAiAim* aim) {
  const cGameWorld& world = *gGameWorld;
  for (const cNPC* npc = world.Npcs.List.Head(); npc; npc = npc->Next()) {
    if (!WanderingGod(*npc) || !InWindowAt(player, npc->PixelX, npc->PixelY)) continue;
    aim->Target = kGourdOnGod;
    aim->A = static_cast<int32_t>(npc->Id);
    return true;
  }
  const cITEM* dearest = nullptr;
  int32_t dearestPrice = 0;
  for (const cITEM* item = world.Items.List.Head(); item; item = item->Next()) {
    const uint32_t kind = item->Kind;
    if (kind != cITEM::kTransfer && kind != cITEM::kPlaced && kind != cITEM::kPlacedFacing &&
        kind != cITEM::kTimeBomb)
      continue;
    if (!InWindowAt(player, item->PixelX, item->PixelY) || Carried(*item)) continue;
    const int32_t price = world.Tools[kind].Price;
    if (!dearest || price > dearestPrice) {
      dearest = item;
      dearestPrice = price;
    }
  }
  if (!dearest) return false;
  aim->Target = kGourdOnItem;
  aim->A = static_cast<int32_t>(dearest->Id);
  return true;
}

}  // namespace

bool AimSkill(const cPLAYER& player, int32_t skill, sAiAim* aim) {
  *aim = {};
  const int action = PermissionRowOf(skill);
  const cBUILDIN* beside = LotBesidePlayer(player);
  const auto inWindow = [&player](const cPLAYER& other) { return InWindow(player, other); };
  switch (skill) {
    case kBuild:
      return beside && Among(static_cast<int32_t>(beside->Level), 1, 7) && beside->Owner >= 0 &&
             TeamOfSeat(beside->Owner) == player.Block.Team && AimAtLot(beside, aim);
    case kDemolish:
      return beside && beside->Owner >= 0 && TeamOfSeat(beside->Owner) != player.Block.Team &&
             AimAtLot(beside, aim);
    case kSeize:
      return beside && beside->Owner != player.Seat && AimAtLot(beside, aim);
    case kTradingHalt:
      return AimHaltTrading(player, aim);
    case kRob:
      return AimRobbery(player, aim);
    case kSteal:
      return AimTheft(player, aim);
    case kKidnap:
      return AimKidnap(player, aim);
    case kPickUp:
    case kCharge:
      return false;
    case kRoadHog:
      return player.Block.Condition != localserver::kConditionRoadHog && beside &&
             beside->Owner == player.Seat && AimAtSeat(player.Seat, aim);
    case kPurify:
      return AimAtSeat(FirstSeatInWindow(player,
                                         [&player](const cPLAYER& other) {
                                           return !OtherTeam(player, other) &&
                                                  Among(other.Block.Condition, localserver::kConditionMissing,
                                                        localserver::kConditionFrozen);
                                         }),
                       aim);
    case kPriceRise:
      return AimRaisePrice(player, aim);
    case kAlliance:
      return AimAllianceSkill(player, aim);
    case kSeal:
      return beside && beside->StateFlags != cBUILDIN::kSealedSign &&
             OthersRule(CountBlock(*beside, player)) && AimAtLot(beside, aim);
    case kSummon:
    case kCurse:
      return AimGodCall(player, action, aim);
    case kInvincible:
      return AimGuard(player, localserver::kConditionInvincible, PermissionRowOf(kInvincible), inWindow, aim);
    case kFirstAreaFreeze:
    case kLastAreaFreeze:
      return WorthFreezingAround(player, action);
    case kInvokeGod:
      return WorthInvitingGod(player);
    case kFlight:
      return player.Block.Condition != localserver::kConditionFloating;
    case kInvisibility:
      return AimGuard(
          player, localserver::kConditionInvisible, PermissionRowOf(kInvisibility),
          [&player](const cPLAYER& other) { return WithinTwoCells(player.CellX, player.CellY, other); }, aim);
    case kGather:
      return beside && TeamRule(CountBlock(*beside, player));
    case kBlastAway:
      return WorthShakingOff(player);
    case kDemonPot:
      return AimGourd(player, aim);
    default:
      break;
  }
  if (Among(skill, kFirstKnockBack, kLastKnockBack)) {
    const int32_t seat = FirstSeatInWindow(
        player, [&](const cPLAYER& other) { return other.MayAct(action) && OtherTeam(player, other); });
    return seat >= 0 && Random(HalfCount() + 1) != 0 && AimAtSeat(seat, aim);
  }
  if (Among(skill, kFirstLongStun, kLastLongStun)) return AimClose(player, action, aim);
  if (Among(skill, kFirstFreeze, kLastFreeze)) {
    const int32_t seat = FirstSeatInWindow(player, [&](const cPLAYER& other) {
      return OtherTeam(player, other) && other.Block.Condition != localserver::kConditionFrozen &&
             other.MayAct(action);
    });
    return seat >= 0 && RarelyByCount() && AimAtSeat(seat, aim);
  }
  if (Among(skill, kFirstSleepwalk, kLastSleepwalk)) return AimMind(player, action, aim);
  return false;
}

}  // namespace client
