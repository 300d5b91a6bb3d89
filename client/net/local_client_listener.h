// The link to the local game server library: the transport set to the local server, the server created
// with the reply callback, and its heartbeat driven by a task on the game clock.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

class cLocalClientListener {
 public:
  // Makes the link unless it exists (then only a trace: nothing else changes).
  static void New();
  // Ends the link; the server object stays in the library and a later New hands it the same callback.
  static void Delete();
  // With enable set: a new schedule from the game clock now with the interval; clear: no heartbeats, the
  // schedule kept.
  static void SetHeartBeat(int enable, int32_t interval);
  // The heartbeat task's run callback: at most one heartbeat per frame, while the schedule lags the clock.
  static void HeartBeatTimer(engine::cTASK* task);

  engine::cTASK* HeartBeatTask = nullptr;
  uint8_t Enabled = 1;
  int32_t Interval = 500;
  uint32_t ScheduleStart = 0;
  int32_t Count = 0;
  // The game clock when the last heartbeat was handed to the server: the server's own clock reading of its
  // last tick (both read the same clock; the game start's record comes inside a heartbeat).
  uint32_t LastBeat = 0;

 private:
  cLocalClientListener() = default;
  ~cLocalClientListener();
};

extern cLocalClientListener* gLocalClientListener;

// The local server's reply callback: routes each record by its kind (its length).
void OnLocalServerMessage(uint32_t kind, const void* record);

}  // namespace client
