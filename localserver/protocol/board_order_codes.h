// The codes of the board orders (records 2, 8, 15 and 20): the rules send them, and the game program plays
// each as the event kind of the same number on a character's list.
#pragma once

#include <cstdint>

namespace localserver {

// Collisions of players.
constexpr uint8_t kOrderKnock = 0;
constexpr uint8_t kOrderDeathRobbery = 1;
constexpr uint8_t kOrderKnockDevil = 2;
constexpr uint8_t kOrderStands = 'c';

// The end of each condition.
constexpr uint8_t kOrderFaintEnds = 3;
constexpr uint8_t kOrderFrozenEnds = 4;
constexpr uint8_t kOrderConstructionEnds = 5;
constexpr uint8_t kOrderInvincibleEnds = 6;
constexpr uint8_t kOrderFloatingEnds = 7;
constexpr uint8_t kOrderRoadHogEnds = 8;
constexpr uint8_t kOrderMissingEnds = 9;
constexpr uint8_t kOrderHospitalEnds = 10;
constexpr uint8_t kOrderJailEnds = 11;
constexpr uint8_t kOrderSleepwalkEnds = 12;
constexpr uint8_t kOrderRogueEnds = 13;
constexpr uint8_t kOrderInvisibleEnds = 14;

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
// Points a spot gives.
constexpr uint8_t kOrderPoints10 = '&';
constexpr uint8_t kOrderPoints30 = '\'';
constexpr uint8_t kOrderPoints50 = '(';

// The dialogs a spot opens for the player on it.
constexpr uint8_t kOrderInsurancePrompt = 29;
constexpr uint8_t kOrderBankPrompt = 30;
constexpr uint8_t kOrderShopPrompt = 32;
constexpr uint8_t kOrderMagicHousePrompt = 33;
constexpr uint8_t kOrderLotteryPrompt = 35;
constexpr uint8_t kOrderJailPrompt = 36;
constexpr uint8_t kOrderHospitalPrompt = 37;

// Refusals of a board command.
constexpr uint8_t kOrderMoveRefused = 57;
constexpr uint8_t kOrderMismatch = 69;
constexpr uint8_t kOrderCountedMove = 110;
constexpr uint8_t kOrderConditionRefuses = 112;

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

// The end of a player's game and of the game.
constexpr uint8_t kOrderPlayerOut = 'g';
constexpr uint8_t kOrderTeamTarget = 'i';
constexpr uint8_t kOrderTimeLimit = 'k';
constexpr uint8_t kOrderLastTeam = 'l';
constexpr uint8_t kOrderTeamFallen = 'm';

// Orders the game program plays that these rules do not send.
constexpr uint8_t kOrderDemolitionTooLate = 70;
constexpr uint8_t kOrderSeatLeft = 71;
constexpr uint8_t kOrderFollowerGone = 94;
constexpr uint8_t kOrderDisarmed = 97;
constexpr uint8_t kOrderBlownUp = 98;
constexpr uint8_t kOrderDisconnected = 111;

}  // namespace localserver
