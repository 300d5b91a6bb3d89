// The information text under the pointer.
#include "client/info/board_info_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/info/info_texts.h"
#include "client/players/player.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

namespace {

constexpr uint32_t kFirstCharacterId = 30000, kLastCharacterId = 30017;
constexpr int32_t kBesideX = 20, kAboveY = 30;
// Half a glyph's width per byte: a centred name stands half its width to the left.
constexpr int32_t kHalfByteWidth = 13 / 4;
constexpr int32_t kScreenWidth = 640, kScreenHeight = 480, kFar = 1000000;

// Text style A of the board screen: 13 x 13, style code 38, white.
const engine::sTextStyle kStyleA{13, 13, 0, 0, 38, 0, 0, 0, 0, 0xFFFF, 0, 0, 0};

struct sInfoLayer {
  engine::cTASK* Task = nullptr;
  engine::cLAYER* Layer = nullptr;
};
sInfoLayer gInfo;

template <class T, class List>
const T* FindById(const List& list, uint32_t id) {
  for (const T* each = list.Head(); each; each = each->Next()) {
    if (each->Id == id) return each;
  }
  return nullptr;
}

std::string Format(const char* format, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

int32_t Priced(uint32_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value) * gGameWorld->PriceIndex));
}

// The shown tasks in front of the board, by their bounds on the screen.
struct sPanelBox {
  int32_t Left, Top, Right, Bottom;
};
template <class Visit>
void ForPanelsInFront(const engine::cTASK& board, Visit visit) {
  for (const engine::cTASK* task = board.TowardFront; task; task = task->TowardFront) {
    if (task->Flags & engine::kTaskHidden) continue;
    int32_t minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    task->LayerBounds(&minX, &minY, &maxX, &maxY);
    if (minX >= maxX || minY >= maxY) continue;
    const int32_t x = *task->XPointer, y = *task->YPointer;
    visit(sPanelBox{x + minX, y + minY, x + maxX, y + maxY});
  }
}

// The right edge (on the screen) that a text in the rows [top, bottom) right of the pointer may reach: the
// left edge of the first shown task in front of the board that it would run under, else the screen's.
int32_t RightLimit(const engine::cTASK& board, int32_t pointerX, int32_t top, int32_t bottom) {
  int32_t limit = board.TaskList && board.TaskList->Page ? board.TaskList->Page->Width : kScreenWidth;
  ForPanelsInFront(board, [&](const sPanelBox& panel) {
    if (panel.Left > pointerX && top < panel.Bottom && bottom > panel.Top)
      limit = std::min(limit, panel.Left);
  });
  return limit;
}

// The top (on the screen) of a text of the given columns and height: wanted, within the screen, moved above
// or below the shown panels in front of the board that it would stand under, whichever is nearer; where
// neither leaves it clear, within the screen where it was wanted.
int32_t ClearTop(const engine::cTASK& board, int32_t left, int32_t right, int32_t wanted, int32_t height) {
  const int32_t screen =
      board.TaskList && board.TaskList->Page ? board.TaskList->Page->Height : kScreenHeight;
  const auto within = [&](int32_t top) { return std::max(0, std::min(top, screen - height)); };
  // The panel that a text at top would stand under, if any.
  const auto under = [&](int32_t top, sPanelBox* found) {
    bool any = false;
    ForPanelsInFront(board, [&](const sPanelBox& panel) {
      if (any || left >= panel.Right || right <= panel.Left || top >= panel.Bottom ||
          top + height <= panel.Top)
        return;
      *found = panel;
      any = true;
    });
    return any;
  };
  const int32_t start = within(wanted);
  int32_t best = start, bestDistance = kFar;
  for (const int32_t step : {-1, 1}) {
    int32_t top = start;
    sPanelBox panel{};
    // Each move clears one more panel, so that the screen's height in moves ends it.
    for (int32_t moves = 0; moves <= screen && under(top, &panel); ++moves)
      top = step < 0 ? panel.Top - height : panel.Bottom;
    if (top < 0 || top + height > screen || under(top, &panel)) continue;
    if (std::abs(top - start) < bestDistance) best = top, bestDistance = std::abs(top - start);
  }
  return best;
}

}  // namespace

