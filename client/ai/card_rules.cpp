// The computer players' card rules: each looks at the client's copy of the board and players only.
#include "client/ai/card_rules.h"

#include "client/ai/board_probe.h"
#include "client/board/lot.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/cards/card_kinds.h"
#include "localserver/player/permission_rows.h"

namespace client {
namespace {

// A rule writes this into slot to refuse. A rule that leaves slot alone lets the card go out with
// whatever target, a and b it set.
constexpr int32_t kRefused = -1;

// Seats are narrowed to one byte for the target field.
uint8_t SeatByte(const cPLAYER& player) {
  return static_cast<uint8_t>(player.Seat);
}

cBUILDIN* LotBesidePlayer(const cPLAYER& player) {
  return LotBesideCell(player.CellX, player.CellY, nullptr);
}

// A seat drawn at random among the player count.
const cPLAYER* RandomSeatPlayer() {
  // The drawn seat may be empty or the player's own. Callers check for both null and self.
  return PlayerAtSeat(static_cast<int32_t>(engine::RandomBelow(static_cast<uint32_t>(PlayerCount()))));
}

bool HoldsCompany(const cPLAYER& player, int32_t company) {
  for (const localserver::sStockHolding* h = player.HoldingsHead; h; h = h->Next) {
    if (h->Company == company) return true;
  }
  return false;
}

}  // namespace

// Keeps the card for when the player's cash is below half the players' average. For example,
// against an average of 100, cash 40 gives 80 < 100 and the card is used, while cash 50 gives 100
// >= 100 and the card is refused.
void AiRuleShareWealth(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t&, int32_t&) {
  int64_t sum = 0;
  int64_t count = 0;
  for (const cPLAYER* each = gGameWorld->Players.Head(); each; each = each->Next()) {
    sum += each->Block.Cash;
    ++count;
  }
  // The sum is 64-bit, and the player's cash is widened before doubling. The average uses integer
  // division.
  if (count == 0 || 2 * int64_t{player.Block.Cash} >= sum / count) slot = kRefused;
}

// Targets the richest player of another team inside the window. Ties keep the earlier player in
// list order.
void AiRuleShareLoot(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  const cPLAYER* richest = nullptr;
  for (const cPLAYER* each = gGameWorld->Players.Head(); each; each = each->Next()) {
    if (each->Block.Team == player.Block.Team || !InWindow(player, *each)) continue;
    if (!richest || each->Block.Cash > richest->Block.Cash) richest = each;
  }
  if (!richest) {
    slot = kRefused;
    return;
  }
  target = SeatByte(*richest);
}

void AiRuleBuyLand(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  const cBUILDIN* lot = LotBesidePlayer(player);
  if (!lot || lot->Owner == player.Seat) {
    slot = kRefused;
    return;
  }
  const sBlockCounts counts = CountBlock(*lot, player);
  // Buys only when the rest of the block outnumbers the player's own lots. A block of 5 with 2
  // owned gives 3 > 2 and buys; a block of 4 with 2 owned refuses.
  if (counts.Size() - counts.Own <= counts.Own) {
    slot = kRefused;
    return;
  }
  a = static_cast<int32_t>(lot->ObjectIndex);
}

// Offers the player's lot only when it is the player's single lot in its block. The swap is for
// the most valuable floored lot owned by any other seat anywhere on the map.
void AiRuleSwapLand(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t& b) {
  const cBUILDIN* mine = LotBesidePlayer(player);
  if (!mine || mine->Owner != player.Seat || CountBlock(*mine, player).Own != 1) {
    slot = kRefused;
    return;
  }
  const cBUILDIN* best = nullptr;
  int64_t bestValue = 0;
  for (const cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot == mine || lot->Owner < 0 || lot->Owner == player.Seat) continue;
    if (lot->Level < 1 || lot->Level > cBUILDIN::kMaxFloors) continue;
    // Value is the land price plus level times build cost; for example, 1000 + 3 * 200 = 1600.
    // Ties keep the earlier lot in list order.
    const int64_t value = int64_t{lot->LandPrice} + int64_t{lot->Level} * lot->BuildCost;
    if (!best || value > bestValue) {
      best = lot;
      bestValue = value;
    }
  }
  if (!best) {
    slot = kRefused;
    return;
  }
  a = static_cast<int32_t>(mine->ObjectIndex);
  b = static_cast<int32_t>(best->ObjectIndex);
}

