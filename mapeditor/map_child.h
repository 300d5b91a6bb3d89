// TMapChild: the MDI child window of the open map. It owns the map, its small map and its edit history;
// closing it clears gMapOpen and gCurrentMap.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "mapeditor/undo_history.h"

namespace mapdoc {
class cSmallMap;
class cTHEME;
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

class TZqMain;

class TMapChild : public QWidget {
  Q_OBJECT

 public:
  // The map of a file (loadFull 0: the terrain only), or for "0" a new map from the new-map parameters;
  // null after an error box when the map cannot be read or made.
  static TMapChild* Create(TZqMain* frame, mapdoc::cTHEME* theme, const std::string& path, uint32_t loadFull);
  ~TMapChild() override;

  // Makes this window's map and history the current ones.
  void Activate();
  // Before an edit of cells.
  void RecordStep();
  int Undo();
  int Redo();
  void ClearHistory();

  mapdoc::cZANDMAP& Map() { return *map_; }
  mapdoc::cSmallMap& SmallMap() { return *smallMap_; }
  const sUndoHistory& History() const { return ring_.history; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  TMapChild(TZqMain* frame, std::unique_ptr<mapdoc::cZANDMAP> map);

  TZqMain* frame_;
  std::unique_ptr<mapdoc::cZANDMAP> map_;
  std::unique_ptr<mapdoc::cSmallMap> smallMap_;
  cUndoRing ring_;
};

}  // namespace mapeditor
