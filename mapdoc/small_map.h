// The small map of a map document: cell spans, and cell groups drawn on a scratch page and averaged into
// the small-map page's pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "mapdoc/map_document.h"

namespace engine {
class cPAGE;
}  // namespace engine

namespace mapdoc {

// The small-map pixels of one cell column or row.
struct sSmallMapSpan {
  uint16_t first;
  uint16_t count;
};

class cSmallMap final : public cSmallMapView {
 public:
  // Becomes the map's small-map view; the map must outlive it.
  explicit cSmallMap(cZANDMAP& map);
  ~cSmallMap() override;
  cSmallMap(const cSmallMap&) = delete;
  cSmallMap& operator=(const cSmallMap&) = delete;

  // Draws the small map at about width x height pixels (the map's aspect kept, one pixel per cell at
  // least) into the small-map page, and keeps that size in the map; without a map or a page nothing is
  // drawn.
  void BuildSmallMap(uint32_t width, uint32_t height);
  // Redraws the small-map pixels of the odd cell (x, y) and its neighbours' halves.
  void DrawSmallMapCell(int32_t x, int32_t y);
  // Builds the small map again at its size when one is shown.
  void Redraw() override;
  // Draws the small map at 120 x 120 for the file and keeps its picture; the shown size stays.
  void StorePicture() override;

  std::unique_ptr<engine::cPAGE> smallMapPage;
  std::unique_ptr<engine::cPAGE> smallMapShowPage;  // the editor's mini-map display
  std::unique_ptr<engine::cPAGE> scratchPage;       // one cell group, 160 x 82
  std::vector<sSmallMapSpan> columnSpans;           // W + 2 entries
  std::vector<sSmallMapSpan> rowSpans;              // H + 2 entries

 private:
  void FreeSmallMap();
  cZANDMAP& map_;
};

}  // namespace mapdoc
