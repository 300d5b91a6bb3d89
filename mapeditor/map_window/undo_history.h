// The edit history of a map window: a ring of eleven snapshots of the cell arrays, the placed-object table
// and the small-map picture.
#pragma once

#include <cstdint>
#include <vector>

#include "mapeditor/map_window/object_snapshot.h"

namespace engine {
class cPAGE;
}  // namespace engine
namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

constexpr uint32_t kUndoSnapshots = 11;
// Side of the small-map picture a snapshot keeps.
constexpr int32_t kUndoPictureSide = 400;

struct sUndoSnapshot {
  std::vector<uint8_t> smallMapPicture;  // rows of the small-map page, at most 400 x 400 pixels
  std::vector<uint32_t> mapData;
  std::vector<uint32_t> mapSym;
  std::vector<sObjectRecord> objects;
  sUndoSnapshot* previous = nullptr;
  sUndoSnapshot* next = nullptr;
};

struct sUndoHistory {
  sUndoSnapshot* current = nullptr;
  uint32_t undoCount = 0;
  uint32_t redoCount = 0;
};

// The ring and its history; the map window owns one.
class cUndoRing {
 public:
  cUndoRing();
  cUndoRing(const cUndoRing&) = delete;
  cUndoRing& operator=(const cUndoRing&) = delete;

  // Before an edit of cells: the present state goes into the current snapshot, which steps on; at most ten
  // steps stay undoable and nothing is redoable.
  void Record(const mapdoc::cZANDMAP& map, const engine::cPAGE* smallMap);
  // One step back; with nothing redoable the present state is kept first, so the step can be redone. 0 when
  // there is nothing to undo.
  int Undo(mapdoc::cZANDMAP& map, engine::cPAGE* smallMap);
  // One step forward; 0 when there is nothing to redo.
  int Redo(mapdoc::cZANDMAP& map, engine::cPAGE* smallMap);
  // Both counts 0 (list-object edits and value-mode dialogs cannot be undone across).
  void Clear();

  sUndoHistory history;

 private:
  static void Store(sUndoSnapshot& snapshot, const mapdoc::cZANDMAP& map, const engine::cPAGE* smallMap);
  static void Restore(const sUndoSnapshot& snapshot, mapdoc::cZANDMAP& map, engine::cPAGE* smallMap);
  sUndoSnapshot snapshots_[kUndoSnapshots];
};

}  // namespace mapeditor
