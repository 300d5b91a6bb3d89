// The board order routes: the order code of each stored record picks the list, the record's fields fill
// the node. Seats and god rows outside the tables are dropped.
#include "client/net/board_order_routes.h"

#include "client/board/board_npc.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

using namespace localserver;

// Command records carry the seat plus this offset. For example, SeatPlus10 of 12 routes to seat 2.
constexpr uint8_t kSeatOffset = 10;
// RouteBoardOrder2 writes this ready value for a seat that has left.
constexpr uint8_t kReadyStateLeft = 2;

// The values an order gives its node; what it leaves out stays as a recycled node has it (0).
struct sNodeValues {
  int32_t A = 0;
  int32_t B = 0;
  int32_t C = 0;
  int32_t D = 0;
  int32_t E = 0;
  int16_t X = 0;
  int16_t Y = 0;
  uint8_t Seat = 0;
  uint8_t Other = 0;
  uint8_t KindCopy = 0;
  uint8_t Extra = 0;
  uint8_t F1 = 0;
  uint8_t F2 = 0;
  uint8_t F3 = 0;
  uint8_t F4 = 0;
};

// Nothing when the order found no list or no node.
void Fill(sCharacterEvent* node, const sNodeValues& values) {
  // All fifteen fields are written, so a node taken from Append keeps none of these values from an
  // earlier use.
  if (!node) return;
  node->A = values.A;
  node->B = values.B;
  node->C = values.C;
  node->D = values.D;
  node->E = values.E;
  node->X = values.X;
  node->Y = values.Y;
  node->Seat = values.Seat;
  node->Other = values.Other;
  node->KindCopy = values.KindCopy;
  node->Extra = values.Extra;
  node->F1 = values.F1;
  node->F2 = values.F2;
  node->F3 = values.F3;
  node->F4 = values.F4;
}

// A seat at or above kSeatCount gives null instead of indexing past the array. A seat entry may
// itself be null.
cPLAYER* SeatCharacter(uint32_t seat) {
  return seat < kSeatCount ? gGameWorld->SeatPlayers[seat] : nullptr;
}

// A node for the character of the seat; null when there is none.
sCharacterEvent* ForCharacter(uint32_t seat, uint8_t kind, bool sequenced = true) {
  // sequenced is passed straight to Append. Only the prompt and refusal codes in RouteBoardOrder8
  // and RouteBoardOrder2 pass false.
  cPLAYER* character = SeatCharacter(seat);
  return character ? character->Events.Append(*gGameWorld, kind, sequenced) : nullptr;
}

// The same range rule as SeatCharacter, bounded by kGodActors.
cNPC* GodActor(uint32_t god) {
  return god < kGodActors ? gGameWorld->GodActors[god] : nullptr;
}

// A node on the god actor's own list; null when the board has no actor for the row.
sCharacterEvent* ForGod(uint32_t god, uint8_t kind) {
  cNPC* actor = GodActor(god);
  // The god row is narrowed to int8_t for QueueSignal.
  return actor ? actor->QueueSignal(static_cast<int8_t>(god), kind) : nullptr;
}

// This fold expression is true when code equals any listed code. For example, OneOf<3, 7>(7) is
// true and OneOf<3, 7>(5) is false.
template <int... Codes>
bool OneOf(uint8_t code) {
  return ((code == Codes) || ...);
}

}  // namespace

