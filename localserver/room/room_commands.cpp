// Kind 18: the waiting room's commands, from teams and colours to the start of the game.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "localserver/game/game_state.h"
#include "localserver/protocol/message_dispatch.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/room/room_seats.h"
#include "localserver/room/waiting_room.h"

namespace localserver {

namespace {

// Takes the record by value, so the sender gets its own record back with only the sub-code
// changed.
void Refuse(sRoomCommand record, uint8_t subCode) {
  record.SubCode = subCode;
  SendToSender(record);
}

// Sizes are narrowed to bytes, so a negative size marking an unusable team goes out as 255 for -1.
// Only the first SeatCount entries are filled.
void FillTeamTable(const cGameState& game, sRoomCommand* record) {
  for (int team = 0; team < game.SeatCount; ++team)
    record->Table[team] = static_cast<uint8_t>(game.TeamSize[team]);
}

// Member entries outside 0 to kMaxSeats-1 are empty places and are skipped; the host counts as a
// leader.
bool TeamHasLeader(const cGameState& game, int team) {
  for (int8_t member : game.TeamMembers[team]) {
    if (member < 0 || member >= kMaxSeats) continue;
    const int32_t state = game.SeatState[member];
    if (state == kSeatTeamLeader || state == kSeatHost) return true;
  }
  return false;
}

// True only when the seat's team number is valid and that team's list holds the seat.
bool IsTeamMember(const cGameState& game, int seat) {
  const int team = game.SeatTeam[seat];
  if (team < 0 || team >= kMaxSeats) return false;
  for (int8_t member : game.TeamMembers[team]) {
    if (member == seat) return true;
  }
  return false;
}

void ChooseTeam(cGameState* game, sRoomCommand record, int seat) {
  // Only the low byte of Argument is used, so 258 picks team 2. A team past SeatCount, one with a
  // negative size, or one with kTeamPlaces members is refused as full.
  const int team = static_cast<uint8_t>(record.Argument);
  if (team >= game->SeatCount || game->TeamSize[team] < 0 || game->TeamSize[team] >= kTeamPlaces) {
    Refuse(record, kRoomTeamFull);
    return;
  }
  const uint32_t generation = game->Generation;
  const int oldTeam = game->SeatTeam[seat];
  // When the seat leaves a team it was leading, another member is promoted and that member's seat
  // record is sent first.
  if (LeaveTeam(game, seat, true) && game->SeatState[seat] == kSeatTeamLeader) {
    const int leader = PromoteLeader(game, oldTeam);
    if (leader >= 0) {
      SendSeatRecord(leader);
      if (!GameIsCurrent(generation)) return;
    }
  }
  int32_t& state = game->SeatState[seat];
  // Only team states are re-ranked: the seat leads the new team if it has no leader or host yet,
  // and other states such as the host keep theirs.
  if (state == kSeatTeamMember || state == kSeatTeamLeader) {
    state = TeamHasLeader(*game, team) ? kSeatTeamMember : kSeatTeamLeader;
  }
  // A failed join leaves the seat without a team.
  if (!JoinTeam(game, seat, team)) game->SeatTeam[seat] = -1;
  // The updated team table goes to everybody, then the seat's own record unless the game was
  // replaced.
  record.SubCode = kRoomTeamTable;
  FillTeamTable(*game, &record);
  SendToAll(record);
  if (GameIsCurrent(generation)) SendSeatRecord(seat);
}

// Acts only on a taken seat that really is in a team. When a free team is found, a plain member
// becomes its leader, and only the seat itself is answered.
void NewTeam(cGameState* game, const sRoomCommand& record, int seat) {
  if (!game->SeatTaken[seat]) return;
  if (!IsTeamMember(*game, seat)) {
    Refuse(record, kRoomNotInTeam);
    return;
  }
  // With no team free the seat stays where it is.
  const int team = FirstFreeTeam(*game);
  if (team < 0) return;
  LeaveTeam(game, seat, false);
  JoinTeam(game, seat, team);
  if (game->SeatState[seat] == kSeatTeamMember) game->SeatState[seat] = kSeatTeamLeader;
  const uint32_t generation = game->Generation;
  SendToSeat(seat, record);
  if (GameIsCurrent(generation)) SendSeatRecord(seat);
}

// Gives up the seat's team and colour.
void ReleaseSeat(cGameState* game, int seat) {
  // Colour and team are released while the seat still holds them, and only then are both fields
  // set to -1.
  FreeColour(game, seat);
  LeaveTeam(game, seat, true);
  game->SeatTeam[seat] = -1;
  game->SeatColour[seat] = -1;
}

void AddComputer(cGameState* game, int seat) {
  // Human seats are never turned into computers.
  if (IsHumanState(game->SeatState[seat])) return;
  ReleaseSeat(game, seat);
  SeatComputerPlayer(game, seat, kSeatRoomComputer, -1, -1);
  // A network host starts only with every seat ready: its computer players are ready at once.
  if (gNetworkMode == 1) game->SeatReady[seat] = 1;
  SendSeatRecord(seat);
}

// A human seat is left alone. Closing marks the seat taken and opening frees it; the name's length
// excludes the terminator.
void CloseOrOpenSeat(cGameState* game, int seat, bool close) {
  if (IsHumanState(game->SeatState[seat])) return;
  ReleaseSeat(game, seat);
  game->SeatCharacter[seat] = -1;
  game->SeatReady[seat] = 0;
  game->SeatTaken[seat] = close ? 1 : 0;
  game->SeatState[seat] = close ? kSeatRoomClosed : kSeatOpen;
  const char* name = close ? "Close" : "No Player";
  SetSeatName(game, seat, name, static_cast<int>(std::strlen(name)));
  SendSeatRecord(seat);
}

void ChooseCharacter(cGameState* game, const sRoomCommand& record, int seat) {
  const int character = static_cast<uint8_t>(record.Argument);
  // Only the low byte of Argument counts, and a character past kCharacterCount is dropped without
  // a refusal.
  if (character >= kCharacterCount) return;
  game->SeatCharacter[seat] = character;
  // Computer seats are renamed after the character; humans keep their names.
  if (!IsHumanState(game->SeatState[seat])) NameComputerSeat(game, seat, character);
  SendSeatRecord(seat);
}

void ChooseColour(cGameState* game, sRoomCommand record, int seat) {
  const int colour = static_cast<uint8_t>(record.Argument);
  // Only the low byte of Argument counts. A colour past kMaxSeats or already in use is refused, so
  // choosing the seat's own colour again is refused too.
  if (colour >= kMaxSeats || game->ColourUsed[colour]) {
    Refuse(record, kRoomColourTaken);
    return;
  }
  // The old colour is freed before the new one is marked.
  FreeColour(game, seat);
  game->ColourUsed[colour] = 1;
  game->SeatColour[seat] = colour;
  record.SubCode = kRoomColourTable;
  // Only the first SeatCount colours go into the broadcast table, while a kRoomColourTable query
  // is answered with all kMaxSeats.
  for (int i = 0; i < game->SeatCount; ++i) record.Table[i] = game->ColourUsed[i];
  const uint32_t generation = game->Generation;
  SendToAll(record);
  if (GameIsCurrent(generation)) SendSeatRecord(seat);
}

// Only seats with states from kSeatTeamMember to kSeatRoomComputer must be ready; seats in any
// other state are not checked.
bool AllSeatsReady(const cGameState& game) {
  for (int seat = 0; seat < game.SeatCount; ++seat) {
    const int32_t state = game.SeatState[seat];
    if (state >= kSeatTeamMember && state <= kSeatRoomComputer && !game.SeatReady[seat]) return false;
  }
  return true;
}

// The connection entries of occupied seats, with states from kSeatTeamMember to
// kSeatScenarioComputer, move to the front in seat order and the rest are cleared. With seat 1
// closed, seat 2's key moves to index 1.
void PackConnections(cGameState* game) {
  int next = 0;
  for (int seat = 0; seat < kMaxSeats; ++seat) {
    const int32_t state = game->SeatState[seat];
    if (state < kSeatTeamMember || state > kSeatScenarioComputer) continue;
    game->SeatKey[next] = game->SeatKey[seat];
    game->SeatConnected[next] = game->SeatConnected[seat];
    game->SeatQuit[next] = game->SeatQuit[seat];
    ++next;
  }
  for (; next < kMaxSeats; ++next) {
    game->SeatKey[next] = -1;
    game->SeatConnected[next] = 0;
    game->SeatQuit[next] = 0;
  }
}

void StartGame(cGameState* game, sRoomCommand record) {
  // The start clock goes out in the record's Argument and into the settings.
  const int32_t now = static_cast<int32_t>(game->Now());
  record.Argument = now;
  sGameSettings& settings = game->GameSettings;
  settings.StartClock = now;
  settings.SeatCount = game->SeatCount;
  // %.* bounds the read to the size of MapName and snprintf bounds the write, so a long name is
  // cut to fit MapFile.
  std::snprintf(settings.MapFile, sizeof(settings.MapFile), "%.*s.ymd",
                static_cast<int>(sizeof(game->MapName)), game->MapName);
  settings.ScenarioRef = kScenarioRoom;
  settings.StartVehicle = game->StartVehicle;
  game->FreeItems = 0;
  // Seconds go back into the scenario's unit, so 24 becomes 24000.
  game->Scenario.LandFreezeTime = static_cast<uint32_t>(game->FreezeSeconds) * 1000u;

  // One row per room seat in seat order, with the name cut to kSeatNameKept bytes.
  game->SeatRows.assign(static_cast<size_t>(game->SeatCount), sSeatRow{});
  for (int row = 0; row < game->SeatCount; ++row) {
    sSeatRow& seatRow = game->SeatRows[row];
    seatRow.Row = row;
    seatRow.State = game->SeatState[row];
    seatRow.Character = game->SeatCharacter[row];
    seatRow.Colour = game->SeatColour[row];
    seatRow.Team = game->SeatTeam[row];
    std::memcpy(seatRow.Name, game->SeatName[row].data(), kSeatNameKept);
  }
  // The saved copies are taken before the broadcast; saved rows past SeatCount are blank.
  game->SavedSettings = settings;
  game->SavedSeatRows.fill(sSeatRow{});
  std::copy(game->SeatRows.begin(), game->SeatRows.end(), game->SavedSeatRows.begin());
  game->SavedScenario = game->Scenario;

  const uint32_t generation = game->Generation;
  SendToAll(record);
  // The mode changes and connections are packed only if no receiver replaced the game.
  if (!GameIsCurrent(generation)) return;
  game->Mode = kModeStarting;
  PackConnections(game);
}

}  // namespace

void HandleRoomCommand(int32_t key, sRoomCommand record) {
  cGameState* game = gGameState;
  // Commands are ignored outside the waiting room, and the seat acted on is the one the record
  // names.
  if (game->Mode != kModeRoom) return;
  const uint32_t generation = game->Generation;
  const int seat = record.Seat;
  const bool seatInRoom = seat < game->SeatCount;
  switch (record.SubCode) {
    case kRoomLeave:
      // A ready seat cannot leave. Otherwise the sender gets the record back and its connection is
      // then ended with value -1.
      if (!seatInRoom || game->SeatReady[seat]) return;
      SendToSender(record);
      if (GameIsCurrent(generation)) EndGame(key, -1);
      return;
    case kRoomClose:
      // Closing tells everybody, then ends the sender's connection.
      SendToAll(record);
      if (GameIsCurrent(generation)) EndGame(key, -1);
      return;
    case kRoomStart:
      // A network host starts only when every player's and computer's seat is ready.
      if (gNetworkMode == 1 && !AllSeatsReady(*game)) {
        Refuse(record, kRoomNotReady);
        return;
      }
      StartGame(game, record);
      return;
    // Table and seed queries answer only the sender.
    case kRoomTeamTable:
      FillTeamTable(*game, &record);
      SendToSender(record);
      return;
    case kRoomColourTable:
      for (int colour = 0; colour < kMaxSeats; ++colour) record.Table[colour] = game->ColourUsed[colour];
      SendToSender(record);
      return;
    case kRoomDeckSeed:
      record.Argument = game->DeckSeed;
      SendToSender(record);
      return;
    default:
      break;
  }
  // The commands below need the named seat to be in the room.
  if (!seatInRoom) return;
  switch (record.SubCode) {
    case kRoomChooseTeam:
      ChooseTeam(game, record, seat);
      return;
    case kRoomRemovePlayer:
      if (!game->SeatTaken[seat]) {
        Refuse(record, kRoomNoPlayer);
        return;
      }
      // The removed seat is told first, then that seat's own connection key is ended, not the
      // sender's.
      SendToSeat(seat, record);
      if (GameIsCurrent(generation)) EndGame(game->SeatKey[seat], -1);
      return;
    case kRoomNewTeam:
      NewTeam(game, record, seat);
      return;
    case kRoomAddComputer:
      AddComputer(game, seat);
      return;
    case kRoomCloseSeat:
      CloseOrOpenSeat(game, seat, true);
      return;
    case kRoomOpenSeat:
      CloseOrOpenSeat(game, seat, false);
      return;
    case kRoomCharacter:
      ChooseCharacter(game, record, seat);
      return;
    case kRoomChooseColour:
      ChooseColour(game, record, seat);
      return;
    case kRoomReady:
      // Each ready command flips the seat's flag.
      game->SeatReady[seat] = game->SeatReady[seat] ? 0 : 1;
      SendSeatRecord(seat);
      return;
    default:
      return;
  }
}

}  // namespace localserver
