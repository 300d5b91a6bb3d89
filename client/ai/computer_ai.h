// The one brain of the computer players hosted on this machine (gComputerAi): the thinking step that paces
// a player and picks its next activity, the move choice, the activities, the answers to the event dialogs'
// prompts, and the requests it stages and sends.
#pragma once

#include <array>
#include <cstdint>

#include "client/ai/card_rules.h"
#include "localserver/protocol/board_command_codes.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

class cPLAYER;
struct sCharacterEvent;

// Evaluation flags of a move candidate.
enum : uint32_t {
  kMoveOwnLot = 1u << 0,
  kMoveOtherLot = 1u << 2,
  kMoveFreeLot = 1u << 3,
  kMoveRoadblock = 1u << 5,
  kMoveMine = 1u << 6,
  kMoveTimeBomb = 1u << 7,
  kMoveNpcFirst = 1u << 8,  // bits 8-17: an NPC of kind 0-9 on the destination
  kMoveTreasure = 1u << 16,
  kMoveTeleporter = 1u << 18,
  kMoveStartFlag = 1u << 19,
  kMoveFinishFlag = 1u << 20,
  kMoveRival = 1u << 21,
  kMoveTeammate = 1u << 22,
  kMovePassesFinish = 1u << 23,
  kMovePassesTreasure = 1u << 24,
  kMoveOffRoad = 1u << 31,
  kMoveDanger = kMoveRoadblock | kMoveMine | kMoveTimeBomb,
};
// A move value: the steps, the jump bit and the backwards bit.
enum : uint32_t {
  kMoveStepsMask = 0x3FFFFFFF,
  kMoveJump = 1u << 30,
  kMoveBackwards = 1u << 31,
};

using localserver::kCommandAmusementPark;
using localserver::kCommandBuild;
using localserver::kCommandChainStore;
using localserver::kCommandMove;
constexpr uint8_t kNoCard = 255;

// A move the cards could make: the card bytes played (255 for slots not played), the move value, and the
// evaluation's flags and cost. An invalid one is no candidate.
struct sAiMoveCandidate {
  std::array<uint8_t, 3> Cards{kNoCard, kNoCard, kNoCard};
  uint32_t Move = 0;
  bool Valid = false;
  uint32_t Flags = 0;
  uint32_t Cost = 0;
  // The sum and number of the card values played, to tell moves of jump and minus cards alone.
  int32_t CardSum = 0;
  int32_t CardCount = 0;
};
constexpr size_t kMostMoveCandidates = 7;
// The moves of the three move cards by the travel mode: the singles; from mode 1 the pairs (0, 1), (0, 2),
// (1, 2); from mode 2 the triple. Returns how many were written.
size_t MoveCandidates(const int32_t (&cards)[3], int32_t travelMode,
                      std::array<sAiMoveCandidate, kMostMoveCandidates>* out);

class cComputerAi {
 public:
  // The card rule table filled, the offers empty.
  cComputerAi();

  // The thinking step of a computer player at the game clock.
  void Think(cPLAYER& player, uint32_t time);
  // The move cards chosen and sent.
  void ChooseMove(cPLAYER& player, uint32_t time);
  // The stay, turtle and turn-around cards before any other activity; true when one was used.
  bool TryStayCard(cPLAYER& player);
  // The flags and cost of a walk of the move value from the player's cell.
  void EvaluateMove(const cPLAYER& player, uint32_t move, uint32_t* flags, uint32_t* cost) const;

  // The activities: slot -1 lets the card rule of slot 0 decide (at most every 500 ms), a slot its own;
  // true when the card use went out.
  bool UseCardByRule(cPLAYER& player, uint32_t time, int32_t slot);
  void UseSkill(cPLAYER& player, uint32_t time);
  void UseTool(cPLAYER& player, uint32_t time);
  void TradeStocks(cPLAYER& player, uint32_t time);
  void BidAtAuctions(cPLAYER& player, uint32_t time);

  // The answers to the event dialogs' prompts.
  void DecideBuild(cPLAYER& player, uint32_t value);
  void DecideInsurance(cPLAYER& player);
  void DecideBank(cPLAYER& player, uint32_t time);
  void DecideShop(cPLAYER& player, uint32_t time);
  void DecideMagicHouse(cPLAYER& player);
  void DecideLottery(cPLAYER& player);
  void DecideJail(cPLAYER& player);
  void DecideHospital(cPLAYER& player);

  // Sends a staged request: 7 the dice block, 17 the action request, 19 the player command.
  void Send(int kind);

  struct sActionRequest {
    uint8_t Kind = 0;
    uint8_t Seat = 0;
    uint8_t Slot = 0;
    uint8_t Target = 0;
    int32_t A = -1;
    int32_t B = -1;
  };
  struct sCommand {
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t Steps = 0;
    uint8_t Lead = 0;
    uint8_t Actor = 0;
    uint8_t Code = 0;
    std::array<uint8_t, 3> Arguments{kNoCard, kNoCard, kNoCard};
  };
  struct sDice {
    int32_t SeatWord = 0;
    std::array<uint8_t, 3> Cards{kNoCard, kNoCard, kNoCard};
  };
  sActionRequest Request;
  sCommand Command;
  sDice Dice;
  std::array<int32_t, 10> CardOffer{};
  std::array<int32_t, 10> ToolOffer{};
  sAiCardRuleTable CardRules;

 private:
  // The command and dice blocks staged for the player with the three card bytes.
  void StageMove(const cPLAYER& player, const std::array<uint8_t, 3>& cards);
  // A transaction of the player-action record.
  void SendTransaction(const cPLAYER& player, uint8_t code, uint8_t target, int32_t a, int32_t b);
  // Every other player of the player's team in the condition: bail out (jail) or discharge (hospital).
  void FreeTeammates(cPLAYER& player, int32_t condition);
};

extern cComputerAi gComputerAi;

// The prompt of a character event node answered by a computer player hosted here, by the node's kind.
void DecidePrompt(cPLAYER& player, const sCharacterEvent& node);

// The thinking step and the prompts' answers into the players' hooks.
void InstallComputerAiHooks();
// The brain as made at program start (tests, a new game).
void ResetComputerAi();

}  // namespace client
