// Card use (action code 70): the card of the user's slot is checked against its target, applied, announced
// with event 70 and given back to the shop; a refusal is event 71 and leaves the card where it is.
#include "localserver/cards/card_use.h"

#include <algorithm>
#include <vector>

#include "localserver/actions/action_steps.h"
#include "localserver/board/lot_passing.h"
#include "localserver/board/timed_effects.h"
#include "localserver/cards/card_kinds.h"
#include "localserver/cards/shared_effects.h"
#include "localserver/economy/auctions.h"
#include "localserver/economy/stock_market.h"
#include "localserver/game/game_state.h"
#include "localserver/player/permission_rows.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/game_events.h"
#include "localserver/world/board_objects.h"

namespace localserver {

namespace {

using namespace card_kind;

// Added to the time of use to give the display time sent with event 70.
constexpr uint32_t kShowLead = 2000;
// The frame-up card's jail lasts until now+48000.
constexpr uint32_t kJailTime = 48000;
// Used both for the lot marks of the price-rise and seal cards and for the end of an alliance.
constexpr uint32_t kMarkTime = 72000;
// Angel, demon and monster effects are queued to fire this long after the use.
constexpr uint32_t kEffectDelay = 2000;
// The number of turns given by sleepwalk, road hog and rogue. Road hog and rogue also send it as
// the first value.
constexpr int32_t kCountedTurns = 5;

// What a card did, for event 70; a refusal carries its reason instead.
struct sCardOutcome {
  bool ok = false;
  int32_t reason = 0;
  uint8_t target = 0xFF;
  uint16_t small = 0xFFFF;
  int32_t values[3] = {-1, -1, -1};
  int32_t framing = 0;
};

// targetSeat, value15 and value19 hold the action's Values[0], [1] and [2]; each card reads them
// in its own way.
struct sCardUse {
  cGameState* game;
  cPLAYER* user;
  int32_t kind;
  int32_t slot;
  int32_t targetSeat;
  int32_t value15;
  int32_t value19;
  uint32_t now;
};

// Only the reason is set; every other field keeps its default.
sCardOutcome Refused(int32_t reason = 0) {
  return sCardOutcome{.reason = reason};
}

// high goes in the upper 16 bits and low is cut to 16 bits. For example, Pair(3, -1) gives
// 0x0003FFFF.
int32_t Pair(int32_t high, int32_t low) {
  return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xFFFF));
}

// The pool never goes above kMoneyCap, and its stat is sent cut down to 32 bits.
void AddToPrizePool(int64_t amount, uint8_t seat) {
  cGameState* game = gGameState;
  game->PrizePool = std::min<int64_t>(game->PrizePool + amount, kMoneyCap);
  SendPlayerStat(kStatPrizePool, seat, static_cast<int32_t>(game->PrizePool));
}

// A card aimed at a player who passes the permission row: put back, then changed.
template <class Change>
sCardOutcome OnTarget(const sCardUse& use, int permission, Change change) {
  cPLAYER* target = ActivePlayer(use.targetSeat);
  if (!target || !target->MayAct(permission)) return Refused();
  SendPlayerState(target->SeatIndex);
  sCardOutcome outcome{.ok = true, .target = static_cast<uint8_t>(target->SeatIndex)};
  change(*target, outcome);
  return outcome;
}

