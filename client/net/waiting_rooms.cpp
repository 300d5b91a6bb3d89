// The waiting rooms of the three transports.
#include "client/net/waiting_rooms.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/echo_probe.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"

namespace client {

cWaitingRoom gLocalRoom;
cWaitingRoom gLanRoom;
cWaitingRoom gInternetRoom;

void cWaitingRoom::Open(const char* mapName, bool hidden) {
  *this = cWaitingRoom{};
  IsOpen = true;
  Hidden = hidden;
  MapName = mapName ? mapName : "";
}

void cWaitingRoom::AddChatLine(int seat, const char* text, size_t length) {
  const char* name = seat >= 0 && seat < kRoomSeats ? Seats[static_cast<size_t>(seat)].Name : "";
  // A name of at most 20 bytes and a text of at most 44 fit.
  char line[100];
  // %.*s reads at most 44 bytes, so text needs no zero. A 20-byte name, the colon, 44 bytes and
  // four spaces make 69 bytes, within the buffer.
  std::snprintf(line, sizeof line, "%s:%.*s    ", name, static_cast<int>(std::min<size_t>(length, 44)), text);
  ChatLines.emplace_back(line);
  // The oldest line is dropped; the sixteenth line removes the first.
  if (ChatLines.size() > kMaxChatLines) ChatLines.erase(ChatLines.begin());
}

void cWaitingRoom::Close() {
  *this = cWaitingRoom{};
}

void cWaitingRoom::UpdateSeatPing(int seat, const uint32_t* address) {
  if (seat < 0 || seat >= static_cast<int>(Seats.size())) return;
  sRoomSeat& row = Seats[static_cast<size_t>(seat)];
  if (address && localserver::IsPersonSeat(row.Kind)) {
    in_addr ip{};
    // The address is used as it travels, already in network byte order.
    ip.s_addr = *address;
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &ip, dotted, sizeof dotted);
    row.Ping = MeasureRoundTrip(dotted);
    row.PingShown = true;
    ShellLog("seat %d ping %d ms to %s", seat, row.Ping, dotted);
  } else {
    row.Ping = -1;
    row.PingShown = false;
  }
  // The frame follows the round trip: no ping gives 81, 100 ms gives 84, 400 ms gives 83 and 700
  // ms gives 82.
  row.PingFrame = row.Ping < 0 ? 81 : row.Ping < 333 ? 84 : row.Ping < 666 ? 83 : 82;
}

cWaitingRoom* CurrentRoom() {
  cWaitingRoom* room = nullptr;
  switch (gTransportMode) {
    case kTransportLocal:
      room = &gLocalRoom;
      break;
    case kTransportLan:
      room = &gLanRoom;
      break;
    case kTransportLobby:
      room = &gInternetRoom;
      break;
    default:
      return nullptr;
  }
  // Returns null both for an unknown mode and for a mode whose room is closed.
  return room->IsOpen ? room : nullptr;
}

void ResetWaitingRooms() {
  gLocalRoom.Close();
  gLanRoom.Close();
  gInternetRoom.Close();
}

namespace {

// The rules of a map whose scenario sets none.
void WriteDefaultRules(cWaitingRoom* room) {
  // The defaults go into gMapPreview's scenario for the first SeatCount slots; only StartVehicle
  // and FreezeSeconds go into the room's own rules.
  sMapScenario& scenario = gMapPreview.Scenario;
  scenario.GameType = 0;
  for (int32_t seat = 0; seat < room->SeatCount; ++seat) {
    scenario.PlayerSlots[seat].SlotCash = 200000;
    scenario.PlayerSlots[seat].SlotPoints = 0;
  }
  scenario.GameTimeIndex = 3;  // 60 minutes
  scenario.WinCondition = 0;
  scenario.FinishLaps = 10;
  scenario.Difficulty = 1;
  room->Rules.StartVehicle = 0;
  room->Rules.FreezeSeconds = 24;
}

}  // namespace

void OpenLocalRoom(const char* mapName, bool hidden) {
  cWaitingRoom* room = &gLocalRoom;
  room->Open(mapName, hidden);
  // A custom map's name, or a mission's name under its Single folder.
  const std::string path = MissionMapPath(mapName);
  // The scenario is cleared first. A missing path or a failed load then leaves zero start flags
  // and MapSettingsUsable 0, which brings the default rules.
  gMapPreview.Scenario = {};
  if (!path.empty()) gMapPreview.Load(path.c_str());
  // The map's start flags capped at 12: 16 flags give 12 rows and none give 0.
  room->SeatCount = static_cast<int32_t>(std::min<uint32_t>(gMapPreview.Scenario.StartFlagCount, kRoomSeats));
  room->OwnSeat = 0;
  room->Host = 1;
  if (gMapPreview.Scenario.MapSettingsUsable == 0) WriteDefaultRules(room);
  if (gGameWorld) {
    gGameWorld->GameKind = 0;
    gGameWorld->FromSave = 0;
  }
}

void OpenNetworkRoom(cWaitingRoom* room, const char* mapName, int32_t seatCount, int32_t ownSeat,
                     int32_t host) {
  room->Open(mapName, false);
  // A granted count of 0 becomes 1 and 20 becomes 12.
  room->SeatCount = std::clamp(seatCount, 1, kRoomSeats);
  room->OwnSeat = ownSeat;
  room->Host = host;
  gMapPreview.Scenario = {};
  const std::string path = MapFilePath(mapName);
  if (!path.empty()) gMapPreview.Load(path.c_str());
  if (gMapPreview.Scenario.MapSettingsUsable == 0) WriteDefaultRules(room);
}

void SendNetworkRoomSetup(const cWaitingRoom& room, const char* playerName, int kind, int team, int character,
                          int colour) {
  // The own seat's record goes first, not ready, before the rules and deck-seed requests that
  // follow it.
  SendSeatInfo(1, room.OwnSeat, kind, team, playerName, character, colour, 0);
  RequestRoomRules(room.OwnSeat);
  RequestDeckSeed(room.OwnSeat);
  if (gGameWorld) {
    gGameWorld->GameKind = 0;
    gGameWorld->FromSave = 0;
  }
}

void SendLocalRoomSetup(const char* playerName) {
  const localserver::sJoinGame& join = gSendRecords.JoinGame;
  // The character is drawn below 18 with the expansion and below 12 without it. Seat, kind, team
  // and colour come from the shared join record as the last join left it.
  const uint32_t characters = gGameWorld && gGameWorld->Expansion ? 18 : 12;
  SendSeatInfo(1, join.Seat, static_cast<int8_t>(join.SeatState), join.Team, playerName,
               static_cast<int>(engine::RandomBelow(characters)), static_cast<int8_t>(join.Colour), 0);
  RequestRoomRules(join.Seat);
  RequestDeckSeed(join.Seat);
}

}  // namespace client
