// The computer player's answers where a human gets an event dialog: build, insurance, bank, shop, magic
// house, lottery, jail and hospital. Each sends a request that the server checks.
#include <algorithm>
#include <bitset>

#include "client/ai/board_probe.h"
#include "client/ai/computer_ai.h"
#include "client/board/lot.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"

namespace client {
namespace {

// Insurance is bought at this cost and step count only when cash divided by the cash unit exceeds
// the step; with integer division that means cash of at least 46500 (31 × 1500).
constexpr int32_t kInsuranceCost = 45000;
constexpr int32_t kInsuranceStep = 30;
constexpr int32_t kInsuranceCashUnit = 1500;
// A ticket costs 1000, or 2500 when the world's rule mode is 1, and it is bought only with cash
// strictly above the price.
constexpr int32_t kTicketPrice = 1000;
constexpr int32_t kRuleModeTicketPrice = 2500;
// Freeing teammates stops once the player's points are 20 or below.
constexpr int32_t kBailPoints = 20;
// DrawOffer makes at most 100 draws to fill ten offer entries, so a round of rejected draws can
// fill fewer; DecideShop then makes six purchase attempts.
constexpr int kOfferTries = 100;
constexpr int kPurchaseTries = 6;
constexpr int32_t kSellsToolsAndCards = 10;  // profile column: 0 sells the class-2 cards and tools
// Percent of cash plus deposit that DecideBank keeps in hand.
constexpr int kCashKeptColumn = 16;
constexpr int32_t kSaleClass = 2;
constexpr uint8_t kNoTarget = 255;

uint32_t Random(uint32_t n) {
  return engine::RandomBelow(n);
}

const sMapScenario& Scenario() {
  return gGameWorld->Scenario;
}

// True only when every one of the low kCardKinds bits of the map's disabled mask is set; the tool
// and skill checks below work the same way on their own masks.
bool AllCardsDisabled() {
  return (Scenario().DisabledCards & ((1u << localserver::kCardKinds) - 1)) ==
         ((1u << localserver::kCardKinds) - 1);
}
bool AllToolsDisabled() {
  return (Scenario().DisabledTools & ((1u << localserver::kToolKinds) - 1)) ==
         ((1u << localserver::kToolKinds) - 1);
}
bool AllSkillsDisabled() {
  constexpr uint64_t kAll = (uint64_t{1} << localserver::kSkillCount) - 1;
  return (Scenario().DisabledSkills & kAll) == kAll;
}

// The shop's offer of one list: up to ten kinds drawn within their stock and not disabled by the map.
template <typename Info, size_t N>
std::array<int32_t, N> DrawOffer(const std::array<Info, N>& table, uint32_t disabled,
                                 std::array<int32_t, 10>& offer) {
  // Counts how often each kind entered the offer; it is returned so that purchases stay within the
  // drawn copies.
  std::array<int32_t, N> draws{};
  const uint32_t kinds = static_cast<uint32_t>(
      std::count_if(table.begin(), table.end(), [](const Info& info) { return info.Enabled != 0; }));
  size_t taken = 0;
  for (int i = 0; i < kOfferTries && taken < offer.size(); ++i) {
    // Draws range over the number of enabled kinds, not N; a draw is dropped when it is past N,
    // when that kind already reached its shop stock, or when the map disables it, and the try is
    // spent anyway.
    const uint32_t kind = Random(kinds);
    if (kind >= N || draws[kind] >= table[kind].ShopStock || (disabled >> kind & 1)) continue;
    ++draws[kind];
    offer[taken++] = static_cast<int32_t>(kind);
  }
  return draws;
}

// An offered kind is bought when the player's level and points reach it, it is enabled and still drawn.
template <typename Info, size_t N>
bool Affordable(const cPLAYER& player, const std::array<Info, N>& table, std::array<int32_t, N>& draws,
                int32_t kind) {
  // Bounds come first, since offer entries are plain ints; then level, enabled, a remaining drawn
  // copy and a price within points. A success uses up one copy, so a kind drawn twice is bought at
  // most twice.
  if (kind < 0 || static_cast<size_t>(kind) >= N) return false;
  const Info& info = table[static_cast<size_t>(kind)];
  if (info.Level > player.Block.Level || !info.Enabled || draws[static_cast<size_t>(kind)] <= 0 ||
      info.Price > player.Block.Points)
    return false;
  --draws[static_cast<size_t>(kind)];
  return true;
}

}  // namespace

void cComputerAi::DecideBuild(cPLAYER& player, uint32_t value) {
  sAiTurnState& turn = player.AiTurn;
  const uint32_t now = gGameWorld->Now();
  // Players hosted elsewhere get no request, only the turn state that lets them move on.
  if (!player.HostedHere()) {
    turn.MayMove = 1;
    turn.LastDecision = now;
    return;
  }
  const cBUILDIN* lot = LotBesideCell(player.CellX, player.CellY, nullptr);
  uint8_t code = 0;
  // An ownerless lot at level 0 is chosen by value; one already at chain-store or amusement-park
  // level keeps that kind, and any other level builds.
  if (lot && lot->Owner < 0) {
    if (lot->Level == 0) {
      constexpr uint8_t kChoices[3] = {kCommandBuild, kCommandChainStore, kCommandAmusementPark};
      const bool nothingUsable = AllCardsDisabled() && AllToolsDisabled() && AllSkillsDisabled();
      // Example: value 5 gives 5 % 3 = 2, the amusement park; with every card, tool and skill
      // disabled, 5 % 2 = 1 gives the chain store, so the park is never chosen then.
      code = kChoices[value % (nothingUsable ? 2 : 3)];
    } else if (lot->Level == cBUILDIN::kChainStore) {
      code = kCommandChainStore;
    } else if (lot->Level == cBUILDIN::kAmusementPark) {
      code = kCommandAmusementPark;
    } else {
      code = kCommandBuild;
    }
  } else if (lot && lot->Owner == player.Seat && lot->Level <= cBUILDIN::kMaxFloors) {
    code = kCommandBuild;
  }
  if (code) {
    // The command carries the pixel position, the walk counter and seat plus 10 as actor, and goes
    // out as request 19.
    Command.X = static_cast<int16_t>(player.PixelX);
    Command.Y = static_cast<int16_t>(player.PixelY);
    Command.Steps = static_cast<uint8_t>(player.WalkCounter);
    Command.Lead = 0;
    Command.Actor = static_cast<uint8_t>(player.Seat + 10);
    Command.Code = code;
    Send(localserver::sCheckedRequest19::kKind);
  }
  // Set whether or not a command went out, so the turn goes on either way.
  turn.MayMove = 1;
  turn.LastDecision = now;
}

void cComputerAi::DecideInsurance(cPLAYER& player) {
  const int32_t cash = player.Block.Cash;
  // Only with no insurance running, and only when cash has grown past the opening wealth.
  if (player.Block.InsuranceEnd == 0 && cash / kInsuranceCashUnit > kInsuranceStep &&
      player.OpeningWealth < cash)
    SendInsuranceChoice(kInsuranceCost, kInsuranceStep, player.Seat);
  player.Walk.PendingContinue = 1;
}

void cComputerAi::DecideBank(cPLAYER& player, uint32_t) {
  const int64_t cash = player.Block.Cash;
  // Target cash is the profile percentage of all money. Example: cash 6000, deposit 4000 and 30
  // give a target of 3000, so 3000 is deposited; with cash 1000 the missing 2000 is withdrawn,
  // capped at the deposit. Cash equal to the target deposits 0.
  const int64_t target = (cash + player.Block.Deposit) * player.CharacterRow.Word[kCashKeptColumn] / 100;
  if (cash < target) {
    const int64_t amount = std::min<int64_t>(target - cash, player.Block.Deposit);
    SendTransaction(player, localserver::kWithdraw, kNoTarget, static_cast<int32_t>(amount), -1);
  } else {
    SendTransaction(player, localserver::kDeposit, kNoTarget, static_cast<int32_t>(cash - target), -1);
  }
  player.Walk.PendingContinue = 1;
}

void cComputerAi::DecideShop(cPLAYER& player, uint32_t) {
  const cGameWorld& world = *gGameWorld;
  // Only profiles with 0 here sell. Class-2 cards and tools become bit masks by slot (slots 0 and
  // 2 give 5), sent together as one sale.
  if (player.CharacterRow.Word[kSellsToolsAndCards] == 0) {
    int32_t cards = 0;
    int32_t tools = 0;
    for (int slot = 0; slot < localserver::kPlayerCardSlots; ++slot) {
      const int32_t kind = player.Block.CardSlots[slot];
      if (kind >= 0 && kind < localserver::kCardKinds &&
          world.Cards[static_cast<size_t>(kind)].Class == kSaleClass)
        cards |= 1 << slot;
    }
    for (int slot = 0; slot < localserver::kPlayerToolSlots; ++slot) {
      const int32_t kind = player.Block.ToolSlots[slot];
      if (kind >= 0 && kind < localserver::kToolKinds &&
          world.Tools[static_cast<size_t>(kind)].Class == kSaleClass)
        tools |= 1 << slot;
    }
    if (cards || tools) SendTransaction(player, localserver::kSellToShop, kNoTarget, cards, tools);
  }
  // No offer is drawn when cards and tools are both all disabled; skills do not count here.
  if (!(AllCardsDisabled() && AllToolsDisabled())) {
    auto cardDraws = DrawOffer(world.Cards, Scenario().DisabledCards, CardOffer);
    auto toolDraws = DrawOffer(world.Tools, Scenario().DisabledTools, ToolOffer);
    // Each try picks one of the ten offer entries and one of the two lists at random, and sends
    // the kind as kind + 1; points are read from the player's block before each try.
    for (int i = 0; i < kPurchaseTries; ++i) {
      if (player.Block.Points <= 0) break;
      const size_t pick = Random(10);
      if (Random(2) == 0) {
        const int32_t kind = CardOffer[pick];
        if (Affordable(player, world.Cards, cardDraws, kind))
          SendTransaction(player, localserver::kBuyCards, kNoTarget, 0, kind + 1);
      } else {
        const int32_t kind = ToolOffer[pick];
        if (Affordable(player, world.Tools, toolDraws, kind))
          SendTransaction(player, localserver::kBuyTools, kNoTarget, 0, kind + 1);
      }
    }
  }
  player.Walk.PendingContinue = 1;
}

void cComputerAi::DecideMagicHouse(cPLAYER& player) {
  // Both answers are random: a choice of 0-2 and a person of 0-9.
  const int32_t choice = static_cast<int32_t>(Random(3));
  const int32_t person = static_cast<int32_t>(Random(10));
  SendMagicHouseChoice(person, choice, player.Seat);
  player.Walk.PendingContinue = 1;
}

void cComputerAi::DecideLottery(cPLAYER& player) {
  const cGameWorld& world = *gGameWorld;
  const int32_t price = world.RuleMode == 1 ? kRuleModeTicketPrice : kTicketPrice;
  const auto& sold = world.Lottery.Sold;
  // With every number sold there is nothing to draw.
  if (player.Block.Cash > price && std::find(sold.begin(), sold.end(), 0) != sold.end()) {
    // The check above found an unsold number, so redrawing until one is hit ends.
    uint32_t number = Random(localserver::kLotteryNumbers);
    while (sold[number]) number = Random(localserver::kLotteryNumbers);
    SendBuyLotteryTicket(static_cast<int32_t>(number), player.Seat);
  }
  player.Walk.PendingContinue = 1;
}

void cComputerAi::FreeTeammates(cPLAYER& player, int32_t condition) {
  // Each other player of the same team in the condition gets one request, bail-out for jail or
  // discharge for hospital, while points stay above the limit.
  for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (other == &player || other->Block.Condition != condition || other->Block.Team != player.Block.Team)
      continue;
    if (player.Block.Points <= kBailPoints) break;
    if (condition == localserver::kConditionJail) {
      SendBailOut(other->Seat, player.Seat);
    } else {
      SendDischarge(other->Seat, player.Seat);
    }
  }
  player.Walk.PendingContinue = 1;
}

void cComputerAi::DecideJail(cPLAYER& player) {
  FreeTeammates(player, localserver::kConditionJail);
}

void cComputerAi::DecideHospital(cPLAYER& player) {
  FreeTeammates(player, localserver::kConditionHospital);
}

}  // namespace client
