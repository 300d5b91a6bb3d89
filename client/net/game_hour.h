// The game hour the play interface counts, as the server's heartbeats show it.
#pragma once

#include <cstdint>

namespace client {

// The game hour the play interface counts: the offset plus the game hours the server has counted. In a
// local game that is the hour of the game clock at the last heartbeat, when the server's tick took its hour:
// the world's count, taken at the first frame past the hour, would run up to a tick ahead of the server's.
// A network game's records do not say when the server's hour ran: there the world's count.
int32_t PlayGameHour();

}  // namespace client
