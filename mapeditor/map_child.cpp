// The map window: making its map, the edit history and closing.
#include "mapeditor/map_child.h"

#include <QCloseEvent>

#include "mapdoc/map_document.h"
#include "mapdoc/small_map.h"
#include "mapeditor/editor_dialogs.h"
#include "mapeditor/editor_state.h"
#include "mapeditor/ui_texts.h"
#include "mapeditor/zq_main.h"

namespace mapeditor {
namespace {

// The small map a new window draws until the mini-map box sizes it.
constexpr uint32_t kSmallMapBox = 200;

}  // namespace

// listFlag carries loadFull only while the map is made or read, then is set to 1, so every later
// operation on the map sees the lists in use.
TMapChild* TMapChild::Create(TZqMain* frame, mapdoc::cTHEME* theme, const std::string& path,
                             uint32_t loadFull) {
  auto map = std::make_unique<mapdoc::cZANDMAP>();
  map->SetTheme(theme);
  map->listFlag = loadFull;
  if (path == "0") {
    if (!map->NewMap(gNewMapName.c_str(), gNewMapWidth, gNewMapHeight)) return nullptr;
    // The chosen ground: base gNewMapTerrain on every side.
    const uint32_t base = static_cast<uint32_t>(gNewMapTerrain) & 3;
    for (uint32_t& cell : map->mapData) cell = (cell & ~0xFFu) | mapdoc::sMapDataCell::PlainFace(base);
    map->ResolveCells();
  } else if (!map->Load(path.c_str())) {
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path)));
    return nullptr;
  }
  map->listFlag = 1;
  return new TMapChild(frame, std::move(map));
}

// The small map is first built at 200 by 200. The history's current step starts as a copy of the
// map's cells and symbols, so undoing as far as possible returns to the state the map had when
// made.
TMapChild::TMapChild(TZqMain* frame, std::unique_ptr<mapdoc::cZANDMAP> map)
    : frame_(frame), map_(std::move(map)) {
  setObjectName("MapChild");
  smallMap_ = std::make_unique<mapdoc::cSmallMap>(*map_);
  smallMap_->BuildSmallMap(kSmallMapBox, kSmallMapBox);
  ring_.history.current->mapData = map_->mapData;
  ring_.history.current->mapSym = map_->mapSym;
  Activate();
}

TMapChild::~TMapChild() {
  // The globals are cleared only while they still point at this window's map and history, so
  // another window that is current stays current.
  if (gCurrentMap == map_.get()) gCurrentMap = nullptr;
  if (gActiveUndo == &ring_.history) gActiveUndo = nullptr;
  // The small map is the map's view: it goes first.
  smallMap_.reset();
  map_.reset();
}

void TMapChild::Activate() {
  gCurrentMap = map_.get();
  gActiveUndo = &ring_.history;
}

void TMapChild::RecordStep() {
  ring_.Record(*map_, smallMap_->smallMapPage.get());
  frame_->UndoStateChanged();
}

int TMapChild::Undo() {
  const int undone = ring_.Undo(*map_, smallMap_->smallMapPage.get());
  if (undone) update();
  return undone;
}

int TMapChild::Redo() {
  const int redone = ring_.Redo(*map_, smallMap_->smallMapPage.get());
  if (redone) update();
  return redone;
}

void TMapChild::ClearHistory() {
  ring_.Clear();
  frame_->UndoStateChanged();
}

void TMapChild::closeEvent(QCloseEvent* event) {
  // Closing always clears the open flag and both current pointers before the frame is told; the
  // close is never refused.
  gMapOpen = 0;
  gCurrentMap = nullptr;
  gActiveUndo = nullptr;
  frame_->MapChildClosed(this);
  event->accept();
}

}  // namespace mapeditor
