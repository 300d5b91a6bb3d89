// The heartbeat: the only way time advances on the server.
#pragma once

// One heartbeat of a starting or running game: the start handshake and world loading, then a game tick
// every 500 ms of game clock.
void ServerHeartBeat();