// Each permitted player, the user included when he passes, gets the integer average. For example,
// cash 100, 250 and 0 sum to 350, each gets 116, and the remainder is lost. With no one counted
// the card is refused.
sCardOutcome Wealth(const sCardUse& use) {
  std::vector<cPLAYER*> counted;
  int64_t sum = 0;
  int32_t mask = 0;
  for (int seat = 0; seat < std::min(use.game->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = ActivePlayer(seat);
    if (!player || !player->MayAct(permission_row::kShareWealth)) continue;
    counted.push_back(player);
    sum += player->PlayerBlock.Cash;
    mask |= 1 << seat;
  }
  if (counted.empty()) return Refused();
  const auto share = static_cast<int32_t>(sum / static_cast<int64_t>(counted.size()));
  for (cPLAYER* player : counted) player->PlayerBlock.Cash = share;
  return {.ok = true, .values = {mask, share, -1}};
}

// Each half rounds toward zero. For example, user 101 and target 300 both end with 50 + 150 = 200.
// A card aimed at the user himself is refused.
sCardOutcome Spoils(const sCardUse& use) {
  cPLAYER* target = ActivePlayer(use.targetSeat);
  if (!target || target == use.user) return Refused();
  SendPlayerState(target->SeatIndex);
  const int32_t share = use.user->PlayerBlock.Cash / 2 + target->PlayerBlock.Cash / 2;
  use.user->PlayerBlock.Cash = share;
  target->PlayerBlock.Cash = share;
  return {.ok = true,
          .target = static_cast<uint8_t>(target->SeatIndex),
          .values = {target->SeatIndex, share, -1}};
}

// Only a built, unheld lot of another active player can be bought, at LotPrice rate 3, and only if
// the user's cash covers the price. The price is also added to the prize pool.
sCardOutcome LandPurchase(const sCardUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  cPLAYER& user = *use.user;
  if (!lot || lot->Level <= 0 || LotIsHeld(*lot) || lot->Owner == user.SeatIndex) return Refused();
  cPLAYER* owner = ActivePlayer(lot->Owner);
  const int64_t price = user.LotPrice(*lot, 3);
  if (!owner || int64_t{user.PlayerBlock.Cash} < price) return Refused();
  GiveLot(*lot, &user);
  user.AddCash(-price);
  SendPlayerStat(kStatCash, static_cast<uint8_t>(user.SeatIndex), user.PlayerBlock.Cash);
  AddToPrizePool(price, static_cast<uint8_t>(user.SeatIndex));
  // All values are taken after the transfer: each side's count of lots at this level paired with
  // its lot total, then the lot paired with its level.
  return {.ok = true,
          .target = static_cast<uint8_t>(owner->SeatIndex),
          .values = {Pair(LevelCount(*owner, lot->Level), owner->LotsOwned),
                     Pair(LevelCount(user, lot->Level), user.LotsOwned), Pair(use.value15, lot->Level)}};
}

// The user trades one of his built lots for another player's built lot; neither lot may be held.
sCardOutcome LandSwap(const sCardUse& use) {
  cBUILDIN* mine = LotAt(use.value15);
  cBUILDIN* theirs = LotAt(use.value19);
  cPLAYER& user = *use.user;
  if (!mine || !theirs || mine == theirs || mine->Level <= 0 || theirs->Level <= 0 || LotIsHeld(*mine) ||
      LotIsHeld(*theirs) || mine->Owner != user.SeatIndex || theirs->Owner == user.SeatIndex)
    return Refused();
  // other is null when the owning seat has no active player. The target byte then goes out as 0xFF
  // and the last value is 0.
  cPLAYER* other = ActivePlayer(theirs->Owner);
  // Levels are saved before GiveLot so the counts below are taken per level after the exchange.
  const int32_t mineLevel = mine->Level;
  const int32_t theirLevel = theirs->Level;
  GiveLot(*theirs, &user);
  GiveLot(*mine, other);
  sCardOutcome outcome{
      .ok = true,
      .target = static_cast<uint8_t>(other ? other->SeatIndex : -1),
      .small = static_cast<uint16_t>(mineLevel | theirLevel << 8),
      .values = {Pair(use.value15, use.value19),
                 Pair(LevelCount(user, mineLevel), LevelCount(user, theirLevel)),
                 other ? Pair(LevelCount(*other, mineLevel), LevelCount(*other, theirLevel)) : 0}};
  return outcome;
}

// Another player's lot goes into the user's first free auction slot at the start price of +19.
sCardOutcome Auction(const sCardUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  cPLAYER* owner = lot && !LotIsHeld(*lot) ? ActivePlayer(lot->Owner) : nullptr;
  if (!owner || !AuctionLot(use.user, use.value15, use.value19)) return Refused();
  return {.ok = true,
          .target = static_cast<uint8_t>(owner->SeatIndex),
          .values = {use.value15, use.value19, -1},
          .framing = 5};
}

// The company's price is held at its limit for the card's duration in game days (three).
sCardOutcome LimitMove(const sCardUse& use) {
  if (!CompanyExists(use.value15)) return Refused();
  // Integer division, so a duration shorter than one game day gives 0 days.
  const int32_t days =
      use.game->CardTable[static_cast<size_t>(use.kind)].Duration / static_cast<int32_t>(kGameDay);
  // Red holds the company at its upper limit; black holds it at its lower limit.
  if (use.kind == kRed) {
    StockLimitUp(use.value15, days);
  } else {
    StockLimitDown(use.value15, days);
  }
  return {.ok = true, .values = {use.value15, -1, -1}};
}

// The monster needs a built lot, while angel and demon accept any lot. The effect only fires
// later, through ExpireTimedEffects, where CellY and Phase are unused (-1).
sCardOutcome LaterOnLot(const sCardUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  if (!lot || (use.kind == kMonster && lot->Level <= 0)) return Refused();
  use.game->TimedEffects.push_back(sTimedEffect{.IsSkill = 1,
                                                .Unused1 = {},
                                                .SkillOrTool = use.slot,
                                                .EffectKind = use.kind,
                                                .FireTime = use.now + kEffectDelay,
                                                .UserSeat = use.user->SeatIndex,
                                                .Target = use.value15,
                                                .CellY = -1,
                                                .Phase = -1});
  return {.ok = true};
}

sCardOutcome StepCards(const sCardUse& use) {
  // The stay, tortoise and rampage permission rows are taken to follow one another in card order
  // starting at kStay.
  const int permission = permission_row::kStay + use.kind - kStay;
  // Every step slot is filled with a walk card: stay gives 0 steps, tortoise 1 and rampage 9.
  const int32_t card = use.kind == kStay ? 0 : use.kind == kTortoise ? 1 : 9;
  return OnTarget(use, permission, [card](cPLAYER& target, sCardOutcome&) {
    std::fill(std::begin(target.PlayerBlock.StepSlots), std::end(target.PlayerBlock.StepSlots), card);
  });
}

// The user cannot plunder himself. A non-zero Plunder result becomes the refusal reason, after the
// target seat has been written into the action buffer.
sCardOutcome PlunderCard(const sCardUse& use) {
  cPLAYER* target = ActivePlayer(use.targetSeat);
  if (!target || target == use.user || !target->MayAct(permission_row::kPlunder)) return Refused();
  sPlunder taken;
  const int result = Plunder(*use.user, *target, &taken);
  if (result != 0) {
    use.game->ActionBuffer.A.TargetSeat = static_cast<uint8_t>(target->SeatIndex);
    return Refused(result);
  }
  SendPlayerState(target->SeatIndex);
  return {.ok = true,
          .target = static_cast<uint8_t>(target->SeatIndex),
          .values = {Pair(taken.Tool, taken.Kind), Pair(taken.TargetSlot, taken.UserSlot), -1},
          .framing = 30};
}

// Every other active, permitted player starts sleepwalking. The user gains 20 framing per victim,
// and the card is refused if no one was hit.
sCardOutcome Sleepwalk(const sCardUse& use) {
  int32_t mask = 0;
  int32_t count = 0;
  for (int seat = 0; seat < std::min(use.game->PlayerCount, kMaxSeats); ++seat) {
    cPLAYER* player = ActivePlayer(seat);
    if (!player || player == use.user || !player->MayAct(permission_row::kSleepwalk)) continue;
    SendPlayerState(seat);
    player->StartSleepwalk(kCountedTurns);
    mask |= 1 << seat;
    ++count;
  }
  if (count == 0) return Refused();
  return {.ok = true, .values = {mask, count, -1}, .framing = 20 * count};
}

sCardOutcome TaxAudit(const sCardUse& use) {
  return OnTarget(use, permission_row::kTaxAudit, [&use](cPLAYER& target, sCardOutcome& outcome) {
    sPlayerBlock& block = target.PlayerBlock;
    // Only what he has is taxed: a debt does not pay him.
    const int64_t tax = std::max(block.Deposit, 0) / 10 + std::max(block.Cash, 0) / 10;
    target.PayCash(tax);
    AddToPrizePool(tax, static_cast<uint8_t>(use.user->SeatIndex));
    // Cash and deposit are reported after the payment.
    outcome.values[0] = block.Cash;
    outcome.values[1] = block.Deposit;
    outcome.values[2] = static_cast<int32_t>(tax);
    outcome.framing = 30;
  });
}

// The end time is now+72000. MarkRoadSection decides whether the lot can take the mark, and only
// the seal gives framing.
sCardOutcome RoadMark(const sCardUse& use) {
  cBUILDIN* lot = LotAt(use.value15);
  const auto end = static_cast<int32_t>(use.now + kMarkTime);
  const int32_t mark = use.kind == kPriceRise ? cBUILDIN::kMarkFinesDoubled : cBUILDIN::kMarkSealed;
  if (!lot || !MarkRoadSection(*lot, mark, end)) return Refused();
  return {.ok = true, .values = {use.value15, end, -1}, .framing = use.kind == kSeal ? 10 : 0};
}

// Each card kind goes to one rule. Kinds with no case are refused.
sCardOutcome Apply(const sCardUse& use) {
  switch (use.kind) {
    case kWealth:
      return Wealth(use);
    case kSpoils:
      return Spoils(use);
    case kLandPurchase:
      return LandPurchase(use);
    case kLandSwap:
      return LandSwap(use);
    case kAuction:
      return Auction(use);
    case kAngel:
    case kDemon:
    case kMonster:
      return LaterOnLot(use);
    case kTurnAbout:
      return OnTarget(use, permission_row::kTurnAround, [](cPLAYER& target, sCardOutcome& outcome) {
        // This turns the target halfway round among four directions. For example, 0 becomes 2 and
        // 1 becomes 3.
        target.Direction = (target.Direction - 2) & 3;
        outcome.values[0] = target.Direction;
      });
    case kStay:
    case kTortoise:
    case kRampage:
      return StepCards(use);
    case kRoadHog:
    case kRogue:
      return OnTarget(use, use.kind == kRoadHog ? permission_row::kRoadHogCard : permission_row::kRogue,
                      [&use](cPLAYER& target, sCardOutcome& outcome) {
                        // Road hog and rogue both last kCountedTurns; only rogue adds framing.
                        if (use.kind == kRoadHog) {
                          target.StartRoadHog(kCountedTurns);
                        } else {
                          target.StartRogue(kCountedTurns);
                          outcome.framing = 10;
                        }
                        outcome.values[0] = kCountedTurns;
                      });
    case kPlunder:
      return PlunderCard(use);
    case kSleepwalk:
      return Sleepwalk(use);
    case kFrameUp:
      return OnTarget(use, permission_row::kFrameUp, [&use](cPLAYER& target, sCardOutcome& outcome) {
        int32_t x = 0;
        int32_t y = 0;
        const auto end = static_cast<int32_t>(use.now + kJailTime);
        // SendToJail writes the jail cell into x and y, and it is sent as a pair; values[0] stays
        // -1.
        target.SendToJail(end, &x, &y, kNoSeed);
        outcome.values[1] = end;
        outcome.values[2] = Pair(x, y);
        outcome.framing = 30;
      });
    case kRed:
    case kBlack:
      return LimitMove(use);
    case kTaxAudit:
      return TaxAudit(use);
    case kPriceRise:
    case kSeal:
      return RoadMark(use);
    case kAlliance:
      return OnTarget(use, permission_row::kAllianceCard, [&use](cPLAYER& target, sCardOutcome& outcome) {
        const auto end = static_cast<int32_t>(use.now + kMarkTime);
        // The target joins the user's team until now+72000.
        target.JoinTeamOf(*use.user, end);
        outcome.values[0] = end;
      });
    default:
      return Refused();
  }
}

}  // namespace

