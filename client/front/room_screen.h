// What the waiting rooms of the three transports share: the seat rows and their layers, the redraw of a row,
// the host's and guests' buttons, and the run callback's steps, over the room's state (client/net).
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cWaitingRoom;

// Control ids of row r.
constexpr uint32_t kRoomPingId = 10350;
constexpr uint32_t kRoomTeamId = 10400;
constexpr uint32_t kRoomSeatOptionId = 10420;
constexpr uint32_t kRoomCharacterId = 10440;
constexpr uint32_t kRoomColourId = 10460;
constexpr uint32_t kRoomReadyId = 10480;
constexpr int32_t kRoomRowSpacing = 25;

struct sRoomRow {
  engine::cLAYER* ReadyFrame = nullptr;
  engine::cLAYER* KindMark = nullptr;
  engine::cLAYER* TeamPicture = nullptr;
  engine::cLAYER* TeamButton = nullptr;
  engine::cLAYER* Name = nullptr;
  engine::cLAYER* SeatOptionButton = nullptr;
  engine::cLAYER* Character = nullptr;
  engine::cLAYER* CharacterButton = nullptr;
  engine::cLAYER* ColourPicture = nullptr;
  engine::cLAYER* ColourButton = nullptr;
  engine::cLAYER* ReadyButton = nullptr;
};

// The room's start and leave buttons, which its map property panel holds.
struct sRoomCommandButtons {
  engine::cLAYER* Start = nullptr;
  engine::cLAYER* Leave = nullptr;
};

class cRoomScreen {
 public:
  // The create callback: pictures, background, the rows below the room's seat count, the own-seat marker.
  void Build(engine::cTASK* task, const cWaitingRoom& room);
  // Redraws row r from the room's seat and sets every row's buttons; a row the room does not show is left.
  void UpdateSeatRow(const cWaitingRoom& room, int row);
  // The buttons of every row, by the host flag (the host's table, or a guest's by its own seat's kind).
  void UpdateButtons(const cWaitingRoom& room);
  // The run callback's ready, start and leave buttons: the ready buttons of the seats the local player sets
  // up, shown once team, character and colour are set; the start button (host) once every seat that is
  // neither open nor closed is ready; the leave button while the own seat is not ready.
  void ShowRunButtons(const cWaitingRoom& room, const sRoomCommandButtons& buttons);
  // A click of the room's controls: the choice panels of a row or its ready toggle. True when it acted.
  bool Click(const cWaitingRoom& room, uint32_t id);
  // A kick notice of a networked room (1 out of the team, 2 out of the game): the message first, then, once
  // it is closed, the notice cleared (2 also sets the leave flag).
  void StepKickNotice(cWaitingRoom* room);
  void Free();

  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::cPICLINK* Characters = nullptr;
  engine::sTextStyle Style{};
  std::array<sRoomRow, 12> Rows{};
  engine::cLAYER* OwnMarker = nullptr;
  int32_t NoticeStep = 0;
};

// The seats that are neither open nor closed (by the map or in the room), and how many of them are ready.
struct sReadySeats {
  int Taken = 0;
  int Ready = 0;
};
sReadySeats CountReadySeats(const cWaitingRoom& room);
// Every seat that is neither open nor closed (by the map or in the room) is ready.
bool EverySeatReady(const cWaitingRoom& room);

}  // namespace client
