// The editor's program-wide state.
#include "mapeditor/core/editor_state.h"

#include "platform/path_map.h"

namespace mapeditor {

// The initial values here must match ResetEditorState below; a new global needs its value in both
// places.
std::string gWorkDir;
mapdoc::cZANDMAP* gCurrentMap = nullptr;
sUndoHistory* gActiveUndo = nullptr;
uint8_t gMapOpen = 0;
uint32_t gEditMode = 0;
uint32_t gValueModeWarning = 1;
uint32_t gRoadLayer = 1;
uint32_t gGridMarks = 0;
uint32_t gLastHoverId = 0;
int32_t gBrushOffsetX = 0;
int32_t gBrushOffsetY = 0;
sViewRect gViewRect = {};
// -1 never equals a real scroll position, so a window's first draw never counts as already drawn.
int32_t gLastDrawnScrollX = -1;
int32_t gLastDrawnScrollY = -1;
int32_t gNewMapWidth = 24;
int32_t gNewMapHeight = 24;
int32_t gNewMapTerrain = 0;
std::string gNewMapName;
std::string gDefaultLotName = "Home";

void ResetEditorState() {
  gWorkDir.clear();
  gCurrentMap = nullptr;
  gActiveUndo = nullptr;
  gMapOpen = 0;
  gEditMode = 0;
  gValueModeWarning = 1;
  gRoadLayer = 1;
  gGridMarks = 0;
  gLastHoverId = 0;
  gBrushOffsetX = 0;
  gBrushOffsetY = 0;
  gViewRect = {};
  gLastDrawnScrollX = -1;
  gLastDrawnScrollY = -1;
  gNewMapWidth = 24;
  gNewMapHeight = 24;
  gNewMapTerrain = 0;
  gNewMapName.clear();
  gDefaultLotName = "Home";
}

// The parts are joined with a backslash before mapping; an empty gWorkDir gives "\" followed by
// relative.
std::string WorkPath(const std::string& relative) {
  return platform::MapPath(gWorkDir + "\\" + relative);
}

}  // namespace mapeditor
