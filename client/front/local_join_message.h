// The local waiting room's message list.
#pragma once

#include "client/front/room_message_list.h"

namespace engine {
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cLocalJoinMessage {
 public:
  // Opens the list on the room's picture list (owner: its address), or returns the open one.
  static cLocalJoinMessage* New(engine::cPICLINK** owner);
  static void Delete();
  static cLocalJoinMessage* Current();
  static engine::cTASK* Task();

  cRoomMessageList List;
  ~cLocalJoinMessage();
};

// The open local list after the local room took a chat line (the seat's name and text are in the line).
void AddLocalRoomLine(int seat, const char* text);

}  // namespace client
