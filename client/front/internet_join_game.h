// The Internet waiting room: the shared room screen over the Internet room's state with the seats' round
// trips and the ping button, its message list and its map property and map information panels; left for the
// Internet chat room when the server says so, while the lobby link stays.
#pragma once

#include <array>
#include <cstdint>

#include "client/front/lan_join_game.h"
#include "client/front/map_property_panels.h"
#include "client/front/room_message_list.h"
#include "client/front/room_screen.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cWaitingRoom;

// The seat values of the join answer: the same as the LAN server's.
using sInternetSeatGrant = sLanSeatGrant;

// The ping picture of a round trip when its row is redrawn (bounds 300 and 600; a measure that arrives uses
// 333 and 666): 81 none, 84 fast, 83 medium, 82 slow.
int32_t PingFrameOnRedraw(int32_t ping);

class cInternetJoinGame {
 public:
  static void Enter(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                    const sInternetSeatGrant& grant);
  // Opens the Internet room for the map and sends the own seat's setup, the rules and deck-seed requests and
  // the seats' addresses request, or returns the open one.
  static cInternetJoinGame* New(engine::cBANKREAD** owner, const char* mapName, const char* playerName,
                                const sInternetSeatGrant& grant);
  static void Delete();
  // Closes the room's panels, then the room.
  static void Leave();
  static cInternetJoinGame* Current();

  // Row r's ping picture from its seat: shown for the players' kinds (0-2) with the redraw's bounds, else
  // hidden and the ping forgotten.
  void RedrawPing(cWaitingRoom* room, int r);
  // Every row's ping picture as the last measure left it.
  void ShowPings(const cWaitingRoom& room);

  cRoomScreen Screen;
  engine::cLAYER* PingButton = nullptr;
  std::array<engine::cLAYER*, 12> PingLayers{};
  ~cInternetJoinGame();
};

class cInternetJoinMessage {
 public:
  static cInternetJoinMessage* New(engine::cPICLINK** owner);
  static void Delete();
  cRoomMessageList List;
  ~cInternetJoinMessage();
};

class cInternetMapProperty {
 public:
  static cInternetMapProperty* New(engine::cBANKREAD** owner);
  static void Delete();
  void SelectTab(int32_t tab);
  cMapPropertyPanel Panel;
  ~cInternetMapProperty();
};

class cInternetMapInfo {
 public:
  static cInternetMapInfo* New(engine::cPICLINK** owner);
  static void Delete();
  cMapInfoPanel Panel;
  ~cInternetMapInfo();
};

// The open Internet room's row after its seat changed; its message list after a chat line.
void UpdateInternetSeatRow(int seat);
void AddInternetRoomLine(int seat, const char* text);

// Back from the Internet room to the Internet chat room; the lobby client leaves the game.
void ReturnToInternetLobby();

// Forgets the room's screens (tests, program exit).
void ResetInternetJoinGame();

}  // namespace client
