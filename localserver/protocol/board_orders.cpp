// The game state's senders of board orders, and the scenario the running game reads.
#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/world/server_map.h"

namespace localserver {

namespace {

// A one-seat order goes out only to a seat that is connected or has a computer player.
template <class Record>
void SendOrder(const cGameState& game, int seat, const Record& record) {
  // A negative seat means every seat, so the record goes out through SendToAll whatever each
  // seat's connection state.
  if (seat < 0) {
    SendToAll(record);
    return;
  }
  // Seats at or past kMaxSeats are dropped without a send, so Players and SeatConnected are never
  // indexed out of range.
  if (seat >= kMaxSeats) return;
  const cPLAYER* player = game.Players[seat];
  // A seat receives the record only when its connected flag is exactly 1 or its player exists with
  // ComputerFlag 1; an empty, unconnected seat gets nothing.
  if (game.SeatConnected[seat] == 1 || (player && player->PlayerBlock.ComputerFlag == 1))
    SendToSeat(seat, record);
}

}  // namespace

// The loaded map's scenario when there is a map, otherwise GameScenario().
const sMapScenario& cGameState::BoardScenario() {
  return Map ? Map->Scenario : GameScenario();
}

// Each sender fills every field of its member record before sending, and the seat follows
// SendOrder's rules.
void cGameState::SendOrder2(uint8_t target, uint8_t code, int seat) {
  Order2.Target = target;
  Order2.Code = code;
  SendOrder(*this, seat, Order2);
}

void cGameState::SendOrder8(int32_t value, int16_t cell, uint8_t target, uint8_t code, int seat) {
  Order8.Value = value;
  Order8.Cell = cell;
  Order8.Target = target;
  Order8.Code = code;
  SendOrder(*this, seat, Order8);
}

// Orders 15, 9 and 20 take no seat and always go to all seats.
void cGameState::SendOrder15(int32_t value1, int32_t value2, int32_t value3, uint8_t target,
                             uint8_t secondTarget, uint8_t code) {
  Order15.Value1 = value1;
  Order15.Value2 = value2;
  Order15.Value3 = value3;
  Order15.Target = target;
  Order15.SecondTarget = secondTarget;
  Order15.Code = code;
  SendToAll(Order15);
}

void cGameState::SendOrder9(int32_t time, int32_t position, uint8_t godSlot) {
  Order9.Time = time;
  Order9.Position = position;
  Order9.GodSlot = godSlot;
  SendToAll(Order9);
}

void cGameState::SendOrder20(int32_t value1, int32_t value2, int32_t value3, int32_t value4, uint8_t target,
                             uint8_t secondTarget, uint8_t code, uint8_t extra) {
  Order20.Value1 = value1;
  Order20.Value2 = value2;
  Order20.Value3 = value3;
  Order20.Value4 = value4;
  Order20.Target = target;
  Order20.SecondTarget = secondTarget;
  Order20.Code = code;
  Order20.Extra = extra;
  SendToAll(Order20);
}

}  // namespace localserver
