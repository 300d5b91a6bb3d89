// The brain's thinking step, its request staging and sending, and its place in the players' hooks.
#include "client/ai/computer_ai.h"

#include "client/ai/board_probe.h"
#include "client/net/game_action_sends.h"
#include "client/net/room_sends.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/world/character_events.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/protocol/board_order_codes.h"

namespace client {

// The one brain shared by every computer player. Per-player progress lives in each player's
// AiTurn; Command, Dice and Request are staging slots that each send overwrites.
cComputerAi gComputerAi;

namespace {

// Per victory condition: the most activities of a turn, and of each kind.
struct sActivityCaps {
  int16_t Activities;
  int16_t Trades;
  int16_t Skills;
  int16_t Tools;
  int16_t Bids;
  int16_t Cards;
};
// Indexed by victory condition, with Think using row 0 for conditions 8 and above. Conditions 1,
// 3, 6 and 7 allow no stock trades.
constexpr sActivityCaps kActivityCaps[8] = {
    {16, 3, 3, 3, 2, 3}, {13, 0, 3, 3, 2, 3}, {16, 5, 2, 2, 2, 3}, {13, 0, 3, 3, 2, 3},
    {15, 3, 3, 3, 2, 3}, {16, 3, 3, 3, 2, 3}, {14, 0, 3, 4, 2, 3}, {13, 0, 3, 3, 2, 3},
};

// Character profile columns.
constexpr int kThinkingDelayColumn = 2;
constexpr int kTradeThresholdColumn = 13;
// Minimum gap between two sleepwalk decisions.
constexpr uint32_t kSleepwalkGapMs = 1500;
constexpr int kVoiceLines = 4;

uint32_t Random(uint32_t n) {
  return engine::RandomBelow(n);
}

// The thinking delay of this frame: delay units drawn by the map's difficulty times the character's delay.
uint32_t ThinkingWait(const cPLAYER& player) {
  // Difficulty picks the range of units drawn. With 5 units and a delay column of 100, the wait is
  // 500, halved to 250 under victory conditions 3, 6 and 7.
  const sMapScenario& scenario = gGameWorld->Scenario;
  uint32_t units = 0;
  switch (scenario.Difficulty) {
    case 0:
      units = 2 + Random(9);
      break;
    case 2:
      units = 1 + Random(15);
      break;
    default:
      units = 1 + Random(21);
      break;
  }
  uint32_t wait = units * static_cast<uint32_t>(player.CharacterRow.Word[kThinkingDelayColumn]);
  const uint8_t victory = scenario.WinCondition;
  if (victory == 3 || victory == 6 || victory == 7) wait /= 2;
  return wait;
}

// Conditions in which a computer player still chooses activities; any other condition skips the
// thinking step.
bool ThinksInCondition(int32_t condition) {
  switch (condition) {
    case localserver::kConditionNone:
    case localserver::kConditionConstruction:
    case localserver::kConditionInvincible:
    case localserver::kConditionFloating:
    case localserver::kConditionRoadHog:
    case localserver::kConditionRogue:
    case localserver::kConditionInvisible:
      return true;
    default:
      return false;
  }
}

// A human player stands within the player's window.
bool HumanInWindow(const cPLAYER& player) {
  for (const cPLAYER* other = gGameWorld->Players.Head(); other; other = other->Next()) {
    if (other->Block.ComputerFlag != 1 && InWindow(player, *other)) return true;
  }
  return false;
}

// The sleepwalker plays move slot 0 alone, at most every 1,500 ms.
void Sleepwalk(cComputerAi& brain, cPLAYER& player, uint32_t time) {
  sAiTurnState& turn = player.AiTurn;
  // Acts only when at rest, not walking, not under the death god, allowed to move, and with no
  // move sent yet this turn.
  if (turn.MoveSent || player.BodyState != cPLAYER::kAtRest || player.Walk.Walking ||
      player.Block.God == localserver::kGodDeath || turn.MayMove != 1)
    return;
  // Unsigned subtraction stays right across clock wraparound, and the gap must strictly exceed
  // 1500.
  if (time - turn.LastDecision <= kSleepwalkGapMs) return;
  const int32_t value = player.Block.StepSlots[0];
  // The seat sits in the top byte, and only the first slot carries the step value.
  brain.Dice = {player.Seat << 24, {static_cast<uint8_t>(value), kNoCard, kNoCard}};
  // A value below 10 goes out as a move command and clears MayMove. A larger value only restarts
  // the gap. The dice block is sent either way, and MoveSent stops a second send.
  if (value < 10) {
    brain.Command = {static_cast<int16_t>(player.PixelX),
                     static_cast<int16_t>(player.PixelY),
                     static_cast<uint8_t>(player.WalkCounter),
                     0,
                     static_cast<uint8_t>(player.Seat + 10),
                     kCommandMove,
                     brain.Dice.Cards};
    brain.Send(localserver::sCheckedRequest19::kKind);
    turn.MayMove = 0;
  } else {
    turn.LastDecision = time;
  }
  brain.Send(localserver::sCheckedRequest7::kKind);
  turn.MoveSent = 1;
}

}  // namespace

cComputerAi::cComputerAi() : CardRules(MakeAiCardRuleTable()) {}

void cComputerAi::Think(cPLAYER& player, uint32_t time) {
  if (!player.HostedHere()) return;
  // The wait is drawn every frame before any early return, so each frame's check uses a fresh
  // draw.
  const uint32_t wait = ThinkingWait(player);
  if (player.Block.Condition == localserver::kConditionSleepwalk) {
    Sleepwalk(*this, player, time);
    return;
  }
  sAiTurnState& turn = player.AiTurn;
  if (!ThinksInCondition(player.Block.Condition)) return;
  if (player.Block.God == localserver::kGodDeath || turn.MayMove != 1) return;
  // A true result from TryStayCard ends the frame before any activity is chosen.
  if (time - turn.LastDecision < wait || !player.IsReadyToAct() || TryStayCard(player)) return;

  const uint8_t victory = gGameWorld->Scenario.WinCondition;
  const sActivityCaps& caps = kActivityCaps[victory < 8 ? victory : 0];
  // A move draw (0) is redrawn while fewer than caps.Activities - 1 activities are done, so a move
  // comes late in the turn. With a cap of 16, a move can be chosen only after 15 activities.
  uint32_t f = Random(7);
  while (f == 0 && turn.Activities < caps.Activities - 1) f = Random(7);
  // Once the cap is reached, the move is forced.
  if (turn.Activities >= caps.Activities) f = 0;
  // A kind already at its cap returns without counting anything, so that frame is spent and a
  // later frame draws again.
  switch (f) {
    case 0:
      ChooseMove(player, time);
      ++turn.Activities;
      break;
    case 1:
      if (turn.Trades >= caps.Trades) return;
      // Trading happens only when a draw below 100 exceeds the character's threshold and trading
      // is allowed. The attempt counts against both caps either way.
      if (Random(100) > static_cast<uint32_t>(player.CharacterRow.Word[kTradeThresholdColumn]) &&
          turn.MayTrade)
        TradeStocks(player, time);
      ++turn.Trades;
      ++turn.Activities;
      break;
    case 2:
      if (turn.Skills >= caps.Skills) return;
      ++turn.Skills;
      UseSkill(player, time);
      ++turn.Activities;
      break;
    case 3:
      if (turn.Tools >= caps.Tools) return;
      ++turn.Tools;
      UseTool(player, time);
      ++turn.Activities;
      break;
    case 4:
      if (turn.Bids >= caps.Bids) return;
      BidAtAuctions(player, time);
      ++turn.Bids;
      ++turn.Activities;
      break;
    case 5:
      if (turn.Cards >= caps.Cards) return;
      UseCardByRule(player, time, -1);
      ++turn.Cards;
      ++turn.Activities;
      break;
    default:
      // Speaking is allowed once until MaySpeak is set again. A line is voiced only on one draw in
      // three with a human player in the window.
      if (!turn.MaySpeak) return;
      if (Random(3) == 2 && HumanInWindow(player))
        SendVoiceLine(player.Seat, static_cast<int32_t>(Random(kVoiceLines)));
      ++turn.Activities;
      turn.MaySpeak = 0;
      break;
  }
}

void cComputerAi::StageMove(const cPLAYER& player, const std::array<uint8_t, 3>& cards) {
  // Command and Dice carry the same three cards. The actor byte is the seat plus 10.
  Command = {static_cast<int16_t>(player.PixelX),
             static_cast<int16_t>(player.PixelY),
             static_cast<uint8_t>(player.WalkCounter),
             0,
             static_cast<uint8_t>(player.Seat + 10),
             kCommandMove,
             cards};
  Dice = {player.Seat << 24, cards};
}

// Copies the staged value for the kind into the world's message block and sends it. Kinds other
// than these three are ignored. The transaction goes through SendPlayerAction rather than a world
// block.
void cComputerAi::Send(int kind) {
  if (!gGameWorld) return;
  sWorldMessages& blocks = gGameWorld->Messages;
  if (kind == localserver::sCheckedRequest7::kKind) {
    blocks.Dice.DeckPositionAndSeat = static_cast<uint32_t>(Dice.SeatWord);
    for (size_t i = 0; i < Dice.Cards.size(); ++i) blocks.Dice.Slots[i] = static_cast<int8_t>(Dice.Cards[i]);
    SendWorldBlock(kind);
  } else if (kind == localserver::sTransaction::kKind) {
    SendPlayerAction(Request.Kind, Request.Seat, Request.Slot, Request.Target, Request.A, Request.B);
  } else if (kind == localserver::sCheckedRequest19::kKind) {
    localserver::sCheckedRequest19& block = blocks.PlayerCommand;
    block.PixelX = Command.X;
    block.PixelY = Command.Y;
    block.Unread12 = Command.Steps;
    block.MustBeZero = Command.Lead;
    block.SeatPlus10 = Command.Actor;
    block.Command = Command.Code;
    for (size_t i = 0; i < Command.Arguments.size(); ++i)
      block.Slots[i] = static_cast<int8_t>(Command.Arguments[i]);
    SendWorldBlock(kind);
  }
}

void cComputerAi::SendTransaction(const cPLAYER& player, uint8_t code, uint8_t target, int32_t a, int32_t b) {
  // Stages and sends at once, so Request holds only the latest transaction.
  Request = {localserver::kTransactionGameEvent, static_cast<uint8_t>(player.Seat), code, target, a, b};
  Send(localserver::sTransaction::kKind);
}

// Routes a character event to the matching decision, passing the world clock where the decision
// takes one. Other kinds are ignored.
void DecidePrompt(cPLAYER& player, const sCharacterEvent& node) {
  const uint32_t now = gGameWorld->Now();
  switch (node.Kind) {
    case localserver::kOrderOffer:
      gComputerAi.DecideBuild(player, now);
      break;
    case localserver::kOrderInsurancePrompt:
      gComputerAi.DecideInsurance(player);
      break;
    case localserver::kOrderBankPrompt:
      gComputerAi.DecideBank(player, now);
      break;
    case localserver::kOrderShopPrompt:
      gComputerAi.DecideShop(player, now);
      break;
    case localserver::kOrderMagicHousePrompt:
      gComputerAi.DecideMagicHouse(player);
      break;
    case localserver::kOrderLotteryPrompt:
      gComputerAi.DecideLottery(player);
      break;
    case localserver::kOrderJailPrompt:
      gComputerAi.DecideJail(player);
      break;
    case localserver::kOrderHospitalPrompt:
      gComputerAi.DecideHospital(player);
      break;
    default:
      break;
  }
}

void InstallComputerAiHooks() {
  gPlayerHooks.Think = [](cPLAYER* player, uint32_t now) {
    // A null player is ignored.
    if (player) gComputerAi.Think(*player, now);
  };
  gPlayerHooks.DecidePrompt = &DecidePrompt;
}

void ResetComputerAi() {
  // Replaces the brain with a fresh one, whose constructor rebuilds the card rule table.
  gComputerAi = cComputerAi{};
}

}  // namespace client