// Refused for an ownerless lot, a lot of the player's own team, or an owner the player's grudge
// score is negative for. That score is read only after Owner is known to be non-negative.
void AiRuleAuction(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t& b) {
  const cBUILDIN* lot = LotBesidePlayer(player);
  if (!lot || lot->Owner < 0 || TeamOfSeat(lot->Owner) == player.Block.Team ||
      player.Block.SeatScores[lot->Owner] < 0) {
    slot = kRefused;
    return;
  }
  const cGameWorld& world = *gGameWorld;
  // The bid is the land price plus the building value. Floors count as level times build cost; the
  // chain store and amusement park use the world's fixed prices. The total is narrowed to int32
  // for b.
  int64_t price = lot->LandPrice;
  if (lot->Level >= 1 && lot->Level <= cBUILDIN::kMaxFloors) {
    price += int64_t{lot->Level} * lot->BuildCost;
  } else if (lot->Level == cBUILDIN::kChainStore) {
    price += world.Level9Price;
  } else if (lot->Level == cBUILDIN::kAmusementPark) {
    price += world.Level10Price;
  }
  a = static_cast<int32_t>(lot->ObjectIndex);
  b = static_cast<int32_t>(price);
}

void AiRuleAngel(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  const cBUILDIN* lot = LotBesidePlayer(player);
  if (!lot) {
    slot = kRefused;
    return;
  }
  const sBlockCounts counts = CountBlock(*lot, player);
  // Refused when other-team and free lots together exceed twice the team's lots. With 2 team, 3
  // other and 1 free lots, 4 > 4 is false, so the card is used.
  if (counts.Others + counts.Free > 2 * counts.Team) {
    slot = kRefused;
    return;
  }
  a = static_cast<int32_t>(lot->ObjectIndex);
}

void AiRuleDemon(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  const cBUILDIN* lot = LotBesidePlayer(player);
  // A lot already carrying the sealed sign is passed over.
  if (!lot || lot->StateFlags == cBUILDIN::kSealedSign) {
    slot = kRefused;
    return;
  }
  const sBlockCounts counts = CountBlock(*lot, player);
  // Other teams' lots must strictly outnumber both the team's lots and the free lots.
  if (counts.Others <= counts.Team || counts.Others <= counts.Free) {
    slot = kRefused;
    return;
  }
  a = static_cast<int32_t>(lot->ObjectIndex);
}

void AiRuleMonster(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  const int32_t seat = HighestGrudgeSeat(player, kSeatCount);
  int32_t found = 0;
  if (seat < 0) {
    slot = kRefused;
    return;
  }
  for (const cBUILDIN* lot = gGameWorld->Lots.List.Head(); lot; lot = lot->Next()) {
    if (lot->Owner != seat) continue;
    if (!InWindowAt(player, lot->PixelX, lot->PixelY)) continue;
    // Aims at the fourth lot in list order that the top-grudge seat owns inside the window. With
    // fewer than four such lots, the card is refused.
    if (++found == 4) {
      a = static_cast<int32_t>(lot->ObjectIndex);
      return;
    }
  }
  slot = kRefused;
}

void AiRuleTurnAround(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  const int32_t seat = FirstSeatInWindow(player, [](const cPLAYER& other) {
    // The random draw is made for each candidate, so each eligible player in the window passes
    // with one chance in three. The first to pass in seat order is chosen.
    return other.MayAct(localserver::permission_row::kTurnAround) && engine::RandomBelow(3) == 2;
  });
  if (seat < 0) {
    slot = kRefused;
    return;
  }
  target = static_cast<uint8_t>(seat);
}

