// The board order routes: the order code of each stored record picks the list, the record's fields fill
// the node. Seats and god rows outside the tables are dropped.
#include "client/net/board_order_routes.h"

#include "client/core/game_world.h"
#include "client/players/event_kinds.h"
#include "client/players/player.h"

namespace client {

namespace {

using namespace localserver;

constexpr uint8_t kSeatOffset = 10;
constexpr uint8_t kGodWalkKind = 77;
constexpr uint8_t kReadyStateLeft = 2;
constexpr uint8_t kTransactionTool = 2;
constexpr uint8_t kTransactionGameEvent = 7;

cPLAYER* SeatCharacter(uint32_t seat) {
  return seat < kSeatCount ? gGameWorld->SeatPlayers[seat] : nullptr;
}

// A node for the character of the seat; null when there is none.
sCharacterEvent* ForCharacter(uint32_t seat, uint8_t kind, bool sequenced = true) {
  cPLAYER* character = SeatCharacter(seat);
  return character ? character->Events.Append(*gGameWorld, kind, sequenced) : nullptr;
}

sCharacterEvent* ForGod(uint32_t god, uint8_t kind) {
  if (god >= kGodActors) return nullptr;
  return gGameWorld->GodEvents[god].Append(*gGameWorld, kind, true);
}

template <int... Codes>
bool OneOf(uint8_t code) {
  return ((code == Codes) || ...);
}

}  // namespace

void RouteBoardOrder15() {
  const sBoardOrder15& order = gGameWorld->Messages.Order15;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<0, 1, 2, 24, 25, 26, 27, 78, 79, 83, 84, 85, 101, 102, 115>(code)) {
    node = ForCharacter(order.Target, code);
  } else if (OneOf<18, 87, 89>(code)) {
    node = ForCharacter(order.SecondTarget, code);
  } else if (code == 15) {
    node = ForGod(order.Target, code);
  }
  if (!node) return;
  node->A = order.Value1;
  node->B = order.Value2;
  node->C = order.Value3;
  node->Seat = order.Target;
  node->Other = order.SecondTarget;
}

void RouteBoardOrder8() {
  cGameWorld& world = *gGameWorld;
  const sBoardOrder8& order = world.Messages.Order8;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 31, 41, 48, 50, 75, 82, 90, 91, 92, 93, 94, 97, 98, 104,
            113>(code)) {
    node = ForCharacter(order.Target, code);
  } else if (OneOf<20, 29, 30, 32, 33, 35, 36, 37>(code)) {
    node = ForCharacter(order.Target, code, false);
  } else if (OneOf<21, 22, 100>(code)) {
    node = world.ObjectEvents.Append(world, code, true);
    if (node) {
      node->A = order.Value;
      node->X = order.Cell;
      node->Seat = order.Target;
    }
    return;
  } else if (code == 114) {
    node = ForGod(order.Target, code);
    if (node) {
      node->C = order.Cell;
      node->D = order.Value;
      node->Seat = order.Target;
    }
    return;
  }
  if (!node) return;
  node->C = order.Value;
  node->X = order.Cell;
  node->Seat = order.Target;
}

void RouteBoardOrder20() {
  const sBoardOrder20& order = gGameWorld->Messages.Order20;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<16, 17>(code)) {
    node = ForCharacter(order.SecondTarget, code);
  } else if (OneOf<51, 52, 53, 81, 86, 88>(code)) {
    node = ForCharacter(order.Target, code);
  }
  if (!node) return;
  node->A = order.Value1;
  node->B = order.Value2;
  node->C = order.Value3;
  node->D = order.Value4;
  node->Seat = order.Target;
  node->Other = order.SecondTarget;
  node->Extra = order.Extra;
}

namespace {

// The result by teams: every other character in play first, the local one last (also when out of play).
void RouteTeamResult(uint8_t team) {
  cGameWorld& world = *gGameWorld;
  const auto serve = [&world, team](cPLAYER* character) {
    const int32_t own = character->Block.Team;
    const int32_t before = character->Block.OwnTeam;
    const uint8_t kind = own == team || before == team ? kEventTeamWin : kEventTeamLoss;
    if (sCharacterEvent* node = character->Events.Append(world, kind, true)) node->Seat = team;
  };
  for (cPLAYER* character : world.SeatPlayers) {
    if (character && character->InGame && character != world.LocalPlayer) serve(character);
  }
  if (world.LocalPlayer) serve(world.LocalPlayer);
}

}  // namespace