// Most codes go to Target's character. The god-leaves, mine-hit and bomb-hit codes go to
// SecondTarget's character, and any code not listed is dropped.
void RouteBoardOrder15() {
  const sBoardOrder15& order = gGameWorld->Messages.Order15;
  const uint8_t code = order.Code;
  const sNodeValues values{.A = order.Value1,
                           .B = order.Value2,
                           .C = order.Value3,
                           .Seat = order.Target,
                           .Other = order.SecondTarget};
  // kOrderRogue, kOrderRogue + 1 and kOrderRogue + 2 are three separate codes, and all of them
  // route to Target.
  if (OneOf<kOrderKnock, kOrderDeathRobbery, kOrderKnockDevil, kOrderHeldLot, kOrderHouseFines,
            kOrderLevel9Fines, kOrderLevel10Fines, kOrderRoadblockStop, kOrderTeleport, kOrderRogue,
            kOrderRogue + 1, kOrderRogue + 2, kOrderRoadblockEnd, kOrderScores, kOrderTreasure>(code)) {
    Fill(ForCharacter(order.Target, code), values);
  } else if (OneOf<kOrderGodLeavesPlayer, kOrderMineHit, kOrderBombHit>(code)) {
    Fill(ForCharacter(order.SecondTarget, code), values);
  } else if (code == kOrderGodAppears) {
    // Here Target is a god row, and the values go to QueueEvent directly, with no node to fill.
    if (cNPC* actor = GodActor(order.Target))
      actor->QueueEvent(code, order.Value1, order.Value2, order.Value3, static_cast<int8_t>(order.Target),
                        static_cast<int8_t>(order.SecondTarget));
  }
}

// Character nodes get the value in C and the cell in X.
void RouteBoardOrder8() {
  cGameWorld& world = *gGameWorld;
  const sBoardOrder8& order = world.Messages.Order8;
  const uint8_t code = order.Code;
  const sNodeValues values{.C = order.Value, .X = order.Cell, .Seat = order.Target};
  // The range is inclusive, so every code from kOrderFaintEnds to kOrderInvisibleEnds routes to
  // the target's character.
  if ((code >= kOrderFaintEnds && code <= kOrderInvisibleEnds) ||
      OneOf<kOrderBank, kOrderLevelUp, kOrderAngel, kOrderDevil, kOrderConstruction, kOrderDogDone,
            kOrderBombPickedUp, kOrderBombRestarted, kOrderRoadblockLeft, kOrderLoanEnds, kOrderFollowerGone,
            kOrderDisarmed, kOrderBlownUp, kOrderBombRemoved, kOrderConditionWalks>(code)) {
    Fill(ForCharacter(order.Target, code), values);
  } else if (OneOf<kOrderOffer, kOrderInsurancePrompt, kOrderBankPrompt, kOrderShopPrompt,
                   kOrderMagicHousePrompt, kOrderLotteryPrompt, kOrderJailPrompt, kOrderHospitalPrompt>(
                 code)) {
    // The prompt codes take unsequenced nodes.
    Fill(ForCharacter(order.Target, code, false), values);
  } else if (OneOf<kOrderSwept, kOrderSweeperDone, kOrderRemoved>(code)) {
    // Board-object orders go to the world's ObjectEvents list, with the value in A rather than C.
    Fill(world.ObjectEvents.Append(world, code, true),
         {.A = order.Value, .X = order.Cell, .Seat = order.Target});
  } else if (code == kOrderGodWalks) {
    // A god walk puts the cell in C and the value in D, a different layout from the character
    // nodes.
    Fill(ForGod(order.Target, code), {.C = order.Cell, .D = order.Value, .Seat = order.Target});
  }
}

// Order 20 carries four values plus Extra. A code matching neither group leaves node null, so Fill
// writes nothing.
void RouteBoardOrder20() {
  const sBoardOrder20& order = gGameWorld->Messages.Order20;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<kOrderGodMeets, kOrderGodPassed>(code)) {
    // Meeting or passing a god is queued for SecondTarget's character, not Target's.
    node = ForCharacter(order.SecondTarget, code);
  } else if (OneOf<kOrderEarthGod, kOrderEarthGod + 1, kOrderEarthGod + 2, kOrderBite, kOrderMine,
                   kOrderBomb>(code)) {
    node = ForCharacter(order.Target, code);
  }
  Fill(node, {.A = order.Value1,
              .B = order.Value2,
              .C = order.Value3,
              .D = order.Value4,
              .Seat = order.Target,
              .Other = order.SecondTarget,
              .Extra = order.Extra});
}

