// The codes of the board orders (records 2, 8, 15 and 20) that the rules send.
#pragma once

#include <cstdint>

namespace localserver {

// Collisions of players.
constexpr uint8_t kOrderKnock = 0;
constexpr uint8_t kOrderDeathRobbery = 1;
constexpr uint8_t kOrderKnockDevil = 2;
constexpr uint8_t kOrderStands = 'c';

// The gods on the board and on the players.
constexpr uint8_t kOrderGodAppears = 15;
constexpr uint8_t kOrderGodMeets = 16;
constexpr uint8_t kOrderGodPassed = 17;
constexpr uint8_t kOrderGodLeavesPlayer = 18;
constexpr uint8_t kOrderGodLeaves = 'D';
constexpr uint8_t kOrderGodWalks = 114;
// The chest god's extra byte when it gave nothing: no free slot, or the shop had nothing to give.
constexpr uint8_t kChestSlotsFull = 255;
constexpr uint8_t kChestNothing = 254;

// Lots passed and stopped on.
constexpr uint8_t kOrderOffer = 20;
constexpr uint8_t kOrderHeldLot = 24;
constexpr uint8_t kOrderHouseFines = 25;
constexpr uint8_t kOrderLevel9Fines = 26;
constexpr uint8_t kOrderLevel10Fines = 27;
constexpr uint8_t kOrderAngel = 48;
constexpr uint8_t kOrderDevil = 50;
constexpr uint8_t kOrderEarthGod = 51;  // + 1 level 9, + 2 level 10
constexpr uint8_t kOrderConstruction = 75;
constexpr uint8_t kOrderRogue = 83;  // + 1 level 9, + 2 level 10
constexpr uint8_t kOrderNoPayWealth = '*';
constexpr uint8_t kOrderOwnerCannotCollect = 'I';
constexpr uint8_t kOrderSealedBuilding = 'J';
constexpr uint8_t kOrderBadLuck = '-';
constexpr uint8_t kOrderCannotBuy = ':';
constexpr uint8_t kOrderCannotBuild = ';';
constexpr uint8_t kOrderStoredPointsCollected = 'L';

// Spots, walks and player state.
constexpr uint8_t kOrderBank = 31;
constexpr uint8_t kOrderLevelUp = 41;
constexpr uint8_t kOrderRoadblockStop = 78;
constexpr uint8_t kOrderTeleport = 79;
constexpr uint8_t kOrderTeleported = 'P';
constexpr uint8_t kOrderRoadblockLeft = 92;
constexpr uint8_t kOrderLoanEnds = 93;
constexpr uint8_t kOrderInsuranceEnds = '`';
constexpr uint8_t kOrderRoadblockEnd = 101;
constexpr uint8_t kOrderScores = 102;
constexpr uint8_t kOrderConditionWalks = 113;
constexpr uint8_t kOrderFinishFlag = '_';
constexpr uint8_t kOrderTreasure = 115;

// Board items.
constexpr uint8_t kOrderSwept = 21;
constexpr uint8_t kOrderSweeperDone = 22;
constexpr uint8_t kOrderBite = 81;
constexpr uint8_t kOrderDogDone = 82;
constexpr uint8_t kOrderMine = 86;
constexpr uint8_t kOrderMineHit = 87;
constexpr uint8_t kOrderBomb = 88;
constexpr uint8_t kOrderBombHit = 89;
constexpr uint8_t kOrderBombPickedUp = 90;
constexpr uint8_t kOrderBombRestarted = 91;
constexpr uint8_t kOrderRemoved = 100;
constexpr uint8_t kOrderBombRemoved = 104;

}  // namespace localserver