void RouteBoardOrder2() {
  cGameWorld& world = *gGameWorld;
  const sBoardOrder2& order = world.Messages.Order2;
  const uint8_t code = order.Code;
  sCharacterEvent* node = nullptr;
  if (OneOf<38, 39, 40, 57, 76, 80, 95, 96, 103, 109, 110, 112>(code)) {
    node = ForCharacter(order.Target, code);
  } else if (OneOf<42, 45, 58, 59, 69, 70, 73, 74, 99>(code)) {
    node = ForCharacter(order.Target, code, false);
  } else if (code == 68) {
    node = ForGod(order.Target, code);
  } else if (OneOf<107, 108, 111>(code)) {
    if (world.LocalPlayer) node = world.LocalPlayer->Events.Append(world, code, true);
  } else if (code == 71) {
    if (order.Target < kSeatCount) {
      world.ReadyFlags[order.Target] = 0;
      world.Seats[order.Target].Ready = kReadyStateLeft;
    }
    return;
  } else if (code == kEventTeamWin) {
    RouteTeamResult(order.Target);
    return;
  }
  if (node) node->Seat = order.Target;
}

void RouteBoardOrder9() {
  const sBoardOrder9& order = gGameWorld->Messages.Order9;
  sCharacterEvent* node = ForGod(order.GodSlot, kGodWalkKind);
  if (!node) return;
  node->C = order.Time;
  node->D = order.Position;
  node->Seat = order.GodSlot;
}

namespace {

void RouteMoveCards() {
  const sCheckedRequest7& deal = gGameWorld->Messages.Dice;
  const uint32_t seat = deal.DeckPositionAndSeat >> 24;
  sCharacterEvent* node = ForCharacter(seat, kEventMoveCards);
  if (!node) return;
  node->E = static_cast<int32_t>(deal.DeckPositionAndSeat);
  node->Seat = static_cast<uint8_t>(seat);
  node->D = static_cast<uint8_t>(deal.Slots[0]);
  node->F3 = static_cast<uint8_t>(deal.Slots[1]);
  node->F4 = static_cast<uint8_t>(deal.Slots[2]);
}

void RouteTransaction() {
  cGameWorld& world = *gGameWorld;
  sTransaction& action = world.Messages.ReceivedAction;
  if (action.TransactionKind == kTransactionTool) {
    action.TransactionKind = kEventToolUse;
    sCharacterEvent* node = ForCharacter(action.Seat, kEventToolUse);
    if (!node) return;
    node->Seat = action.Seat;
    node->KindCopy = action.Code;
    node->F2 = action.Argument;
    node->A = action.Value1;
    node->B = action.Value2;
    node->Extra = action.ToolKind;
    node->E = action.Time;
  } else if (action.TransactionKind == kTransactionGameEvent) {
    sCharacterEvent* node = world.GameEvents.Append(world, kTransactionGameEvent, true);
    if (!node) return;
    node->Seat = action.Seat;
    node->KindCopy = action.Code;
    node->F2 = action.Argument;
    node->A = action.Value1;
    node->B = action.Value2;
  }
}

uint8_t CommandKind(uint8_t command) {
  switch (command) {
    case 10:
      return kEventWalkWithCards;
    case 16:
      return 62;
    case 18:
      return 64;
    case 19:
      return 65;
    case 20:
      return 66;
    case 26:
      return kEventWalkSteps;
    default:
      return 0;
  }
}

void RouteCommand() {
  cGameWorld& world = *gGameWorld;
  const sCheckedRequest19& command = world.Messages.ReceivedCommand;
  constexpr uint8_t kCommandOnlyClears = 17;
  if (command.MustBeZero != 0 || command.Command == kCommandOnlyClears) {
    world.Messages.ReceivedCommandFlag = 0;
    return;
  }
  const uint8_t kind = CommandKind(command.Command);
  if (kind == 0) return;
  world.Messages.ReceivedCommandFlag = 0;
  if (command.SeatPlus10 < kSeatOffset) return;
  sCharacterEvent* node = ForCharacter(command.SeatPlus10 - kSeatOffset, kind);
  if (!node) return;
  node->C = command.ArrivalTime;
  node->E = command.Time;
  node->X = command.PixelX;
  node->Y = command.PixelY;
  node->F2 = command.Unread12;
  node->F1 = command.MustBeZero;
  node->Seat = command.SeatPlus10;
  node->D = static_cast<uint8_t>(command.Slots[0]);
  node->F3 = static_cast<uint8_t>(command.Slots[1]);
  node->F4 = static_cast<uint8_t>(command.Slots[2]);
}

}  // namespace

void RouteCheckedRequest(int kind) {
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
