// The small map of a map: cell spans, and cell groups drawn on a scratch page and averaged into the small-map
// page's pixels. cSmallMapPages draws from any holder of cells; cSmallMap is the map document's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "mapdoc/map_document.h"

namespace engine {
class cPAGE;
struct cPICDATA;
}  // namespace engine

namespace mapdoc {

// The small-map pixels of one cell column or row.
struct sSmallMapSpan {
  uint16_t first;
  uint16_t count;
};

// What a small map is drawn from: the cells, their theme and the special spot standing on a cell.
struct sSmallMapSource {
  sMapGrid grid;
  const uint32_t* mapData;  // grid.CellCount() MapData words
  const cTHEME* theme;
  // The single picture of the special spot on cell (x, y), or null.
  std::function<engine::cPICDATA*(int32_t x, int32_t y)> spotPicture;
};

// The pages and spans of a small map, and its drawing.
class cSmallMapPages {
 public:
  cSmallMapPages();
  ~cSmallMapPages();
  cSmallMapPages(const cSmallMapPages&) = delete;
  cSmallMapPages& operator=(const cSmallMapPages&) = delete;

  // Draws every odd cell at about *width x *height pixels: each side raised to the map's cells and kept to
  // kSmallMapMaxSide, then the map's aspect kept; the size used is left in *width and *height. False, with
  // the pages freed, when a page cannot be made.
  bool Build(const sSmallMapSource& source, uint32_t* width, uint32_t* height);
  // Redraws the small-map pixels of the odd cell (x, y) and its neighbours' halves.
  void DrawCell(const sSmallMapSource& source, int32_t x, int32_t y);
  void Free();

  std::unique_ptr<engine::cPAGE> smallMapPage;
  std::unique_ptr<engine::cPAGE> smallMapShowPage;  // a second page of the same size (marks, display)
  std::unique_ptr<engine::cPAGE> scratchPage;       // one cell group, 160 x 82
  std::vector<sSmallMapSpan> columnSpans;           // W + 2 entries
  std::vector<sSmallMapSpan> rowSpans;              // H + 2 entries
};

class cSmallMap final : public cSmallMapView, public cSmallMapPages {
 public:
  // Becomes the map's small-map view; the map must outlive it.
  explicit cSmallMap(cZANDMAP& map);
  ~cSmallMap() override;
  cSmallMap(const cSmallMap&) = delete;
  cSmallMap& operator=(const cSmallMap&) = delete;

  // Draws the small map at about width x height pixels (see Build) into the small-map page, and keeps that
  // size in the map; without a map or a page nothing is drawn.
  void BuildSmallMap(uint32_t width, uint32_t height);
  void DrawSmallMapCell(int32_t x, int32_t y);
  // Builds the small map again at its size when one is shown.
  void Redraw() override;
  // Draws the small map at 120 x 120 for the file and keeps its picture; the shown size stays.
  void StorePicture() override;

 private:
  sSmallMapSource Source() const;
  cZANDMAP& map_;
};

}  // namespace mapdoc
