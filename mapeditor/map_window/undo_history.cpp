// The snapshot ring of a map window.
#include "mapeditor/map_window/undo_history.h"

#include <algorithm>
#include <cstring>

#include "engine/display/page.h"
#include "mapdoc/map_document.h"

namespace mapeditor {
namespace {

// Rows and bytes per row of the part of a page a snapshot keeps.
void PictureExtent(const engine::cPAGE* page, int32_t* rows, size_t* rowBytes) {
  *rows = std::min(page->Height, kUndoPictureSide);
  *rowBytes = static_cast<size_t>(std::min(page->Width, kUndoPictureSide)) * page->PixelByte;
}

}  // namespace

// Links the eleven snapshots into a circle. Slot 0's previous is slot 10, since (0 + 11 - 1) % 11
// = 10, and slot 10's next is slot 0. The array is a member and copying is deleted, so these
// pointers stay valid.
cUndoRing::cUndoRing() {
  for (uint32_t i = 0; i < kUndoSnapshots; ++i) {
    snapshots_[i].next = &snapshots_[(i + 1) % kUndoSnapshots];
    snapshots_[i].previous = &snapshots_[(i + kUndoSnapshots - 1) % kUndoSnapshots];
  }
  history.current = &snapshots_[0];
}

// Copies the small-map picture row by row, because the page pitch can be wider than the kept row.
// Without a page or page memory the stored picture stays empty.
void cUndoRing::Store(sUndoSnapshot& snapshot, const mapdoc::cZANDMAP& map, const engine::cPAGE* smallMap) {
  snapshot.mapData = map.mapData;
  snapshot.mapSym = map.mapSym;
  snapshot.objects = CaptureObjects(map);
  snapshot.smallMapPicture.clear();
  if (!smallMap || !smallMap->Memory) return;
  int32_t rows;
  size_t rowBytes;
  PictureExtent(smallMap, &rows, &rowBytes);
  snapshot.smallMapPicture.resize(rowBytes * static_cast<size_t>(rows));
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(snapshot.smallMapPicture.data() + rowBytes * static_cast<size_t>(y),
                smallMap->Memory + static_cast<ptrdiff_t>(y) * smallMap->Pitch, rowBytes);
  }
}

// The picture is copied back only when its stored size matches the page's present extent. A
// snapshot taken without a page therefore leaves the page unchanged.
void cUndoRing::Restore(const sUndoSnapshot& snapshot, mapdoc::cZANDMAP& map, engine::cPAGE* smallMap) {
  // A snapshot of another size (never made by this window's map) is not applied.
  if (snapshot.mapData.size() == map.mapData.size()) map.mapData = snapshot.mapData;
  if (snapshot.mapSym.size() == map.mapSym.size()) {
    map.mapSym = snapshot.mapSym;
    RestoreObjects(map, snapshot.objects);
  }
  if (!smallMap || !smallMap->Memory) return;
  int32_t rows;
  size_t rowBytes;
  PictureExtent(smallMap, &rows, &rowBytes);
  if (snapshot.smallMapPicture.size() != rowBytes * static_cast<size_t>(rows)) return;
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(smallMap->Memory + static_cast<ptrdiff_t>(y) * smallMap->Pitch,
                snapshot.smallMapPicture.data() + rowBytes * static_cast<size_t>(y), rowBytes);
  }
}

void cUndoRing::Record(const mapdoc::cZANDMAP& map, const engine::cPAGE* smallMap) {
  // undoCount stops at 10 because one of the eleven slots must hold the state after the last step.
  // Once the ring is full, the oldest snapshot is overwritten. Any new edit drops all redo steps.
  history.undoCount = std::min(history.undoCount + 1, kUndoSnapshots - 1);
  history.redoCount = 0;
  Store(*history.current, map, smallMap);
  history.current = history.current->next;
}

int cUndoRing::Undo(mapdoc::cZANDMAP& map, engine::cPAGE* smallMap) {
  if (history.undoCount == 0) return 0;
  // With no redo pending, current is the slot after the last recorded one, and the present state
  // goes there so Redo can come back to it. Example: after two Records current is slot 2, so Undo
  // stores into slot 2 and restores slot 1.
  if (history.redoCount == 0) Store(*history.current, map, smallMap);
  history.current = history.current->previous;
  Restore(*history.current, map, smallMap);
  --history.undoCount;
  ++history.redoCount;
  return 1;
}

int cUndoRing::Redo(mapdoc::cZANDMAP& map, engine::cPAGE* smallMap) {
  if (history.redoCount == 0) return 0;
  ++history.undoCount;
  --history.redoCount;
  history.current = history.current->next;
  Restore(*history.current, map, smallMap);
  return 1;
}

// Snapshot contents and current stay as they are; only the counts drop, so no earlier step can be
// reached.
void cUndoRing::Clear() {
  history.undoCount = 0;
  history.redoCount = 0;
}

}  // namespace mapeditor
