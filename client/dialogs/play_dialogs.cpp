// The play dialogs' shared bookkeeping.
#include "client/dialogs/play_dialogs.h"

#include <vector>

#include "client/core/shell_state.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/dialog_counts.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// These card kinds are never drawn for the shop. Kinds 19 and 20 are left out only when the stock
// market is off.
constexpr int32_t kShopOnlyCards[] = {17, 18};
constexpr int32_t kStockCards[] = {19, 20};

template <class Table, class Skip>
int32_t PickRandomKind(const Table& table, Skip skip) {
  // Every enabled kind with stock, not skipped, is collected and one is picked uniformly. If kinds
  // 3, 7 and 9 qualify, RandomBelow(3) picks among them.
  std::vector<int32_t> kinds;
  for (size_t kind = 0; kind < table.size(); ++kind) {
    const auto& row = table[kind];
    if (row.ShopStock > 0 && row.Enabled && !skip(static_cast<int32_t>(kind)))
      kinds.push_back(static_cast<int32_t>(kind));
  }
  if (kinds.empty()) return -1;
  return kinds[engine::RandomBelow(static_cast<uint32_t>(kinds.size()))];
}

bool Among(const int32_t (&kinds)[2], int32_t kind) {
  return kind == kinds[0] || kind == kinds[1];
}

}  // namespace

std::array<engine::cTASK*, kPlayDialogSlots> gPlayDialogTasks{};

void CloseAllPlayDialogs() {
  for (engine::cTASK* task : gPlayDialogTasks) {
    if (!task) continue;
    // Clearing the run callback stops the dialog's frames. Deletion is left to the task list
    // through the flag. The slots themselves keep their pointers.
    task->Run = nullptr;
    task->Flags |= engine::kTaskDeleteWhenDone;
  }
}

void UnhidePlayDialogs() {
  for (engine::cTASK* task : gPlayDialogTasks) {
    if (task) task->Flags &= ~engine::kTaskHidden;
  }
}

void PlaceDialogTask(int32_t x, int32_t y, engine::cTASK* task) {
  // The count rises even for a null task. Each dialog's close callback lowers it again.
  ++gOpenDialogCount;
  if (!task) return;
  // Without a board task the offset is taken from (0, 0).
  const int32_t originX = gBoardTask ? *gBoardTask->XPointer : 0;
  const int32_t originY = gBoardTask ? *gBoardTask->YPointer : 0;
  *task->XPointer = originX + x;
  *task->YPointer = originY + y;
}

void MoveControlTo(engine::cLAYER* layer, int32_t x, int32_t y) {
  if (!layer) return;
  layer->X = x;
  layer->Y = y;
}

int32_t PickRandomShopCard() {
  // gGameWorld is dereferenced without a check, so it must exist.
  const bool market = gGameWorld->Scenario.StockMarketEnabled != 0;
  return PickRandomKind(gGameWorld->Cards, [market](int32_t kind) {
    return Among(kShopOnlyCards, kind) || (!market && Among(kStockCards, kind));
  });
}

int32_t PickRandomShopTool() {
  // Tools have no exclusions beyond stock and being enabled.
  return PickRandomKind(gGameWorld->Tools, [](int32_t) { return false; });
}

}  // namespace client