std::string BoardInfoTextOf(uint32_t id) {
  const cGameWorld* world = gGameWorld;
  if (!world) return {};
  if (id >= kFirstCharacterId && id <= kLastCharacterId) {
    const cPLAYER* p = PlayerAtSeat(static_cast<int32_t>(id - kFirstCharacterId));
    if (!p) return {};
    return Format(InfoText(eInfoText::kCharacterInfo), p->Name, p->Block.Team, p->Block.Level, p->Block.Cash,
                  p->Block.Deposit, p->LotsOwned);
  }
  if (id >= decltype(world->Lots)::kFirstId && id <= decltype(world->Lots)::kLastId) {
    const cBUILDIN* lot = FindById<cBUILDIN>(world->Lots.List, id);
    if (!lot) return {};
    const cPLAYER* owner = PlayerAtSeat(lot->Owner);
    const int32_t price = Priced(lot->LandPrice), fine = Priced(lot->FineBase), cost = Priced(lot->BuildCost);
    if (owner) {
      return Format(InfoText(eInfoText::kOwnedLotInfo), lot->Name, owner->Name, LotStateText(lot->Level),
                    price, fine, cost);
    }
    return Format(InfoText(eInfoText::kFreeLotInfo), lot->Name, LotStateText(lot->Level), price, fine, cost);
  }
  if (id >= decltype(world->Items)::kFirstId && id <= decltype(world->Items)::kLastId) {
    const cITEM* item = FindById<cITEM>(world->Items.List, id);
    return item ? item->Name : "";
  }
  if (id >= decltype(world->Npcs)::kFirstId && id <= decltype(world->Npcs)::kLastId) {
    const cNPC* npc = FindById<cNPC>(world->Npcs.List, id);
    return npc ? npc->Name : "";
  }
  return {};
}

engine::cLAYER* BoardInfoLayer() {
  return gInfo.Task == gBoardTask ? gInfo.Layer : nullptr;
}

void ShowBoardInfoText() {
  engine::cTASK* board = gBoardTask;
  if (!board) return;
  if (gInfo.Task != board) {
    gInfo = {board, board->NewLayer()};
    if (gInfo.Layer) gInfo.Layer->Show(false);
  }
  engine::cLAYER* layer = gInfo.Layer;
  if (!layer) return;
  const engine::cMOUSE* mouse = engine::gMouseObj;
  const uint32_t id = mouse ? mouse->idUnderPointer : 0;
  const std::string text = BoardInfoTextOf(id);
  if (text.empty()) {
    layer->Show(false);
    return;
  }
  const int32_t boardX = *board->XPointer, boardY = *board->YPointer;
  const int32_t px = mouse->x - boardX, py = mouse->y - boardY;
  const bool centred = id >= decltype(gGameWorld->Items)::kFirstId;
  int32_t x = centred ? px - static_cast<int32_t>(text.size()) * kHalfByteWidth : px + kBesideX;
  int32_t y = py - kAboveY;
  // A text that would run under a panel on its right (the command panel, the information windows) stands
  // left of the pointer instead, or against that panel, within the screen; one that would run off the
  // screen's foot or under a panel (the system menu, a lowered status bar) stands clear of them.
  if (const sTextSize size = MeasureText(text.c_str(), &kStyleA, layer->Font); size.Width > 0) {
    const int32_t top = mouse->y - kAboveY;
    const int32_t limit = RightLimit(*board, mouse->x, top, top + size.Height) - boardX;
    if (x + size.Width > limit)
      x = std::max(-boardX, std::min(centred ? x : px - kBesideX - size.Width, limit - size.Width));
    y = ClearTop(*board, boardX + x, boardX + x + size.Width, top, size.Height) - boardY;
  }
  const char* shown = static_cast<const char*>(layer->Content);
  if (!shown || text != shown) layer->SetText(x, y, text.c_str());
  layer->X = x;
  layer->Y = y;
  layer->NormalStyle = &kStyleA;
  if (layer != board->LastLayer) layer->PlaceBeside(board->LastLayer, 1);
  layer->Show(true);
}

void ResetBoardInfoText() {
  gInfo = {};
}

}  // namespace client
