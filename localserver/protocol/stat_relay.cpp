// Statistics from the clients and relayed messages.
#include "localserver/protocol/stat_relay.h"

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/game_events.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/protocol/server_transport.h"

namespace localserver {

namespace {

// The player's word a statistic code names, or null for codes that are not a player's.
int32_t* PlayerWord(cPLAYER& player, uint8_t code) {
  // Codes 30-35 and 83-86 index small tables in code order: 32 gives words[2], the deposit, and 85
  // gives Level9Count. Codes 49-62 are card slots 0-13 and 64-77 are tool slots 0-13, while 63 and
  // 78 fall to the switch as the word after each hand.
  sPlayerBlock& block = player.PlayerBlock;
  if (code >= kStatInsuranceEnd && code <= kStatEnergy) {
    int32_t* words[] = {&block.InsuranceEnd, &block.Cash,         &block.Deposit,
                        &block.Points,       &block.StoredPoints, &block.Energy};
    return words[code - kStatInsuranceEnd];
  }
  if (code >= kStatFirstCard && code < kStatCardsEnd) return &block.CardSlots[code - kStatFirstCard];
  if (code >= kStatFirstTool && code < kStatToolsEnd) return &block.ToolSlots[code - kStatFirstTool];
  if (code >= kStatLotsOwned && code <= kStatLevel10Count) {
    int32_t* words[] = {&player.LotsOwned, &player.HouseLevels, &player.Level9Count, &player.Level10Count};
    return words[code - kStatLotsOwned];
  }
  switch (code) {
    case kStatFramingPoints:
      return &block.FramingPoints;
    case kStatFramingScore:
      return &block.FramingScore;
    case kStatLevel:
      return &block.Level;
    case kStatLevelSteps:
      return &block.LevelSteps;
    case kStatFacing:
      return &player.Direction;
    case kStatCardsEnd:
      return &block.CardSlotsEnd;
    case kStatToolsEnd:
      return &block.ToolSlotsEnd;
    default:
      return nullptr;
  }
}

// Must accept exactly the codes PlayerWord maps, since SetPlayerStat writes through its result
// without a null check; the 49-78 range covers both hands and the two end words.
bool IsPlayerCode(uint8_t code) {
  return code == kStatFramingPoints || code == kStatFramingScore || code == kStatLevel ||
         code == kStatLevelSteps || code == kStatFacing ||
         (code >= kStatInsuranceEnd && code <= kStatEnergy) ||
         (code >= kStatFirstCard && code <= kStatToolsEnd) ||
         (code >= kStatLotsOwned && code <= kStatLevel10Count);
}

}  // namespace

void SetPlayerStat(const sPlayerStat& stat) {
  cGameState* game = gGameState;
  // Statistics are ignored in the waiting room.
  if (game->Mode == kModeRoom) return;
  int32_t value = stat.Value;
  if (IsPlayerCode(stat.Code)) {
    // A seat at or past kMaxSeats, or one with no player, drops the statistic and sends nothing.
    cPLAYER* player = stat.Seat < kMaxSeats ? game->Players[stat.Seat] : nullptr;
    if (!player) return;
    *PlayerWord(*player, stat.Code) = value;
  } else if (stat.Code == kStatPriceIndex) {
    game->PriceIndex = value;
  } else if (stat.Code == kStatFreeItems) {
    game->FreeItems = value;
  } else if (stat.Code == kStatTimeLimitEnd) {
    // The record carries a span that is added to the current time in unsigned arithmetic, and the
    // absolute end is both stored and sent: 60000 at time 1000000 sends 1060000.
    game->TimeLimitEnd = static_cast<int32_t>(static_cast<uint32_t>(value) + game->Now());
    value = game->TimeLimitEnd;
  }
  // Game codes with no field stored here, such as the prize pool or a voice line, are still passed
  // on with the record's value.
  SendPlayerStat(stat.Code, stat.Seat, value);
}

void RelayToSeats(const sRelayMessage& message) {
  cGameState* game = gGameState;
  if (game->Mode == kModeRoom) return;
  // The message is copied and the generation noted before any send, since a receiver may replace
  // the game during the loop.
  const sRelayMessage copy = message;
  const uint32_t generation = game->Generation;
  // A receiver may replace the game: it is checked before the loop reads it again.
  for (int seat = 0; GameIsCurrent(generation) && seat < game->PlayerCount && seat < kMaxSeats; ++seat) {
    // Bit n of the mask selects seat n, so mask 5 selects seats 0 and 2.
    if (!(copy.Mask >> seat & 1u)) continue;
    // Seats with no connection key, not connected, or quit get nothing.
    if (game->SeatKey[seat] == -1 || game->SeatConnected[seat] != 1 || game->SeatQuit[seat] != 0) continue;
    SendToSeat(seat, copy);
  }
}

}  // namespace localserver
