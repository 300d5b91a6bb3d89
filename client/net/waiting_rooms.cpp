// The waiting rooms of the three transports.
#include "client/net/waiting_rooms.h"

#include <arpa/inet.h>

#include "client/core/shell_state.h"
#include "client/net/echo_probe.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"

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

void cWaitingRoom::Close() {
  *this = cWaitingRoom{};
}

void cWaitingRoom::UpdateSeatPing(int seat, const uint32_t* address) {
  if (seat < 0 || seat >= static_cast<int>(Seats.size())) return;
  sRoomSeat& row = Seats[static_cast<size_t>(seat)];
  if (address && row.Kind >= 0 && row.Kind <= 2) {
    in_addr ip{};
    ip.s_addr = *address;
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &ip, dotted, sizeof dotted);
    row.Ping = gPingAddress(dotted);
    row.PingShown = true;
  } else {
    row.Ping = -1;
    row.PingShown = false;
  }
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
  return room->IsOpen ? room : nullptr;
}

void ResetWaitingRooms() {
  gLocalRoom.Close();
  gLanRoom.Close();
  gInternetRoom.Close();
}

void OpenLocalRoom(const char* mapName, const char* playerName, bool hidden) {
  gLocalRoom.Open(mapName, hidden);
  const localserver::sJoinGame& join = gSendRecords.JoinGame;
  SendSeatInfo(1, join.Seat, static_cast<int8_t>(join.SeatState), join.Team, playerName, 0,
               static_cast<int8_t>(join.Colour), 0);
  RequestRoomRules(join.Seat);
  RequestDeckSeed(join.Seat);
}

}  // namespace client