void AiRuleStay(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  const int32_t group = SpecialItemGroupAt(player.CellX, player.CellY);
  // On a treasure box, or on the finish flag under victory condition 7, the player stops itself.
  if (group == kTreasureBoxGroup || (group == kFinishFlagGroup && gGameWorld->Scenario.WinCondition == 7)) {
    target = SeatByte(player);
    return;
  }
  const cBUILDIN* lot = LotBesidePlayer(player);
  if (!lot) {
    slot = kRefused;
    return;
  }
  if (lot->Owner == player.Seat) {
    target = SeatByte(player);
    return;
  }
  // Otherwise the target is the first player in the window who may be stopped and stands beside a
  // lot they own.
  const int32_t seat = FirstSeatInWindow(player, [](const cPLAYER& other) {
    const cBUILDIN* beside = LotBesideCell(other.CellX, other.CellY, nullptr);
    return other.MayAct(localserver::permission_row::kStay) && beside && beside->Owner == other.Seat;
  });
  if (seat < 0) {
    slot = kRefused;
    return;
  }
  target = static_cast<uint8_t>(seat);
}

void AiRuleTurtle(cPLAYER& player, uint32_t flag, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  // With flag 1 (the slot was asked for), the player uses the card on itself; otherwise the rule
  // tries one random seat.
  if (flag == 1) {
    target = SeatByte(player);
    return;
  }
  const cPLAYER* other = RandomSeatPlayer();
  if (!other || other == &player || !InWindow(player, *other) ||
      !other->MayAct(localserver::permission_row::kTortoise)) {
    slot = kRefused;
    return;
  }
  target = SeatByte(*other);
}

void AiRuleRampage(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  if (!player.MayAct(localserver::permission_row::kRampage)) {
    slot = kRefused;
    return;
  }
  target = SeatByte(player);
}

void AiRuleRoadHog(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  if (!player.MayAct(localserver::permission_row::kRoadHogCard) ||
      player.Block.Condition == localserver::kConditionRoadHog) {
    slot = kRefused;
    return;
  }
  target = SeatByte(player);
}

void AiRuleRogue(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  if (!player.MayAct(localserver::permission_row::kRogue) ||
      player.Block.Condition == localserver::kConditionRogue) {
    slot = kRefused;
    return;
  }
  target = SeatByte(player);
}

void AiRuleRob(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  // Picks the first plunderable player in the window whose grudge against this player is lower
  // than this player's grudge against them.
  const int32_t seat = FirstSeatInWindow(player, [&player](const cPLAYER& other) {
    return other.MayAct(localserver::permission_row::kPlunder) &&
           other.Block.SeatScores[player.Seat] < player.Block.SeatScores[other.Seat];
  });
  if (seat < 0) {
    slot = kRefused;
    return;
  }
  target = static_cast<uint8_t>(seat);
}

// Refused whenever any player already sleepwalking lacks the sleepwalk permission; otherwise slot
// and target are left as they came.
void AiRuleSleepwalk(cPLAYER&, uint32_t, int32_t& slot, uint8_t&, int32_t&, int32_t&) {
  for (const cPLAYER* each = gGameWorld->Players.Head(); each; each = each->Next()) {
    if (each->Block.Condition == localserver::kConditionSleepwalk &&
        !each->MayAct(localserver::permission_row::kSleepwalk)) {
      slot = kRefused;
      return;
    }
  }
}

