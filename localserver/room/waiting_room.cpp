// The waiting room's joins, seat records, rules, chat and leaving.
#include "localserver/room/waiting_room.h"

#include <cstring>

#include "localserver/game/game_state.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/room/room_seats.h"

namespace localserver {

namespace {

// RulesInRange treats the time-limit index, win condition and difficulty as indexes below these
// counts.
constexpr int kTimeLimitChoices = 8;
constexpr uint8_t kWinConditions = 9;
constexpr uint8_t kDifficulties = 3;
// 4294967 seconds is 4294967000 milliseconds, which still fits below 4294967295, while 4294968
// seconds would not.
constexpr int32_t kMaxFreezeSeconds = 4294967;  // the scenario keeps it in milliseconds, 32 bits

bool InRoom() {
  return gGameState && gGameState->Mode == kModeRoom;
}

// Values that a stored seat later indexes arrays with must lie in their ranges.
bool SeatInfoInRange(const cGameState& game, const sSeatInfo& record) {
  // Seat is checked against SeatCount rather than kMaxSeats, so records for seats the room does
  // not have are dropped.
  return record.Seat < game.SeatCount && record.State >= kSeatOpen && record.State <= kSeatRoomClosed &&
         record.Team >= -1 && record.Team < kMaxSeats && record.Character >= -1 &&
         record.Character < kCharacterCount && record.Colour >= -1 && record.Colour < kMaxSeats;
}

bool RulesInRange(const sRoomRules& record) {
  // GameType may only be 0 or 1, and the counts must not be negative.
  return record.StartVehicle >= kVehicleNone && record.StartVehicle <= kVehicleCar && record.GameType <= 1 &&
         record.WinCondition < kWinConditions && record.FinishLaps >= 0 &&
         record.TimeLimitIndex < kTimeLimitChoices && record.Difficulty < kDifficulties &&
         record.StartCash >= 0 && record.StartPoints >= 0 && record.FreezeSeconds >= 0 &&
         record.FreezeSeconds <= kMaxFreezeSeconds;
}

}  // namespace

void SendSeatRecord(int seat) {
  SendToAll(SeatRecord(*gGameState, seat));
}

// The lowest seat not yet taken is used; seat 0 becomes the host, and any other seat becomes the
// leader of a fresh team of its own.
void HandleJoinGame(int32_t key, sJoinGame record) {
  cGameState* game = gGameState;
  if (record.Type != kJoinRequest) return;
  int seat = -1;
  for (int i = 0; i < game->SeatCount && seat < 0; ++i) {
    if (!game->SeatTaken[i]) seat = i;
  }
  // A full room and a game no longer in room mode both get the room-full answer.
  if (seat < 0 || game->Mode != kModeRoom) {
    record.Type = kJoinRoomFull;
    SendToSender(record);
    return;
  }
  game->SeatTaken[seat] = 1;
  game->SeatState[seat] = seat == 0 ? kSeatHost : kSeatTeamLeader;
  const int team = FirstFreeTeam(*game);
  // When no team is free, the seat is put in no team.
  if (team >= 0) {
    game->TeamUsed[team] = 1;
    game->TeamSize[team] = 1;
    game->TeamMembers[team][0] = static_cast<int8_t>(seat);
  }
  // The name is cleared so that a seat reused after a leave carries no old name.
  game->SeatName[seat].fill(0);
  const int colour = FirstFreeColour(*game);
  if (colour >= 0) game->ColourUsed[colour] = 1;

  record.Type = kJoined;
  record.Seat = static_cast<uint8_t>(seat);
  record.IsFirstSeat = seat == 0 ? 1 : 0;
  record.SeatCount = static_cast<uint8_t>(game->SeatCount);
  record.SeatState = static_cast<uint8_t>(game->SeatState[seat]);
  record.Team = static_cast<uint8_t>(team);
  record.Colour = static_cast<uint8_t>(colour);
  // Sending can replace the game, so the key and connection flag are stored only if the same game
  // is still current afterwards.
  const uint32_t generation = game->Generation;
  SendToSender(record);
  if (!GameIsCurrent(generation)) return;
  game->SeatKey[seat] = key;
  game->SeatConnected[seat] = 1;
}

// kSeatOne stores the record and echoes it; kSeatOneAndAll stores it and then sends every seat's
// stored record.
void HandleSeatInfo(const sSeatInfo& record) {
  cGameState* game = gGameState;
  if (game->Mode != kModeRoom) return;
  if (record.SubCode != kSeatOne && record.SubCode != kSeatOneAndAll) return;
  if (!SeatInfoInRange(*game, record)) return;
  const int seat = record.Seat;
  game->SeatState[seat] = record.State;
  game->SeatTeam[seat] = record.Team;
  SetSeatName(game, seat, record.Name, kSeatNameKept);
  game->SeatCharacter[seat] = record.Character;
  game->SeatColour[seat] = record.Colour;
  // Any Ready value other than 1 is stored as 0.
  game->SeatReady[seat] = record.Ready == 1 ? 1 : 0;
  if (record.SubCode == kSeatOne) {
    // The echo is the incoming record, not the stored values, so for example Ready 7 goes back as
    // 7 though it was stored as 0.
    sSeatInfo answer = record;
    answer.Name[kSeatNameKept] = 0;
    SendToAll(answer);
    return;
  }
  const uint32_t generation = game->Generation;
  // Sending stops as soon as another game becomes current, so no records go out for a replaced
  // game.
  for (int i = 0; i < game->SeatCount; ++i) {
    SendSeatRecord(i);
    if (!GameIsCurrent(generation)) return;
  }
}

void HandleRoomRules(const sRoomRules& record) {
  if (!InRoom()) return;
  cGameState* game = gGameState;
  sMapScenario& scenario = game->Scenario;
  // A request answers the sender with one record per seat; a set is checked, applied and then sent
  // to everybody.
  if (record.Flag == kRulesRequest) {
    const uint32_t generation = game->Generation;
    for (int seat = 0; seat < game->SeatCount; ++seat) {
      sRoomRules answer = record;
      answer.Seat = static_cast<uint8_t>(seat);
      answer.StartVehicle = static_cast<int8_t>(game->StartVehicle);
      answer.GameType = scenario.GameType;
      answer.WinCondition = scenario.WinCondition;
      answer.FinishLaps = static_cast<int8_t>(scenario.FinishLaps);
      answer.TimeLimitIndex = scenario.GameTimeIndex;
      answer.Difficulty = scenario.Difficulty;
      // Cash and points are kept per scenario slot, so each seat's answer carries its own slot's
      // values.
      answer.StartCash = static_cast<int32_t>(scenario.PlayerSlots[seat].SlotCash);
      answer.StartPoints = static_cast<int32_t>(scenario.PlayerSlots[seat].SlotPoints);
      answer.FreezeSeconds = game->FreezeSeconds;
      SendToSender(answer);
      if (!GameIsCurrent(generation)) return;
    }
    return;
  }
  if (record.Flag != kRulesSet || !RulesInRange(record)) return;
  scenario.GameType = record.GameType;
  // A set gives the same cash and points to every scenario slot, including slots beyond SeatCount.
  for (sMapPlayerSlot& slot : scenario.PlayerSlots) {
    slot.SlotCash = static_cast<uint32_t>(record.StartCash);
    slot.SlotPoints = static_cast<uint32_t>(record.StartPoints);
  }
  game->StartVehicle = record.StartVehicle;
  scenario.GameTimeIndex = record.TimeLimitIndex;
  scenario.WinCondition = record.WinCondition;
  scenario.FinishLaps = static_cast<uint32_t>(record.FinishLaps);
  scenario.Difficulty = record.Difficulty;
  game->FreezeSeconds = record.FreezeSeconds;
  SendToAll(record);
}

void EchoRoomChat(const sRoomChat& record) {
  if (!InRoom()) return;
  if (!std::memchr(record.Text, 0, sizeof(record.Text))) return;  // unterminated line
  SendToAll(record);
}

void RemoveSeatByKey(int32_t key) {
  cGameState* game = gGameState;
  // Key -1 marks a seat with no connection and never matches.
  if (!game || key == -1) return;
  int seat = -1;
  for (int i = 0; i < kMaxSeats && seat < 0; ++i) {
    if (game->SeatKey[i] == key) seat = i;
  }
  if (seat < 0) return;
  const uint32_t generation = game->Generation;
  game->SeatKey[seat] = -1;
  game->SeatConnected[seat] = 0;
  game->SeatQuit[seat] = 0;
  // The host leaving does not free seat 0; each other connected seat is told to leave the room
  // instead.
  if (seat == 0) {
    for (int other = 1; other < kMaxSeats; ++other) {
      if (!game->SeatConnected[other]) continue;
      sRoomCommand closed{};
      closed.SubCode = kRoomLeave;
      closed.Seat = static_cast<uint8_t>(other);
      SendToSeat(other, closed);
      if (!GameIsCurrent(generation)) return;
    }
    return;
  }
  game->SeatTaken[seat] = 0;
  FreeColour(game, seat);
  const int team = game->SeatTeam[seat];
  LeaveTeam(game, seat, true);
  // This is checked before the state becomes open below; the leaving seat is already out of the
  // members, so PromoteLeader cannot pick it.
  if (game->SeatState[seat] == kSeatTeamLeader) PromoteLeader(game, team);
  game->SeatState[seat] = kSeatOpen;
  game->SeatTeam[seat] = -1;
  game->SeatName[seat].fill(0);
  game->SeatCharacter[seat] = -1;
  game->SeatColour[seat] = -1;
  game->SeatReady[seat] = 0;
  // The record is built once after the reset, so every connected seat receives the open state,
  // team -1 and an empty name.
  const sSeatInfo left = SeatRecord(*game, seat);
  for (int other = 0; other < kMaxSeats; ++other) {
    if (!game->SeatConnected[other]) continue;
    SendToSeat(other, left);
    if (!GameIsCurrent(generation)) return;
  }
}

}  // namespace localserver
