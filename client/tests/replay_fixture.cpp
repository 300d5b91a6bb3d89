// Helpers of the replay tests: a world with characters at seats.
#include "client/tests/replay_fixture.h"

#include <string>

namespace client::test {

namespace {
// Worlds may live side by side, each in its own folder.
int gWorldsMade = 0;
}  // namespace

cReplayWorld::cReplayWorld(int seats) : folder_("replay_world_" + std::to_string(++gWorldsMade)) {
  world_.LoadStaticTables();
  world_.RoomData.SeatCount = seats;
  for (int seat = 0; seat < seats; ++seat) {
    const std::string name = "P" + std::to_string(seat);
    auto* character = new cPLAYER(0, 2 + seat, 2, 0, 0, name.c_str());
    character->Seat = seat;
    world_.SeatPlayers[static_cast<size_t>(seat)] = character;
  }
  world_.LocalPlayer = world_.SeatPlayers[0];
  for (uint32_t row = 0; row < kGodActors; ++row)
    world_.GodActors[row] = new cNPC(0, 0, 0, 0, 4 * row, nullptr);
}

cReplayWorld::~cReplayWorld() {
  world_.Reset();
}

sCharacterEvent* cReplayWorld::Append(int seat, uint8_t kind, bool sequenced) {
  return character(seat).Events.Append(world_, kind, sequenced);
}

int cReplayWorld::Active(int seat) {
  int count = 0;
  for (const sCharacterEvent* node = character(seat).Events.Head(); node && !node->IsFree();
       node = node->Next)
    ++count;
  return count;
}

}  // namespace client::test
