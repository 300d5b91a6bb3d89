// The game-action requests, the player-action entry and the world's block sends.
#include "client/net/game_action_sends.h"

#include <initializer_list>

#include "client/core/shell_state.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/transaction_codes.h"
#include "net/lobby_client.h"
#include "net/traxel.h"

namespace client {
namespace {

using namespace localserver;

// Every request is built in the one shared gSendRecords.GameAction record. This sets its code and
// hands the record back, so the caller can write the code's own fields before sending. Fields that
// this request does not write keep whatever the last request or received action left there.
sGameAction& Action(uint8_t code) {
  gSendRecords.GameAction.Code = code;
  return gSendRecords.GameAction;
}

// Sends the shared record as it stands now, under the game-action kind, so it must come after all
// the field writes for the request.
void SendAction() {
  SendRecord(sGameAction::kKind, &gSendRecords.GameAction);
}

// The ints at 5, 9, 13 (and 17) in order.
void SendArgs(uint8_t code, std::initializer_list<int32_t> args) {
  sGameAction& record = Action(code);
  int i = 0;
  // The callers in this file pass one to four values, filled in order. For example,
  // SendExtendJail(t, ms, s) puts t, ms and s in Args[0], Args[1] and Args[2] and leaves Args[3]
  // as it was.
  for (int32_t value : args) record.B.Args[i++] = value;
  SendAction();
}

// Skills, cards and tools: the clock, the slot, the seat at seatOffset 6 or 7, target and two values.
void SendUse(uint8_t code, int slot, int seat, int32_t target, int32_t a, int32_t b) {
  sGameAction& record = Action(code);
  // The request carries the world's clock, or 0 when there is no world.
  record.A.Time = gGameWorld ? static_cast<int32_t>(gGameWorld->Now()) : 0;
  record.A.Slot = static_cast<uint8_t>(slot);
  // A skill's seat goes in the Skill view's CasterSeat; a card's or tool's seat goes in
  // A.UserSeat.
  if (code == kUseSkill) {
    record.Skill.CasterSeat = static_cast<uint8_t>(seat);
  } else {
    record.A.UserSeat = static_cast<uint8_t>(seat);
  }
  record.A.Values[0] = target;
  record.A.Values[1] = a;
  record.A.Values[2] = b;
  SendAction();
}

// Only tool kinds 10, 11 and 12 go out as game actions. SendPlayerAction sends every other tool as
// the world's player-action block.
bool IsActionTool(int32_t toolKind) {
  return toolKind >= 10 && toolKind <= 12;
}

}  // namespace

// Each of these fixed-argument requests sends its values in order through SendArgs. For example,
// SendBailOut(3, 1) sends code kBailOut with Args[0] = 3 and Args[1] = 1.
void SendBuyLotteryTicket(int32_t number, int32_t seat) {
  SendArgs(kLotteryTicket, {number, seat});
}
void RequestLotteryState(int32_t seat) {
  SendArgs(kLotteryState, {seat});
}
void SendExtendJail(int32_t target, int32_t ms, int32_t seat) {
  SendArgs(kLengthenJail, {target, ms, seat});
}
void SendBailOut(int32_t target, int32_t seat) {
  SendArgs(kBailOut, {target, seat});
}
void SendExtendHospital(int32_t target, int32_t ms, int32_t seat) {
  SendArgs(kLengthenHospital, {target, ms, seat});
}
void SendDischarge(int32_t target, int32_t seat) {
  SendArgs(kDischarge, {target, seat});
}
void SendInsuranceChoice(int32_t a, int32_t step, int32_t seat) {
  SendArgs(kInsurance, {a, step, seat});
}
void SendMagicHouseChoice(int32_t person, int32_t choice, int32_t seat) {
  SendArgs(kMagicHouse, {person, choice, seat});
}
void SendPointsRollDone(int32_t points, int32_t seat) {
  SendArgs(kPointsRoll, {points, seat});
}

void SendSkillUse(int slot, int seat, int32_t target, int32_t a, int32_t b) {
  // The seat is marked as waiting only when there is a world and the seat is in 0..kSeatCount-1.
  // The send happens either way.
  if (gGameWorld && seat >= 0 && seat < kSeatCount) gGameWorld->RequestPending[seat] = 1;
  SendUse(kUseSkill, slot, seat, target, a, b);
}
void SendCardUse(int slot, int seat, int32_t target, int32_t a, int32_t b) {
  SendUse(kUseCard, slot, seat, target, a, b);
}
void SendToolUse(int slot, int seat, int32_t target, int32_t a, int32_t b) {
  SendUse(kUseTool, slot, seat, target, a, b);
}

void SendQuitGame(int seat, int32_t a, int32_t b, int32_t c, int32_t d) {
  // The seat is written into the shared record's SeatEvent view first. SendArgs then reuses the
  // same record to fill the four values and send it.
  Action(kQuitGame).SeatEvent.Seat = static_cast<int16_t>(seat);
  SendArgs(kQuitGame, {a, b, c, d});
}
void SendSaveGame(int32_t slot) {
  Action(kSaveGame).SaveSlot.Slot = slot;
  SendAction();
}
void SendLoadGame(int32_t slot) {
  // A load request carries the kCloseForLoad code rather than kLoadGame; only the slot travels
  // with it.
  Action(kCloseForLoad).SaveSlot.Slot = slot;
  SendAction();
}

// Pause, resume and the board tick skip the transport choice and go straight to the local server,
// whatever gTransportMode is.
void SendPauseGame() {
  Action(kPauseGame);
  SendToLocalServer(sGameAction::kKind, &gSendRecords.GameAction);
}
void SendResumeGame() {
  Action(kResumeGame);
  SendToLocalServer(sGameAction::kKind, &gSendRecords.GameAction);
}
void SendBoardTick(int32_t value) {
  // The board tick reuses the kLoadGame code, with its value in the save-slot field.
  Action(kLoadGame).SaveSlot.Slot = value;
  SendToLocalServer(sGameAction::kKind, &gSendRecords.GameAction);
}

// Cards and skills always go as game actions, and tools do when the seat's tool in that slot is
// kind 10 to 12. Everything else fills the world's PlayerAction block, with kind, seat, slot and a
// cut to one byte each; for example, a = 300 arrives as 44.
void SendPlayerAction(int kind, int seat, int slot, int a, int32_t b, int32_t c) {
  if (kind == kTransactionCard) {
    SendCardUse(slot, seat, a, b, c);
    return;
  }
  if (kind == kTransactionSkill) {
    SendSkillUse(slot, seat, a, b, c);
    return;
  }
  if (kind == kTransactionTool && IsActionTool(SeatToolKind(seat, slot))) {
    SendToolUse(slot, seat, a, b, c);
    return;
  }
  // Without a world there is no block to fill, so the request is dropped.
  if (!gGameWorld) return;
  sTransaction& block = gGameWorld->Messages.PlayerAction;
  block.TransactionKind = static_cast<uint8_t>(kind);
  block.Seat = static_cast<uint8_t>(seat);
  block.Code = static_cast<uint8_t>(slot);
  block.Argument = static_cast<uint8_t>(a);
  block.Value1 = b;
  block.Value2 = c;
  SendWorldBlock(sTransaction::kKind);
}

void SendWorldBlock(int kind) {
  if (!gGameWorld) return;
  sWorldMessages& blocks = gGameWorld->Messages;
  void* block = nullptr;
  switch (kind) {
    case sReadyMark::kKind:
      block = &blocks.ReadyMark;
      break;
    case sGameStart::kKind:
      block = &blocks.GameStartRecord;
      break;
    case sCheckedRequest7::kKind:
      block = &blocks.Dice;
      break;
    case sTransaction::kKind:
      block = &blocks.PlayerAction;
      break;
    case sCheckedRequest19::kKind:
      block = &blocks.PlayerCommand;
      break;
    case sClockSync::kKind:
      block = &blocks.ClockSync;
      break;
    default:
      // Only the six blocks exist; another kind would send bytes past the command block.
      return;
  }
  // LAN sends through g_pYarvo and the lobby through g_pIClient's game message. If the object for
  // the current transport is missing, nothing is sent.
  if (gTransportMode == kTransportLan) {
    if (g_pYarvo) g_pYarvo->Send(0, kind, block, 0);
  } else if (gTransportMode == kTransportLobby) {
    if (g_pIClient) g_pIClient->SendGameMessage(kind, block);
  } else if (gTransportMode == kTransportLocal) {
    // In a local game the game-start block is not sent at all: only its GameStartTime is set from
    // the world's clock.
    if (kind == sGameStart::kKind) {
      blocks.GameStartRecord.GameStartTime = static_cast<int32_t>(gGameWorld->Now());
    } else {
      SendToLocalServer(kind, block);
    }
  }
}

}  // namespace client