namespace {

// The result by teams: every other character in play first, the local one last (also when out of play).
void RouteTeamResult(uint8_t team) {
  cGameWorld& world = *gGameWorld;
  const auto serve = [&world, team](cPLAYER* character) {
    const int32_t own = character->Block.Team;
    const int32_t before = character->Block.OwnTeam;
    // A character whose Block.Team or Block.OwnTeam equals the team gets kOrderTeamTarget, and any
    // other gets kEventTeamLoss. For example, with team 1, Team 2 and OwnTeam 1 gives
    // kOrderTeamTarget, while Team 2 and OwnTeam 3 gives kEventTeamLoss.
    const uint8_t kind = own == team || before == team ? kOrderTeamTarget : uint8_t{kEventTeamLoss};
    // Each node records only the team, in Seat.
    Fill(character->Events.Append(world, kind, true), {.Seat = team});
  };
  for (cPLAYER* character : world.SeatPlayers) {
    // The loop skips empty seats and LocalPlayer, so the local character is served only once,
    // below.
    if (character && character->InGame && character != world.LocalPlayer) serve(character);
  }
  if (world.LocalPlayer) serve(world.LocalPlayer);
}

}  // namespace

// Order 2 carries only a code and a target, so each routed node gets Seat = Target and nothing
// else.
void RouteBoardOrder2() {
  cGameWorld& world = *gGameWorld;
  const sBoardOrder2& order = world.Messages.Order2;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<kOrderPoints10, kOrderPoints30, kOrderPoints50, kOrderMoveRefused, kOrderStoredPointsCollected,
            kOrderTeleported, kOrderFinishFlag, kOrderInsuranceEnds, kOrderPlayerOut, kOrderTeamFallen,
            kOrderCountedMove, kOrderConditionRefuses>(code)) {
    node = ForCharacter(order.Target, code);
  } else if (OneOf<kOrderNoPayWealth, kOrderBadLuck, kOrderCannotBuy, kOrderCannotBuild, kOrderMismatch,
                   kOrderDemolitionTooLate, kOrderOwnerCannotCollect, kOrderSealedBuilding, kOrderStands>(
                 code)) {
    node = ForCharacter(order.Target, code, false);
  } else if (code == kOrderGodLeaves) {
    node = ForGod(order.Target, code);
  } else if (OneOf<kOrderTimeLimit, kOrderLastTeam, kOrderDisconnected>(code)) {
    // These codes go to the local character whatever Target holds. They are dropped when there is
    // no local player.
    if (world.LocalPlayer) node = world.LocalPlayer->Events.Append(world, code, true);
  } else if (code == kOrderSeatLeft) {
    // A seat that has left changes the seat tables and makes no node. An out-of-range seat is
    // ignored, and the return skips Fill.
    if (order.Target < kSeatCount) {
      world.ReadyFlags[order.Target] = 0;
      world.Seats[order.Target].Ready = kReadyStateLeft;
    }
    return;
  } else if (code == kOrderTeamTarget) {
    // For this code Target holds a team, not a seat.
    RouteTeamResult(order.Target);
    return;
  }
  // Codes that match no branch reach here with node null and do nothing.
  Fill(node, {.Seat = order.Target});
}

void RouteBoardOrder9() {
  const sBoardOrder9& order = gGameWorld->Messages.Order9;
  // GodActor drops slots at or above kGodActors. The slot is narrowed to int8_t.
  if (cNPC* actor = GodActor(order.GodSlot))
    actor->QueueKind77(order.Time, order.Position, static_cast<int8_t>(order.GodSlot));
}

