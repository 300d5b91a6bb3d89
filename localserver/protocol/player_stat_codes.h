// The codes of the player statistic (kind 6): a word of a seat's player, or a value of the game.
#pragma once

#include <cstdint>

namespace localserver {

enum ePlayerStatCode : uint8_t {
  kStatFramingPoints = 12,
  kStatFramingScore = 13,
  kStatLevel = 14,
  kStatLevelSteps = 15,
  kStatFacing = 19,
  // 30-35: the insurance end (as sent), cash, deposit, points, stored points and stamina.
  kStatInsuranceEnd = 30,
  kStatCash = 31,
  kStatDeposit = 32,
  kStatPoints = 33,
  kStatStoredPoints = 34,
  kStatEnergy = 35,
  // The card slots from 49 and the tool slots from 64; 63 and 78 are the word after each hand.
  kStatFirstCard = 49,
  kStatCardsEnd = 63,
  kStatFirstTool = 64,
  kStatToolsEnd = 78,
  // 83-86: the lots, house floors and level-9 and level-10 buildings owned.
  kStatLotsOwned = 83,
  kStatHouseFloors = 84,
  kStatLevel9Count = 85,
  kStatLevel10Count = 86,
  // The game's values: a lot becomes plain, the prize pool, a voice line of the seat's character, the price
  // index, the free use of cards and tools, the seat's effects cleared, the end of the time limit.
  kStatLotPlain = 100,
  kStatPrizePool = 101,
  kStatVoiceLine = 102,
  kStatPriceIndex = 103,
  kStatFreeItems = 104,
  kStatEffectsCleared = 105,
  kStatTimeLimitEnd = 106,
};

}  // namespace localserver
