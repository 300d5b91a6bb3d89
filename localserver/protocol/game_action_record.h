// The game-action record (kind 23): a request of the game program or an event of the server, its 22 bytes
// after the code read through the view of the code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "localserver/protocol/game_action_codes.h"

namespace localserver {

#pragma pack(push, 1)

// Card, tool and skill results.
struct sGameActionResult {
  int32_t Time;
  uint8_t Slot;
  uint8_t Kind;
  uint8_t UserSeat;
  uint8_t TargetSeat;
  uint16_t Small;
  int32_t Values[3];
};

// The arguments of the requests.
struct sGameActionArgs {
  int32_t Unused;
  int32_t Args[4];
  int16_t LastArg;
};

// The result view as skill results (code 60) fill it: bytes 7 to 10 carry the target, the caster's stamina
// and points, or values of the skill.
struct sGameActionSkill {
  int32_t Time;
  uint8_t Skill;
  uint8_t CasterSeat;
  uint8_t Target;
  uint8_t Extra;
  uint16_t Small;
  int32_t Values[3];
};

// A player placed on his cell again (code 125).
struct sGameActionPlacement {
  int32_t Unused;
  uint8_t Seat;
  uint8_t CellX;
  uint8_t CellY;
  uint8_t Facing;
  uint8_t SavedFacing;
  int32_t ClockMark;
  uint16_t LevelSteps;
  uint16_t Level;
  uint8_t Unused2[5];
};

// The events below keep the request's other bytes as they came. Cells are x << 16 | y.

// Code 2: a ticket bought.
struct sLotteryTicketEvent {
  int32_t Unused;
  int32_t Number;
  int32_t Prize;  // the prize won, or the prize pool
  int32_t Won;
  int32_t Cash;
  int16_t Seat;
};

// The numbers of the lottery draw.
constexpr int kLotteryNumbers = 36;

// Code 3: the numbers sold, 0-31 in the low bits and 32-35 in the high bits' low four.
struct sLotteryStateEvent {
  int32_t Unused;
  int32_t PrizePool;
  uint32_t SoldLow;
  uint32_t SoldHigh;
  int32_t Unused17;
  int16_t Unused21;
};

// Codes 11 and 21.
struct sSentAwayEvent {
  int32_t Unused;
  int32_t Seat;
  int32_t StartTime;
  int32_t ReleaseTime;
  int32_t Cell;
  int16_t Unused21;
};

// Codes 12 and 22: the actor lengthened the seat's stay.
struct sStayLengthenedEvent {
  int32_t Unused;
  int32_t Seat;
  int32_t ReleaseTime;
  int32_t ActorSeat;
  int32_t ActorPoints;
  int16_t Unused21;
};

// Codes 13 and 23: the actor ended the seat's stay.
struct sStayEndedEvent {
  int32_t Unused;
  int32_t Seat;
  int32_t ActorSeat;
  int32_t ActorPoints;
  int32_t Unused17;
  int16_t Unused21;
};

// Code 31.
struct sInsuranceEvent {
  int32_t Unused;
  int32_t PrizePool;
  int32_t InsuranceEnd;
  int32_t Cash;
  int32_t Deposit;
  int16_t Seat;
};

// Code 32.
struct sSeatInsuranceEvent {
  int32_t Unused;
  int32_t Seat;
  int32_t InsuranceEnd;
  int32_t Cash;
  int32_t Deposit;
  int16_t Unused21;
};

// Code 40: what the magic house did to one chosen player; Person is the row of the kind of person chosen.
struct sMagicHouseEvent {
  // The kinds of person a visitor may choose (rows 0-9 of the person texts).
  static constexpr int32_t kPersonKinds = 10;
  enum : int32_t { kCard = 0, kTool = 1, kTurnRound = 2, kJail = 3 };
  struct sItem {
    int32_t Slot;
    int32_t Kind;
    int32_t Seats;  // recipient << 16 | visitor
  };
  struct sTurnRound {
    int32_t Seat;
    int32_t Facing;
    int32_t Visitor;
  };
  struct sJail {
    int32_t Seats;  // jailed << 16 | visitor
    int32_t ReleaseTime;
    int32_t Cell;
  };
  int32_t Unused;
  int32_t Result;
  union {
    sItem Item;
    sTurnRound TurnRound;
    sJail Jail;
  };
  int16_t Person;
};

// Code 50.
struct sPointsRollEvent {
  int32_t Unused;
  int32_t Seat;
  int32_t Points;
  int32_t StoredPoints;
  int32_t Unused17;
  int16_t Unused21;
};

// Code 90: the lots of the lot's street still in that state since that end become plain.
struct sLotStateEvent {
  int32_t Unused;
  int32_t Lot;
  int32_t State;
  int32_t StateEnd;
  int32_t Unused17;
  int16_t Unused21;
};

// Code 101 (and the quitting seat of request 100).
struct sSeatEvent {
  int32_t Unused;
  int32_t Unused5[4];
  int16_t Seat;
};

// Codes 110, 120 and 127.
struct sSaveSlotEvent {
  int32_t Unused;
  int32_t Slot;
  int32_t Unused9[3];
  int16_t Unused21;
};

struct sGameAction {
  static constexpr int16_t kKind = 23;
  uint8_t Code;
  union {
    sGameActionResult A;
    sGameActionArgs B;
    sGameActionSkill Skill;
    sGameActionPlacement Placement;
    sLotteryTicketEvent LotteryTicket;
    sLotteryStateEvent LotteryState;
    sSentAwayEvent SentAway;
    sStayLengthenedEvent StayLengthened;
    sStayEndedEvent StayEnded;
    sInsuranceEvent Insurance;
    sSeatInsuranceEvent SeatInsurance;
    sMagicHouseEvent MagicHouse;
    sPointsRollEvent PointsRoll;
    sLotStateEvent LotState;
    sSeatEvent SeatEvent;
    sSaveSlotEvent SaveSlot;
  };
};

#pragma pack(pop)

static_assert(sizeof(sGameAction) == sGameAction::kKind, "sGameAction size is its kind");
static_assert(sizeof(sGameActionResult) == 22 && sizeof(sGameActionArgs) == 22);
static_assert(sizeof(sGameActionSkill) == 22 && sizeof(sGameActionPlacement) == 22);
static_assert(sizeof(sLotteryTicketEvent) == 22 && sizeof(sLotteryStateEvent) == 22);
static_assert(sizeof(sSentAwayEvent) == 22 && sizeof(sStayLengthenedEvent) == 22);
static_assert(sizeof(sStayEndedEvent) == 22 && sizeof(sInsuranceEvent) == 22);
static_assert(sizeof(sSeatInsuranceEvent) == 22 && sizeof(sMagicHouseEvent) == 22);
static_assert(sizeof(sPointsRollEvent) == 22 && sizeof(sLotStateEvent) == 22);
static_assert(sizeof(sSeatEvent) == 22 && sizeof(sSaveSlotEvent) == 22);
static_assert(offsetof(sGameAction, A) == 1 && offsetof(sGameAction, B) == 1);
static_assert(offsetof(sGameAction, A.Slot) == 5 && offsetof(sGameAction, A.TargetSeat) == 8);
static_assert(offsetof(sGameAction, A.Small) == 9 && offsetof(sGameAction, A.Values) == 11);
static_assert(offsetof(sGameAction, B.Args) == 5 && offsetof(sGameAction, B.LastArg) == 21);
static_assert(offsetof(sGameAction, Skill.Skill) == 5 && offsetof(sGameAction, Skill.Target) == 7);
static_assert(offsetof(sGameAction, Skill.Small) == 9 && offsetof(sGameAction, Skill.Values) == 11);
static_assert(offsetof(sGameAction, Placement.Seat) == 5 &&
              offsetof(sGameAction, Placement.SavedFacing) == 9);
static_assert(offsetof(sGameAction, Placement.ClockMark) == 10 &&
              offsetof(sGameAction, Placement.Level) == 16);
static_assert(offsetof(sGameAction, LotteryTicket.Prize) == 9 &&
              offsetof(sGameAction, LotteryTicket.Seat) == 21);
static_assert(offsetof(sGameAction, LotteryState.PrizePool) == 5 &&
              offsetof(sGameAction, LotteryState.SoldHigh) == 13);
static_assert(offsetof(sGameAction, SentAway.StartTime) == 9 && offsetof(sGameAction, SentAway.Cell) == 17);
static_assert(offsetof(sGameAction, StayLengthened.ActorSeat) == 13 &&
              offsetof(sGameAction, StayEnded.ActorPoints) == 13);
static_assert(offsetof(sGameAction, Insurance.InsuranceEnd) == 9 &&
              offsetof(sGameAction, Insurance.Seat) == 21);
static_assert(offsetof(sGameAction, SeatInsurance.Seat) == 5 &&
              offsetof(sGameAction, SeatInsurance.Deposit) == 17);
static_assert(offsetof(sGameAction, MagicHouse.Result) == 5 && offsetof(sGameAction, MagicHouse.Item) == 9);
static_assert(offsetof(sGameAction, MagicHouse.Jail.Cell) == 17 &&
              offsetof(sGameAction, MagicHouse.Person) == 21);
static_assert(offsetof(sGameAction, PointsRoll.StoredPoints) == 13 &&
              offsetof(sGameAction, LotState.Lot) == 5);
static_assert(offsetof(sGameAction, SeatEvent.Seat) == 21 && offsetof(sGameAction, SaveSlot.Slot) == 5);

}  // namespace localserver
