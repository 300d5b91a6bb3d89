// The game-action requests (record 23), the player-action entry of the play panels and the sends of the
// world's own blocks.
#pragma once

#include <cstdint>

namespace client {

void SendBuyLotteryTicket(int32_t number, int32_t seat);
void RequestLotteryState(int32_t seat);
void SendExtendJail(int32_t target, int32_t ms, int32_t seat);
void SendBailOut(int32_t target, int32_t seat);
void SendExtendHospital(int32_t target, int32_t ms, int32_t seat);
void SendDischarge(int32_t target, int32_t seat);
void SendInsuranceChoice(int32_t a, int32_t step, int32_t seat);
void SendMagicHouseChoice(int32_t person, int32_t choice, int32_t seat);
void SendPointsRollDone(int32_t points, int32_t seat);
void SendSkillUse(int slot, int seat, int32_t target, int32_t a, int32_t b);
void SendCardUse(int slot, int seat, int32_t target, int32_t a, int32_t b);
void SendToolUse(int slot, int seat, int32_t target, int32_t a, int32_t b);
void SendQuitGame(int seat, int32_t a, int32_t b, int32_t c, int32_t d);
void SendSaveGame(int32_t slot);
void SendLoadGame(int32_t slot);
// Always to the local server.
void SendPauseGame();
void SendResumeGame();
void SendBoardTick(int32_t value);

// Cards, skills and tools 10 to 12 as game actions; everything else as the world's player-action block. The
// kind is one of localserver/protocol/transaction_codes.h.
void SendPlayerAction(int kind, int seat, int slot, int a, int32_t b, int32_t c);

// One of the world's blocks (1 ready mark, 4 game start, 7 dice, 10 clock sync, 17 player action, 19 player
// command).
void SendWorldBlock(int kind);

}  // namespace client
