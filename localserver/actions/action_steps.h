// The steps of the game actions, each on the request already copied into the action buffer.
#pragma once

#include <cstdint>

namespace localserver {

class cPLAYER;

// The active player of a seat index, or null when the seat names nobody in the game.
cPLAYER* ActivePlayer(int32_t seat);

// Lottery: a ticket (code 2) and the state of the draw (code 3).
void BuyLotteryTicket();
void SendLotteryState();

// Jail (condition 6) and hospital (5): sending there (11, 21), lengthening (12, 22), ending (13, 23).
void SendAwayAction(int32_t condition);
void LengthenStay(int32_t condition);
void EndStay(int32_t condition);

// Code 40.
void MagicHouse();

}  // namespace localserver
