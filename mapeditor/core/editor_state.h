// Program-wide state of the editor: the working folder, the open map, the modes and the new-map parameters.
#pragma once

#include <cstdint>
#include <string>

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

struct sUndoHistory;

// The working folder: the current directory when the frame was made.
extern std::string gWorkDir;
// The map of the active map window, and its history; none without one.
extern mapdoc::cZANDMAP* gCurrentMap;
extern sUndoHistory* gActiveUndo;
// 1 while a map window is open (at most one at a time).
extern uint8_t gMapOpen;
extern uint32_t gEditMode;          // 0 draw mode, 1 value mode
extern uint32_t gValueModeWarning;  // 1 until the value-mode warning was shown
extern uint32_t gRoadLayer;         // 1 while the road layer is shown
extern uint32_t gGridMarks;         // 1 while the grid and marks are shown
// The view-relative cell id last hovered in any map window.
extern uint32_t gLastHoverId;
// Where the brush page's picture has its origin (the amounts its negative offsets were raised by).
extern int32_t gBrushOffsetX;
extern int32_t gBrushOffsetY;

// The part of the map the active map window shows, in pixels of the small map.
struct sViewRect {
  int32_t left, top, right, bottom;
};
extern sViewRect gViewRect;
// The scroll position a map window drew last (-1 before any).
extern int32_t gLastDrawnScrollX;
extern int32_t gLastDrawnScrollY;

// The new-map dialog's answers.
extern int32_t gNewMapWidth;
extern int32_t gNewMapHeight;
extern int32_t gNewMapTerrain;  // index into the theme's grounds: 0 is base ground 0
extern std::string gNewMapName;

// The name a new lot gets: the name last confirmed in the lot dialog.
extern std::string gDefaultLotName;

// Every value as at the program's start.
void ResetEditorState();

// A Windows-style path under the working folder ("PicData\MapEdit.Set"), mapped onto the file system.
std::string WorkPath(const std::string& relative);

}  // namespace mapeditor