void AiRuleFrameOrAudit(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  const int32_t count = PlayerCount();
  const int32_t top = HighestGrudgeSeat(player, count);
  if (top < 0) {
    slot = kRefused;
    return;
  }
  const int32_t best = player.Block.SeatScores[top];
  // Two card kinds share this rule. The card held in the slot picks the permission row: tax audit,
  // or frame-up for any other kind and for slot -1.
  const int32_t kind = slot >= 0 ? player.Block.CardSlots[slot] : -1;
  const int action = kind == localserver::card_kind::kTaxAudit ? localserver::permission_row::kTaxAudit
                                                               : localserver::permission_row::kFrameUp;
  const int32_t seat = FirstSeatInWindow(player, [&player, best](const cPLAYER& other) {
    // The target must hold the top grudge score exactly and stand in the window; the player itself
    // is skipped.
    return &other != &player && player.Block.SeatScores[other.Seat] == best;
  });
  const cPLAYER* chosen = PlayerAtSeat(seat);
  if (!chosen || !chosen->MayAct(action)) {
    slot = kRefused;
    return;
  }
  target = static_cast<uint8_t>(seat);
}

void AiRuleNever(cPLAYER&, uint32_t, int32_t& slot, uint8_t&, int32_t&, int32_t&) {
  // Serves two card kinds that computer players never play.
  slot = kRefused;
}

void AiRuleRedCard(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  if (!player.HoldingsHead) {
    slot = kRefused;
    return;
  }
  // Always names the company of the first holding in the player's list.
  a = player.HoldingsHead->Company;
}

void AiRuleBlackCard(cPLAYER& player, uint32_t, int32_t& slot, uint8_t&, int32_t& a, int32_t&) {
  const int32_t count = PlayerCount();
  const int32_t top = HighestGrudgeSeat(player, count);
  if (top < 0) {
    slot = kRefused;
    return;
  }
  const int32_t best = player.Block.SeatScores[top];
  for (int32_t seat = 0; seat < count; ++seat) {
    const cPLAYER* other = PlayerAtSeat(seat);
    if (!other || other == &player || player.Block.SeatScores[seat] != best) continue;
    for (const localserver::sStockHolding* h = other->HoldingsHead; h; h = h->Next) {
      // Picks the first company, in seat order and then holding order, that a top-grudge player
      // holds and this player holds none of.
      if (HoldsCompany(player, h->Company)) continue;
      a = h->Company;
      return;
    }
  }
  slot = kRefused;
}

void AiRuleAlliance(cPLAYER& player, uint32_t, int32_t& slot, uint8_t& target, int32_t&, int32_t&) {
  const cPLAYER* other = RandomSeatPlayer();
  if (!other || !InWindow(player, *other) || !other->MayAct(localserver::permission_row::kAllianceCard) ||
      other == &player || other->Block.Team == player.Block.Team) {
    slot = kRefused;
    return;
  }
  target = SeatByte(*other);
}

sAiCardRuleTable MakeAiCardRuleTable() {
  sAiCardRuleTable table;
  // Entries follow card kind order. AiRuleFrameOrAudit, AiRuleAngel, AiRuleDemon and AiRuleNever
  // each serve two kinds.
  constexpr auto kRules = std::to_array<tAiCardRule>(
      {AiRuleShareWealth, AiRuleShareLoot,    AiRuleBuyLand, AiRuleSwapLand,   AiRuleAuction,
       AiRuleAngel,       AiRuleDemon,        AiRuleMonster, AiRuleTurnAround, AiRuleStay,
       AiRuleTurtle,      AiRuleRampage,      AiRuleRoadHog, AiRuleRogue,      AiRuleRob,
       AiRuleSleepwalk,   AiRuleFrameOrAudit, AiRuleNever,   AiRuleNever,      AiRuleRedCard,
       AiRuleBlackCard,   AiRuleFrameOrAudit, AiRuleAngel,   AiRuleDemon,      AiRuleAlliance});
  // Stops the build if the list and the card kind count ever differ in length.
  static_assert(kRules.size() == localserver::kCardKinds, "a rule per card kind");
  table.Rules = kRules;
  return table;
}

}  // namespace client
