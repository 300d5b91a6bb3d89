// The one sender of the local player's board commands: a move with move cards, the build dialog's choices,
// the continue after a walk.
#pragma once

#include <cstdint>

#include "localserver/protocol/board_command_codes.h"

namespace client {

// Fills the world's player-command record with the six bytes (a zero, the seat + 10, the command and its
// three arguments, 255 for none) and the local character's pixel position and walk step count, and sends
// it. The log names each command with its arguments.
void SendPlayerCommand(uint8_t zero, uint8_t seatPlus10, uint8_t command, uint8_t first, uint8_t second,
                       uint8_t third);

}  // namespace client
