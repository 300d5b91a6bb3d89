// The small map: cell spans, cell groups drawn on a scratch page and averaged into pixels.
#include "mapdoc/small_map.h"

#include <algorithm>
#include <cstring>

#include "engine/display/page.h"
#include "engine/image_files/image_bytes.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/pixels/row_convert.h"

namespace mapdoc {

namespace {

// The scratch page holds one cell group: the centre cell drawn at (0, 0) and its four diagonal
// neighbours 80 columns and 41 rows away from it. DrawCell samples at most 160 x 81 of its 160 x
// 82 pixels.
constexpr int32_t kScratchWidth = 160;
constexpr int32_t kScratchHeight = 82;

// Spreads pixels over cells 1 to cells - 1 with an error accumulator; entry 0 and the last two stay empty.
std::vector<sSmallMapSpan> Spans(uint32_t cells, uint32_t pixels) {
  // Example: 24 cells over 120 pixels adds 23 per pixel. The sixth pixel takes the accumulator to
  // 138, which closes span 1 as {0, 6} and leaves 18. Five pixels later span 2 closes as {6, 5}.
  // After all 120 pixels exactly 23 spans, entries 1 to 23, are closed and nothing is left over.
  std::vector<sSmallMapSpan> spans(cells + 2, sSmallMapSpan{0, 0});
  uint32_t accumulator = 0, start = 0, counted = 0;
  size_t i = 1;
  for (uint32_t p = 0; p < pixels; ++p) {
    accumulator += cells - 1;
    ++counted;
    if (accumulator >= pixels && i < spans.size()) {
      spans[i++] = {static_cast<uint16_t>(start), static_cast<uint16_t>(counted)};
      start += counted;
      counted = 0;
      accumulator -= pixels;
    }
  }
  // When pixels is at least cells, as Build ensures, the last pixel closes the last span and
  // counted is zero here. The check only takes a remainder in other cases, and it never writes
  // past entry cells - 1.
  if (counted && i < cells) spans[i] = {static_cast<uint16_t>(start), static_cast<uint16_t>(counted)};
  return spans;
}

}  // namespace

cSmallMapPages::cSmallMapPages() = default;
cSmallMapPages::~cSmallMapPages() = default;

// Drops the small-map pages and spans but keeps the scratch page, which Build reuses.
void cSmallMapPages::Free() {
  smallMapPage.reset();
  smallMapShowPage.reset();
  columnSpans.clear();
  rowSpans.clear();
}

bool cSmallMapPages::Build(const sSmallMapSource& source, uint32_t* width, uint32_t* height) {
  Free();
  const auto cellsWide = static_cast<uint32_t>(source.grid.width),
             cellsHigh = static_cast<uint32_t>(source.grid.height);
  // Each side is raised to at least one pixel per cell. It is capped at kSmallMapMaxSide unless
  // the map has more cells than that.
  uint32_t w = std::clamp(*width, cellsWide, std::max(cellsWide, kSmallMapMaxSide));
  uint32_t h = std::clamp(*height, cellsHigh, std::max(cellsHigh, kSmallMapMaxSide));
  // The side with the larger pixels-per-cell ratio is cut down to the other side's ratio. For 48 x
  // 24 cells at 120 x 120, with kSmallMapMaxSide leaving 120 as it is, e = 2.5 and f = 5, so h
  // becomes 60 and the small map is 120 x 60.
  const double e = static_cast<double>(w) / cellsWide, f = static_cast<double>(h) / cellsHigh;
  if (e > f) {
    w = static_cast<uint32_t>(cellsWide * f);
  } else if (e < f) {
    h = static_cast<uint32_t>(e * cellsHigh);
  }
  *width = w;
  *height = h;
  smallMapPage.reset(engine::cPAGE::CreateOffscreen(w, h, 0, nullptr));
  smallMapShowPage.reset(engine::cPAGE::CreateOffscreen(w, h, 0, nullptr));
  // The scratch page outlives Free and later builds; it is made only when it is missing.
  if (!scratchPage)
    scratchPage.reset(engine::cPAGE::CreateOffscreen(kScratchWidth, kScratchHeight, 0, nullptr));
  // After a failed page nothing half-built is kept, but *width and *height already hold the
  // computed size.
  if (!smallMapPage || !smallMapShowPage || !scratchPage) {
    Free();
    return false;
  }
  columnSpans = Spans(cellsWide, w);
  rowSpans = Spans(cellsHigh, h);
  // Only odd cells are visited. Each DrawCell also draws its diagonal neighbours and fills the
  // pixels of its own column and row together with those of x + 1 and y + 1.
  for (int32_t y = 1; y < source.grid.height; y += 2) {
    for (int32_t x = 1; x < source.grid.width; x += 2) DrawCell(source, x, y);
  }
  return true;
}

void cSmallMapPages::DrawCell(const sSmallMapSource& source, int32_t x, int32_t y) {
  const sMapGrid& grid = source.grid;
  // Nothing happens before Build has made the pages, without a theme, or for a cell outside the
  // grid.
  if (!smallMapPage || !scratchPage || !source.theme || !grid.Contains(x, y)) return;
  engine::cPAGE& scratch = *scratchPage;
  // Clearing to 0 makes every unpainted scratch pixel count as black in the averages below.
  scratch.FillSurface(0, 0, 0, kScratchWidth, kScratchHeight, 0);
  // Ground, road and special spot of a cell, keyed on pixel value 0.
  auto drawCell = [&](int32_t cx, int32_t cy, int32_t px, int32_t py) {
    if (!grid.Contains(cx, cy)) return;
    const uint32_t cell = source.mapData[grid.CellIndex(cx, cy)];
    for (const void* picture : {source.theme->GetFacePicture(cell), source.theme->GetWayPicture(cell)}) {
      if (picture) {
        scratch.PutPicture(const_cast<engine::cPICDATA*>(static_cast<const engine::cPICDATA*>(picture)), px,
                           py, engine::kRowTransparent);
      }
    }
    engine::cPICDATA* spot = source.spotPicture ? source.spotPicture(cx, cy) : nullptr;
    if (spot) scratch.PutPicture(spot, px, py, engine::kRowTransparent);
  };
  // The centre goes first, then the four diagonals; each later picture paints over the earlier
  // ones wherever its pixels are not transparent.
  drawCell(x, y, 0, 0);
  drawCell(x - 1, y - 1, -80, -41);
  drawCell(x + 1, y + 1, 80, 41);
  drawCell(x - 1, y + 1, -80, 41);
  drawCell(x + 1, y - 1, 80, -41);

  // A group covers cell x's pixels and those of x + 1. At the last column or row there is no x +
  // 1, so only the first 80 columns or 40 rows of the scratch page are sampled.
  const bool lastColumn = x >= grid.width - 1, lastRow = y >= grid.height - 1;
  const sSmallMapSpan& column = columnSpans[static_cast<size_t>(x)];
  const sSmallMapSpan& row = rowSpans[static_cast<size_t>(y)];
  const uint32_t columns = column.count + (lastColumn ? 0 : columnSpans[static_cast<size_t>(x) + 1].count);
  const uint32_t rows = row.count + (lastRow ? 0 : rowSpans[static_cast<size_t>(y) + 1].count);
  if (columns == 0 || rows == 0) return;
  // Each small-map pixel averages a blockWidth x blockHeight box. With spans of 6 and 5 pixels,
  // columns = 11 and blockWidth = 160 / 11 = 14, so the rightmost 6 scratch columns go unsampled.
  const uint32_t blockWidth = (lastColumn ? 80 : 160) / columns, blockHeight = (lastRow ? 40 : 81) / rows;
  if (blockWidth == 0 || blockHeight == 0) return;
  engine::cPICDATA* captured = scratch.CaptureSurface(0, 0, kScratchWidth, kScratchHeight, 0, nullptr);
  // The conversion gives 4 bytes per pixel, so the loops below step by 4, sum channels 0 to 2 and
  // skip the fourth byte.
  engine::cPICDATA* wide = captured ? engine::PlainPictureOf(captured, engine::PT_XBGR_8888) : nullptr;
  if (wide) {
    const uint8_t* pixels = wide->GetPixels();
    for (uint32_t j = 0; j < rows; ++j) {
      for (uint32_t i = 0; i < columns; ++i) {
        uint32_t sum[3] = {};
        for (uint32_t by = 0; by < blockHeight; ++by) {
          const uint8_t* at = pixels + (size_t{j * blockHeight + by} * kScratchWidth + i * blockWidth) * 4;
          for (uint32_t bx = 0; bx < blockWidth; ++bx, at += 4) {
            for (uint32_t c = 0; c < 3; ++c) sum[c] += at[c];
          }
        }
        const uint32_t n = blockWidth * blockHeight;
        // The three channel averages are packed back in the same byte order, with channel 0 in the
        // lowest byte.
        smallMapPage->PutPixel(sum[0] / n | (sum[1] / n) << 8 | (sum[2] / n) << 16,
                               static_cast<int32_t>(column.first + i), static_cast<int32_t>(row.first + j));
      }
    }
  }
  // The conversion may hand back the captured picture itself, and then that picture is freed only
  // once.
  if (wide != captured) engine::FreePicData(wide);
  engine::FreePicData(captured);
}

cSmallMap::cSmallMap(cZANDMAP& map) : map_(map) {
  map_.smallMapView = this;
}

cSmallMap::~cSmallMap() {
  // Clears the map's pointer only if no other view has taken it over since.
  if (map_.smallMapView == this) map_.smallMapView = nullptr;
}

sSmallMapSource cSmallMap::Source() const {
  // The spot callback reads the map's objects at draw time and yields a picture only for objects
  // of the special kind.
  return {map_.grid, map_.mapData.data(), map_.theme, [this](int32_t x, int32_t y) -> engine::cPICDATA* {
            const cPlacedObject* object = map_.ObjectAt(x, y);
            return object && object->Kind() == kKindSpecial ? object->picture.Picture() : nullptr;
          }};
}

void cSmallMap::Redraw() {
  // Rebuilds only while a page exists, that is while a small map is shown, at the size the map
  // keeps.
  if (smallMapPage) BuildSmallMap(map_.smallMapWidth, map_.smallMapHeight);
}

void cSmallMap::BuildSmallMap(uint32_t width, uint32_t height) {
  if (!(map_.flags & cZANDMAP::kFlagLoaded)) return;
  // On failure the map keeps its previous size; on success it takes the size Build settled on.
  if (!Build(Source(), &width, &height)) return;
  map_.smallMapWidth = width;
  map_.smallMapHeight = height;
}

void cSmallMap::DrawSmallMapCell(int32_t x, int32_t y) {
  DrawCell(Source(), x, y);
}

void cSmallMap::StorePicture() {
  if (!map_.theme) return;
  // Whether a small map was shown decides below how the shown size is brought back.
  const bool shown = smallMapPage != nullptr;
  const uint32_t width = map_.smallMapWidth, height = map_.smallMapHeight;
  // Drawing at kSmallMapSide replaces the shown pages and the map's stored size, which were saved
  // in width and height above.
  BuildSmallMap(kSmallMapSide, kSmallMapSide);
  engine::cPICDATA* drawn =
      smallMapPage ? smallMapPage->CaptureSurface(0, 0, kSmallMapSide, kSmallMapSide, 0, nullptr) : nullptr;
  // The file holds 120 x 120 pixels; a map that is not square leaves black below or beside its small map.
  engine::cPICDATA* picture =
      drawn ? engine::NewImagePicture(kSmallMapSide, kSmallMapSide, drawn->PixelType) : nullptr;
  if (picture) {
    const size_t pixelBytes = engine::PixelBytes(drawn->PixelType);
    // After the aspect is kept, the drawn page can be smaller than the file picture on one side.
    // Each row copies only the pixels that exist, and the rest stays as NewImagePicture left it.
    const uint32_t columns = std::min(drawn->Width, kSmallMapSide),
                   rows = std::min(drawn->Height, kSmallMapSide);
    for (uint32_t y = 0; y < rows; ++y) {
      std::memcpy(picture->GetPixels() + y * kSmallMapSide * pixelBytes,
                  drawn->GetPixels() + y * drawn->Width * pixelBytes, columns * pixelBytes);
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(picture);
    // The whole picture, header and pixels, is kept as Size bytes read from the start of the
    // picture object.
    map_.smallMapPicture.assign(bytes, bytes + picture->Size);
    engine::FreePicData(picture);
  }
  engine::FreePicData(drawn);
  // A shown map is rebuilt at its old size. Otherwise the pages made for the file are dropped
  // again and the old size is written back, since BuildSmallMap overwrote it.
  if (shown) {
    BuildSmallMap(width, height);
  } else {
    Free();
    map_.smallMapWidth = width;
    map_.smallMapHeight = height;
  }
}

}  // namespace mapdoc
