// The LAN waiting room: its screen over the LAN room's state, its message list and its map property and map
// information panels; left for the LAN lobby when the server says so.
#pragma once

#include <cstdint>

#include "client/front/map_property_panels.h"
#include "client/front/room_message_list.h"
#include "client/front/room_screen.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// The seat values of the LAN server's join answer.
struct sLanSeatGrant {
  int32_t SeatCount = 0;
  int32_t OwnSeat = 0;
  int32_t Host = 0;
  int32_t Kind = 0;
  int32_t Team = 0;
  int32_t Character = 0;
  int32_t Colour = 0;
};

class cLanJoinGame {
 public:
  // The room, its message list and its map property panel, opened after the server granted the seat.
  static void Enter(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                    const sLanSeatGrant& grant);
  // Opens the LAN room for the map and sends the own seat's setup and the rules and deck-seed requests, or
  // returns the open one.
  static cLanJoinGame* New(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                           const sLanSeatGrant& grant);
  static void Delete();
  // Closes the room's panels, then the room.
  static void Leave();
  static cLanJoinGame* Current();
  static engine::cTASK* Task();

  cRoomScreen Screen;
  ~cLanJoinGame();
};

class cLanJoinMessage {
 public:
  static cLanJoinMessage* New(engine::cPICLINK** owner);
  static void Delete();
  static engine::cTASK* Task();
  cRoomMessageList List;
  ~cLanJoinMessage();
};

class cLanMapProperty {
 public:
  static cLanMapProperty* New(engine::cBANKREAD** owner);
  static void Delete();
  static engine::cTASK* Task();
  void SelectTab(int32_t tab);
  cMapPropertyPanel Panel;
  ~cLanMapProperty();
};

class cLanMapInfo {
 public:
  static cLanMapInfo* New(engine::cPICLINK** owner);
  static void Delete();
  static engine::cTASK* Task();
  cMapInfoPanel Panel;
  ~cLanMapInfo();
};

// The open LAN room's row after its seat changed; its message list after a chat line.
void UpdateLanSeatRow(int seat);
void AddLanRoomLine(int seat, const char* text);

// Back from the LAN room to the LAN lobby: the room left, the link ended, the lobby client started again
// and the game withdrawn, the LAN chat room entered.
void ReturnToLanLobby();

}  // namespace client
