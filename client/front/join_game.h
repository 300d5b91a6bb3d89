// The waiting room of a networked game, written once for the LAN and the Internet: the room screen over its
// room's state, its message list and its map property and map information panels; left for its lobby when the
// server says so. What differs between the two sits behind cJoinSource.
#pragma once

#include <array>
#include <cstdint>

#include "client/front/room_screen.h"

namespace engine {
class cBANKREAD;
class cLAYER;
}  // namespace engine

namespace client {

class cWaitingRoom;

// The seat values of the server's join answer.
struct sSeatGrant {
  int32_t SeatCount = 0;
  int32_t OwnSeat = 0;
  int32_t Host = 0;
  int32_t Kind = 0;
  int32_t Team = 0;
  int32_t Character = 0;
  int32_t Colour = 0;
};

class cJoinSource {
 public:
  virtual ~cJoinSource() = default;
  // The set's name in the screens' class names ("c" + set + "JoinGame", "JoinMessage", "MapProperty",
  // "MapInfo").
  virtual const char* SetName() const = 0;
  // The room's state, and the transport mode while it is the one in use.
  virtual cWaitingRoom& Room() const = 0;
  virtual int32_t TransportMode() const = 0;
  // Called before the room opens; and after its own seat's setup was sent.
  virtual void Opening() {}
  virtual void SetupSent() {}
  // Whether the rows show the seats' round trips, with the ping button.
  virtual bool ShowsPings() const { return false; }
  // Whether the link to the server is there.
  virtual bool LinkUp() const = 0;
  // The room is gone for good (the game started from it, or the link went).
  virtual void RoomEnded() {}
  // Back from the left and closed room to the lobby's chat room.
  virtual void BackToLobby() = 0;
  // Whether the message list, closing, leaves the typed line on (a chat room entered since uses it).
  virtual bool KeepsTypedLine() const { return false; }
};

// The ping picture of a round trip when its row is redrawn (bounds 300 and 600; a measure that arrives uses
// 333 and 666): 81 none, 84 fast, 83 medium, 82 slow.
int32_t PingFrameOnRedraw(int32_t ping);

class cJoinGame {
 public:
  // The room, its message list and its map property panel, opened after the server granted the seat.
  static void Enter(cJoinSource& source, engine::cBANKREAD** owner, const char* mapName,
                    const char* playerName, const sSeatGrant& grant);
  // Opens the source's room for the map and sends the own seat's setup and the rules and deck-seed requests,
  // or returns the open one.
  static cJoinGame* New(cJoinSource& source, engine::cBANKREAD** owner, const char* mapName,
                        const char* playerName, const sSeatGrant& grant);
  static void Delete();
  // Closes the room's panels, then the room.
  static void Leave();
  static cJoinGame* Current();

  // Row r's ping picture from its seat: shown for the players' kinds (0-2) with the redraw's bounds, else
  // hidden and the ping forgotten.
  void RedrawPing(cWaitingRoom* room, int r);
  // Every row's ping picture as the last measure left it.
  void ShowPings(const cWaitingRoom& room);

  cRoomScreen Screen;
  engine::cLAYER* PingButton = nullptr;
  std::array<engine::cLAYER*, 12> PingLayers{};
  ~cJoinGame();
};

// The open room's row after its seat changed; its message list after a chat line: each while its source's
// transport is the one in use.
void UpdateJoinSeatRow(int seat);
void AddJoinRoomLine(int seat, const char* text);

// Forgets the room's screens (tests, program exit).
void ResetJoinGame();

}  // namespace client
