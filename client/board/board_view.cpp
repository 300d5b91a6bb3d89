// The placing of board layers.
#include "client/board/board_view.h"

#include <array>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/placed_objects.h"

namespace client {

namespace {

struct sAround {
  int32_t Dx;
  int32_t Dy;
};
// The first four lie behind the cell, the last four in front of it.
constexpr std::array<sAround, 8> kAround = {
    {{0, -2}, {-1, -1}, {1, -1}, {-2, 0}, {2, 0}, {-1, 1}, {1, 1}, {0, 2}}};
constexpr size_t kBehind = 4;
constexpr size_t kBesideRight = 4;  // (x+2, y)

}  // namespace

void ClipToBoardView(engine::cLAYER* layer) {
  if (!layer) return;
  layer->State |= engine::kLayerClipped;
  layer->ClipX = 0;
  layer->ClipY = 0;
  layer->ClipWidth = kBoardViewWidth;
  layer->ClipHeight = kBoardViewHeight;
}

void OrderAgainstLots(engine::cLAYER* layer, int32_t x, int32_t y, bool walking) {
  const cZANDMAP* map = gGameWorld ? gGameWorld->Map.get() : nullptr;
  if (!layer || !layer->Task || !map) return;
  for (size_t i = 0; i < kAround.size(); ++i) {
    // ObjectAt refuses cells off the grid: a cell past the last column is not the next row's first.
    const cMapObject* object = map->ObjectAt(x + kAround[i].Dx, y + kAround[i].Dy);
    if (!object || object->Kind() != mapdoc::kKindBuildin) continue;
    const bool behind = i < kBehind || (walking && i == kBesideRight);
    engine::cLAYER* anchor = static_cast<const cBUILDIN*>(object)->BuildingLayer;
    if (!anchor) anchor = behind ? layer->Task->LastLayer : layer->Task->FirstLayer;
    layer->PlaceBeside(anchor, behind ? 1 : 0);
  }
}

}  // namespace client
