// The game protocol records: fixed-size little-endian blocks whose length is their kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "localserver/protocol/game_action_record.h"

namespace localserver {

#pragma pack(push, 1)

// Kind 1: the start handshake's byte.
struct sReadyMark {
  static constexpr int16_t kKind = 1;
  uint8_t Value;  // to client: 0 question, 249 start, c (question to seat c), c + 100 (seat c ready)
};
// Its values past the seats' questions: seat c told ready, and the start.
enum : uint8_t { kReadySeatBase = 100, kReadyStart = 249 };

// Kind 2: an order for the board.
struct sBoardOrder2 {
  static constexpr int16_t kKind = 2;
  uint8_t Target;  // seat, god slot, team, 128 everybody, 255 nobody
  uint8_t Code;
};

// Kind 4: the clock value at which the game started.
struct sGameStart {
  static constexpr int16_t kKind = 4;
  int32_t GameStartTime;
};

// Kind 6: one statistic of one seat.
struct sPlayerStat {
  static constexpr int16_t kKind = 6;
  uint8_t Code;
  uint8_t Seat;
  int32_t Value;
};

// Kind 7: a step-card deal checked by the server.
struct sCheckedRequest7 {
  static constexpr int16_t kKind = 7;
  uint32_t DeckPositionAndSeat;  // bits 0-23 deck position of the first card dealt, bits 24-31 the seat
  int8_t Slots[3];  // to server: >= 0 asks for a new card, -1 leaves it; to client: the card dealt
};

struct sBoardOrder8 {
  static constexpr int16_t kKind = 8;
  int32_t Value;
  int16_t Cell;  // cell word or second value
  uint8_t Target;
  uint8_t Code;
};

// Kind 9: one step of a walking god.
struct sBoardOrder9 {
  static constexpr int16_t kKind = 9;
  int32_t Time;
  int32_t Position;  // position word of the god's cell
  uint8_t GodSlot;
};

struct sClockSync {
  static constexpr int16_t kKind = 10;
  // The first code that has a networked server put its clock in the answer.
  static constexpr uint8_t kServerClockCode = 180;
  int32_t SenderValue;  // carried back unchanged
  int32_t Clock;
  uint8_t SyncCode;  // below 180 echoed; 180 or more sets the server's ClockBase
  uint8_t Unread9;
};

struct sMarketNews {
  static constexpr int16_t kKind = 12;
  int32_t Zero0;
  int32_t Zero4;
  uint8_t SubCode;
  uint8_t Zero9;
  int16_t Value;
};

// Kind 13: the human seat that runs the computer player of each seat.
struct sComputerHosts {
  static constexpr int16_t kKind = 13;
  uint8_t Host[12];  // 255 none
  uint8_t FirstHuman;
};

struct sBoardOrder15 {
  static constexpr int16_t kKind = 15;
  int32_t Value1;
  int32_t Value2;
  int32_t Value3;
  uint8_t Target;
  uint8_t SecondTarget;
  uint8_t Code;
};

struct sTransaction {
  static constexpr int16_t kKind = 17;
  uint8_t TransactionKind;
  uint8_t Seat;
  uint8_t Code;
  uint8_t Argument;
  int32_t Value1;
  int32_t Value2;
  uint8_t ToolKind;  // written by the server for a tool use
  int32_t Time;      // overwritten with the game clock on arrival
};

struct sRoomCommand {
  static constexpr int16_t kKind = 18;
  uint8_t SubCode;
  uint8_t Seat;
  int32_t Argument;   // team, colour or character in the low byte; start clock (3); DeckSeed (60)
  uint8_t Table[12];  // team sizes (10) or colour-in-use flags (40)
};

// Kind 19: a board command checked by the server.
struct sCheckedRequest19 {
  static constexpr int16_t kKind = 19;
  int32_t ArrivalTime;
  int32_t Time;  // overwritten with the game clock on arrival
  int16_t PixelX;
  int16_t PixelY;
  uint8_t Unread12;
  uint8_t MustBeZero;
  uint8_t SeatPlus10;
  uint8_t Command;  // 10 move, 16 buy or build, 18-20 special buildings and houses, 26 resume walking
  int8_t Slots[3];
};

struct sBoardOrder20 {
  static constexpr int16_t kKind = 20;
  int32_t Value1;
  int32_t Value2;
  int32_t Value3;
  int32_t Value4;
  uint8_t Target;
  uint8_t SecondTarget;
  uint8_t Code;
  uint8_t Extra;
};

// The time-limit index (sRoomRules::TimeLimitIndex, the scenario's GameTimeIndex) of a game without a time
// limit.
constexpr int32_t kNoTimeLimit = 7;

struct sRoomRules {
  static constexpr int16_t kKind = 28;
  uint8_t Flag;  // kRulesRequest (and its answers) or kRulesSet
  uint8_t Seat;
  int8_t StartVehicle;
  uint8_t GameType;
  uint8_t WinCondition;
  int8_t FinishLaps;
  uint8_t TimeLimitIndex;
  uint8_t Difficulty;
  int32_t StartCash;
  int32_t StartPoints;
  int32_t FreezeSeconds;
  uint8_t Unused[8];
};

// sRoomRules::Flag.
enum : uint8_t { kRulesRequest = 0, kRulesSet = 1 };

struct sSeatInfo {
  static constexpr int16_t kKind = 32;
  uint8_t SubCode;  // kSeatOne, or kSeatOneAndAll: one seat, and every seat sent back
  uint8_t Seat;
  int8_t State;
  int8_t Team;
  char Name[21];  // at most 15 characters used
  int8_t Character;
  int8_t Colour;
  uint8_t Ready;
  uint8_t Unused[4];
};
// sSeatInfo::SubCode.
enum : uint8_t { kSeatOne = 0, kSeatOneAndAll = 1 };

struct sJoinGame {
  static constexpr int16_t kKind = 35;
  uint8_t Type;  // kJoinRequest to the server, the answer to the game program
  int32_t Version;
  uint8_t Address[16];
  int32_t Carried21;
  int32_t Carried25;
  uint8_t Seat;
  uint8_t IsFirstSeat;
  uint8_t SeatCount;
  uint8_t SeatState;
  uint8_t Team;
  uint8_t Colour;
};
// sJoinGame::Type.
enum : uint8_t { kJoinRequest = 0, kJoined = 1, kJoinRoomFull = 2, kJoinWrongVersion = 3 };

struct sRoomChat {
  static constexpr int16_t kKind = 46;
  uint8_t Seat;
  char Text[45];
};

// Kind 49: per-seat values or addresses on network transports.
struct sRoomSignal {
  static constexpr int16_t kKind = 49;
  uint8_t Flag;
  uint32_t Values[12];
};

struct sRelayMessage {
  static constexpr int16_t kKind = 52;
  uint16_t Tag;  // 948 chat line
  uint8_t Seat;
  uint32_t Mask;  // bit i for seat i
  char Text[45];
};

struct sCreateGame {
  static constexpr int16_t kKind = 54;
  uint8_t Type;      // kCreateRoom, kCreateOnePlayer or kCreateFromSave to the server; the answer back
  uint8_t Argument;  // difficulty (3) or save slot (4)
  int32_t Version;
  uint8_t Address[16];
  char MapName[32];
};
// sCreateGame::Type. The answer to a game that could not be made or started is kCreateFailed.
enum : uint8_t {
  kCreateRoom = 0,
  kCreated = 1,
  kCreateFailed = 2,
  kCreateOnePlayer = 3,
  kCreateFromSave = 4
};

// Kind 55: between the game program and an Internet lobby only.
struct sGameProperty {
  static constexpr int16_t kKind = 55;
  uint8_t Type;
  char Name[32];
  int32_t Value;  // a listed game's id
  uint8_t Digest[16];
  uint8_t GameValues[2];
};

#pragma pack(pop)

#define ZANDOR_RECORD_SIZE(T) static_assert(sizeof(T) == T::kKind, #T " size is its kind")
ZANDOR_RECORD_SIZE(sReadyMark);
ZANDOR_RECORD_SIZE(sBoardOrder2);
ZANDOR_RECORD_SIZE(sGameStart);
ZANDOR_RECORD_SIZE(sPlayerStat);
ZANDOR_RECORD_SIZE(sCheckedRequest7);
ZANDOR_RECORD_SIZE(sBoardOrder8);
ZANDOR_RECORD_SIZE(sBoardOrder9);
ZANDOR_RECORD_SIZE(sClockSync);
ZANDOR_RECORD_SIZE(sMarketNews);
ZANDOR_RECORD_SIZE(sComputerHosts);
ZANDOR_RECORD_SIZE(sBoardOrder15);
ZANDOR_RECORD_SIZE(sTransaction);
ZANDOR_RECORD_SIZE(sRoomCommand);
ZANDOR_RECORD_SIZE(sCheckedRequest19);
ZANDOR_RECORD_SIZE(sBoardOrder20);
ZANDOR_RECORD_SIZE(sRoomRules);
ZANDOR_RECORD_SIZE(sSeatInfo);
ZANDOR_RECORD_SIZE(sJoinGame);
ZANDOR_RECORD_SIZE(sRoomChat);
ZANDOR_RECORD_SIZE(sRoomSignal);
ZANDOR_RECORD_SIZE(sRelayMessage);
ZANDOR_RECORD_SIZE(sCreateGame);
ZANDOR_RECORD_SIZE(sGameProperty);
#undef ZANDOR_RECORD_SIZE

static_assert(offsetof(sPlayerStat, Value) == 2);
static_assert(offsetof(sCheckedRequest7, Slots) == 4);
static_assert(offsetof(sBoardOrder8, Cell) == 4 && offsetof(sBoardOrder8, Code) == 7);
static_assert(offsetof(sBoardOrder9, GodSlot) == 8);
static_assert(offsetof(sClockSync, SyncCode) == 8);
static_assert(offsetof(sMarketNews, SubCode) == 8 && offsetof(sMarketNews, Value) == 10);
static_assert(offsetof(sComputerHosts, FirstHuman) == 12);
static_assert(offsetof(sBoardOrder15, Target) == 12 && offsetof(sBoardOrder15, Code) == 14);
static_assert(offsetof(sTransaction, Value1) == 4 && offsetof(sTransaction, ToolKind) == 12);
static_assert(offsetof(sTransaction, Time) == 13);
static_assert(offsetof(sRoomCommand, Argument) == 2 && offsetof(sRoomCommand, Table) == 6);
static_assert(offsetof(sCheckedRequest19, Time) == 4 && offsetof(sCheckedRequest19, PixelX) == 8);
static_assert(offsetof(sCheckedRequest19, MustBeZero) == 13 && offsetof(sCheckedRequest19, Command) == 15);
static_assert(offsetof(sCheckedRequest19, Slots) == 16);
static_assert(offsetof(sBoardOrder20, Target) == 16 && offsetof(sBoardOrder20, Extra) == 19);
static_assert(offsetof(sRoomRules, StartVehicle) == 2 && offsetof(sRoomRules, Difficulty) == 7);
static_assert(offsetof(sRoomRules, StartCash) == 8 && offsetof(sRoomRules, FreezeSeconds) == 16);
static_assert(offsetof(sSeatInfo, Name) == 4 && offsetof(sSeatInfo, Character) == 25);
static_assert(offsetof(sSeatInfo, Ready) == 27);
static_assert(offsetof(sJoinGame, Version) == 1 && offsetof(sJoinGame, Address) == 5);
static_assert(offsetof(sJoinGame, Carried21) == 21 && offsetof(sJoinGame, Seat) == 29);
static_assert(offsetof(sJoinGame, Colour) == 34);
static_assert(offsetof(sRoomChat, Text) == 1);
static_assert(offsetof(sRoomSignal, Values) == 1);
static_assert(offsetof(sRelayMessage, Seat) == 2 && offsetof(sRelayMessage, Mask) == 3);
static_assert(offsetof(sRelayMessage, Text) == 7);
static_assert(offsetof(sCreateGame, Version) == 2 && offsetof(sCreateGame, Address) == 6);
static_assert(offsetof(sCreateGame, MapName) == 22);
static_assert(offsetof(sGameProperty, Value) == 33 && offsetof(sGameProperty, Digest) == 37);
static_assert(offsetof(sGameProperty, GameValues) == 53);

}  // namespace localserver
