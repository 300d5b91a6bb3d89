// The player-command record.
#include "client/net/player_command.h"

#include "client/core/shell_log.h"
#include "client/net/game_action_sends.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/game_records.h"

namespace client {

void SendPlayerCommand(uint8_t zero, uint8_t seatPlus10, uint8_t command, uint8_t first, uint8_t second,
                       uint8_t third) {
  // With no world, nothing is sent.
  if (!gGameWorld) return;
  localserver::sCheckedRequest19& record = gGameWorld->Messages.PlayerCommand;
  // Without a local player, the position and walk-count fields keep what the world's record held
  // before.
  if (const cPLAYER* local = gGameWorld->LocalPlayer) {
    record.PixelX = static_cast<int16_t>(local->PixelX);
    record.PixelY = static_cast<int16_t>(local->PixelY);
    record.Unread12 = static_cast<uint8_t>(local->WalkCounter);
  }
  record.MustBeZero = zero;
  record.SeatPlus10 = seatPlus10;
  record.Command = command;
  // A 255 for no argument becomes -1 in the signed slots.
  record.Slots[0] = static_cast<int8_t>(first);
  record.Slots[1] = static_cast<int8_t>(second);
  record.Slots[2] = static_cast<int8_t>(third);
  // The seat is logged without its offset: 13 logs as seat 3.
  ShellLog("player command %u seat %d cards %u %u %u", command, seatPlus10 - 10, first, second, third);
  // The record is sent from the world's block by its kind.
  SendWorldBlock(localserver::sCheckedRequest19::kKind);
}

}  // namespace client
