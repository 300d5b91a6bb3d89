// The computer player's turn state, kept in every player: what it may still do this turn, when it last
// tried each activity and how many of each it took.
#pragma once

#include <cstdint>

namespace client {

// A new player starts its first turn: nothing else starts it before its first walk.
struct sAiTurnState {
  // 1: the move cards may be played; cleared when a move command goes out.
  uint8_t MayMove = 1;
  // The answer to the last stock trade arrived (cleared by a trade request).
  uint8_t MayTrade = 1;
  // The dice block went out and its deal has not come back yet.
  uint8_t MoveSent = 0;
  // One voice line may still be tried this turn.
  uint8_t MaySpeak = 1;
  // Game clock of the last decision (the base of the thinking delay) and of each activity's last try.
  uint32_t LastDecision = 0;
  uint32_t LastCardTry = 0;
  uint32_t LastSkillTry = 0;
  uint32_t LastToolTry = 0;
  uint32_t LastTradeTry = 0;
  uint32_t LastBidTry = 0;
  // Bit per seat with a running auction, and the counter that makes further bids rarer; both outlive a
  // turn.
  uint16_t AuctionSellers = 0;
  uint16_t BidPatience = 0;
  // This turn's activities by kind, and all of them.
  int16_t Trades = 0;
  int16_t Skills = 0;
  int16_t Tools = 0;
  int16_t Cards = 0;
  int16_t Bids = 0;
  int16_t Activities = 0;

  // A new turn from the clock: the counts 0, the move, trade and speech allowed, every stamp the clock. The
  // auction sellers, the bid patience and the move-sent flag stay.
  void Reset(uint32_t time) {
    Trades = Skills = Tools = Cards = Bids = Activities = 0;
    MayMove = MayTrade = MaySpeak = 1;
    LastDecision = LastCardTry = LastSkillTry = LastToolTry = LastTradeTry = LastBidTry = time;
  }
};

}  // namespace client