void UseCard() {
  cGameState* game = gGameState;
  sGameAction& action = game->ActionBuffer;
  // Slot and seat are read as signed bytes, so 0xFF becomes -1 and fails the slot test.
  const auto slot = static_cast<int8_t>(action.A.Slot);
  const auto userSeat = static_cast<int8_t>(action.A.UserSeat);
  cPLAYER* user = ActivePlayer(userSeat);
  if (!user || slot < 0 || slot >= kPlayerCardSlots) return;
  const int32_t kind = user->PlayerBlock.CardSlots[slot];
  // Cards the server has no rule for (and empty slots) are left alone.
  if (kind < 0 || kind >= kCardKinds || kind == kBlameShift || kind == kGodDismissal) return;
  const sCardUse use{game,       user, kind, slot, action.A.Values[0], action.A.Values[1], action.A.Values[2],
                     game->Now()};
  // The generation is saved before Apply. If it has changed by the time Apply returns, no event is
  // sent and the card stays in its slot.
  const uint32_t generation = game->Generation;
  const sCardOutcome outcome = Apply(use);
  if (!GameIsCurrent(generation)) return;
  const auto user8 = static_cast<uint8_t>(userSeat);
  // A refused card sends event 71 and is neither cleared nor returned.
  if (!outcome.ok) {
    SendCardFailed(static_cast<uint8_t>(kind), user8, outcome.reason);
    return;
  }
  // Small is only written on success; only the land swap fills it with levels.
  action.A.Small = outcome.small;
  SendCardResult(static_cast<uint8_t>(slot), static_cast<uint8_t>(kind), user8, outcome.target,
                 outcome.values[0], outcome.values[1], outcome.values[2],
                 static_cast<int32_t>(use.now + kShowLead));
  // Framing stats are sent only when the card added framing.
  if (outcome.framing > 0) {
    AddFraming(user, outcome.framing);
    SendFramingStats(userSeat);
  }
  // The card leaves the slot only after its events have gone out, and not at all in a free-items
  // game.
  if (!game->FreeItems) {
    user->PlayerBlock.CardSlots[slot] = -1;
    ReturnCardToShop(kind, 0);
  }
}

}  // namespace localserver