namespace {

void RouteMoveCards() {
  const sCheckedRequest7& deal = gGameWorld->Messages.Dice;
  // The top byte is the seat, so 0x02000105 gives seat 2. The whole word is also kept in E.
  const uint32_t seat = deal.DeckPositionAndSeat >> 24;
  // The slots are cast to uint8_t, which keeps only their low bytes.
  Fill(ForCharacter(seat, kEventMoveCards), {.D = static_cast<uint8_t>(deal.Slots[0]),
                                             .E = static_cast<int32_t>(deal.DeckPositionAndSeat),
                                             .Seat = static_cast<uint8_t>(seat),
                                             .F3 = static_cast<uint8_t>(deal.Slots[1]),
                                             .F4 = static_cast<uint8_t>(deal.Slots[2])});
}

void RouteTransaction() {
  cGameWorld& world = *gGameWorld;
  sTransaction& action = world.Messages.ReceivedAction;
  if (action.TransactionKind == kTransactionTool) {
    // The stored record's kind is overwritten before routing, so any later reader of
    // ReceivedAction sees kEventToolUse.
    action.TransactionKind = kEventToolUse;
    Fill(ForCharacter(action.Seat, kEventToolUse), {.A = action.Value1,
                                                    .B = action.Value2,
                                                    .E = action.Time,
                                                    .Seat = action.Seat,
                                                    .KindCopy = action.Code,
                                                    .Extra = action.ToolKind,
                                                    .F2 = action.Argument});
  } else if (action.TransactionKind == kTransactionGameEvent) {
    // Game events go to the world's GameEvents list, not a character's, and take neither Time nor
    // ToolKind.
    Fill(world.GameEvents.Append(world, kTransactionGameEvent, true), {.A = action.Value1,
                                                                       .B = action.Value2,
                                                                       .Seat = action.Seat,
                                                                       .KindCopy = action.Code,
                                                                       .F2 = action.Argument});
  }
}

void RouteCommand() {
  cGameWorld& world = *gGameWorld;
  const sCheckedRequest19& command = world.Messages.ReceivedCommand;
  // A nonzero MustBeZero or kCommandOnlyClears clears the flag and makes no node.
  if (command.MustBeZero != 0 || command.Command == localserver::kCommandOnlyClears) {
    world.Messages.ReceivedCommandFlag = 0;
    return;
  }
  const uint8_t kind = CommandKind(command.Command);
  // A command with no event kind returns with ReceivedCommandFlag unchanged.
  if (kind == 0) return;
  // The flag is cleared before the seat check, so a SeatPlus10 below 10 clears it and is then
  // dropped.
  world.Messages.ReceivedCommandFlag = 0;
  if (command.SeatPlus10 < kSeatOffset) return;
  // Seat gets the raw SeatPlus10, for example 12 for seat 2. F1 always receives 0, since the check
  // above returned for any nonzero MustBeZero.
  Fill(ForCharacter(command.SeatPlus10 - kSeatOffset, kind), {.C = command.ArrivalTime,
                                                              .D = static_cast<uint8_t>(command.Slots[0]),
                                                              .E = command.Time,
                                                              .X = command.PixelX,
                                                              .Y = command.PixelY,
                                                              .Seat = command.SeatPlus10,
                                                              .F1 = command.MustBeZero,
                                                              .F2 = command.Unread12,
                                                              .F3 = static_cast<uint8_t>(command.Slots[1]),
                                                              .F4 = static_cast<uint8_t>(command.Slots[2])});
}

}  // namespace

uint8_t CommandKind(uint8_t command) {
  // Both Move and Continue give walking kinds: kEventWalkWithCards and kEventWalkSteps.
  switch (command) {
    case localserver::kCommandMove:
      return kEventWalkWithCards;
    case localserver::kCommandBuild:
      return kEventBuild;
    case localserver::kCommandChainStore:
      return kEventChainStore;
    case localserver::kCommandAmusementPark:
      return kEventAmusementPark;
    case localserver::kCommandHouse:
      return kEventHouse;
    case localserver::kCommandContinue:
      return kEventWalkSteps;
    default:
      return 0;
  }
}

void RouteCheckedRequest(int kind) {
  // Any kind other than 5, 2 or 3 does nothing.
  switch (kind) {
    case 5:
      RouteMoveCards();
      break;
    case 2:
      RouteTransaction();
      break;
    case 3:
      RouteCommand();
      break;
    default:
      break;
  }
}

}  // namespace client
