// What the waiting rooms' message lists share: six visible lines of the room's chat with a scroll bar, the
// typed line and its send button. The lines are the room's (client/net), which takes them from the server.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cWaitingRoom;

constexpr uint32_t kMessageUpId = 10770;
constexpr uint32_t kMessageDownId = 10771;
constexpr uint32_t kMessageThumbId = 10772;
constexpr uint32_t kMessageSendId = 10780;
constexpr int32_t kMessageLinesShown = 6;
// The typed line's limit in bytes.
constexpr uint32_t kMessageInputLimit = 43;

class cRoomMessageList {
 public:
  // The create callback: the scroll controls, the six lines, the typed line, its caret and the send button,
  // the empty typed line with its limit.
  void Build(engine::cTASK* task, const cWaitingRoom& room);
  // After the room took a line: the view follows the newest line when it showed the newest six.
  void LineAdded(const cWaitingRoom& room);
  void ShowMessageLines(const cWaitingRoom& room);
  void UpdateMessageScrollBar(const cWaitingRoom& room);
  // The run callback: the typed line, the lines, and a click on send or Enter sends the typed line.
  void Run(engine::cTASK* task, const cWaitingRoom& room);

  engine::cPICLINK** Owner = nullptr;
  engine::sTextStyle Style{};
  std::array<engine::cLAYER*, kMessageLinesShown> Lines{};
  int32_t Top = 0;
  engine::sScrollRange Range{};
  engine::cLAYER* UpButton = nullptr;
  engine::cLAYER* DownButton = nullptr;
  engine::cLAYER* Thumb = nullptr;
  engine::cLAYER* Input = nullptr;
  engine::cLAYER* Caret = nullptr;
};

// Sends the typed line as the room's chat of the own seat (cut to the chat's length by the send) and empties
// it; an empty line sends nothing.
void SendTypedLine(const cWaitingRoom& room);

}  // namespace client
