// What the waiting rooms' map property and map information panels share: the map's small picture, the leave
// and start buttons and the two tabs; the map's name, theme, size, cells, player limit and its scrolled
// description. Both read the map preview (gMapPreview) and the room.
#pragma once

#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

class cWaitingRoom;

constexpr uint32_t kMapLeaveId = 10900;
constexpr uint32_t kMapStartId = 10901;
constexpr uint32_t kMapTabId = 10910;  // + tab
constexpr uint32_t kMapInfoUpId = 11010;
constexpr uint32_t kMapInfoDownId = 11011;
constexpr uint32_t kMapInfoThumbId = 11012;

// The first description line shown can move this far: the 20-byte lines past the first five.
int32_t DescriptionScrollMaximum(const char* description, size_t capacity);

class cMapPropertyPanel {
 public:
  // The create callback: its picture group, the map's picture, leave, the host's start (hidden) and tabs.
  void Build(engine::cTASK* task, const cWaitingRoom& room);
  // A click: leave (the host closes the room, a guest leaves its seat), start (then no input until the room
  // gives it back), or a tab. True when it acted.
  bool Click(engine::cTASK* task, cWaitingRoom* room, uint32_t id);
  // Input back after a refused start.
  void TakeInputBack(engine::cTASK* task, const cWaitingRoom& room);

  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  int32_t Tab = -1;
  engine::sTextStyle Style{};
  engine::cLAYER* StartButton = nullptr;
  engine::cLAYER* LeaveButton = nullptr;
  engine::cLAYER* TabLayers[2] = {};
};

class cMapInfoPanel {
 public:
  void Build(engine::cTASK* task, const cWaitingRoom& room);
  // The description placed at its scrolled line.
  void Run();
  void Free();

  engine::cPICLINK** Owner = nullptr;
  engine::sTextStyle ValueStyle{};
  engine::sTextStyle LabelStyle{};
  engine::cPICDATA* Description = nullptr;
  engine::cLAYER* DescriptionLayer = nullptr;
  engine::sScrollRange Range{};
  int32_t FirstLine = 0;
  // The numbers the panel shows, read from the preview when it opens.
  int32_t RoadCells = 0, LandCells = 0, PlayerLimit = 0;
};

}  // namespace client
