// The states of a room's seats, as the seat record carries them to the game program.
#pragma once

#include <cstdint>

namespace localserver {

constexpr int32_t kSeatOpen = -1;
constexpr int32_t kSeatTeamMember = 0;
constexpr int32_t kSeatTeamLeader = 1;
constexpr int32_t kSeatHost = 2;
constexpr int32_t kSeatRoomComputer = 3;
constexpr int32_t kSeatScenarioComputer = 4;
constexpr int32_t kSeatScenarioClosed = 5;
constexpr int32_t kSeatRoomClosed = 6;

// A seat a person holds: a team member or leader, or the host.
constexpr bool IsPersonSeat(int32_t state) {
  return state >= kSeatTeamMember && state <= kSeatHost;
}

}  // namespace localserver
