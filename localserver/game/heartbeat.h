// The heartbeat: the only way time advances on the server.
#pragma once

namespace localserver {

// One heartbeat of a starting or running game: the start handshake and world loading, then a game tick
// every 500 ms of game clock.
void ServerHeartBeat();

}  // namespace localserver
