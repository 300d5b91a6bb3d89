// The god actors on the board: their orders (appear, disappear, walk a cell, a number over them), the timed
// walk of a wandering god, and a held god walking along with its holder.
#include <algorithm>

#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_npc.h"
#include "client/board/board_view.h"
#include "client/board/floating_texts.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "mapdoc/map_cells.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

// The event kind of a one-cell walk order, the same value QueueKind77 appends.
constexpr uint8_t kWalk = 77;
// Values written to word 4 of the god's world row: on the board, or gone.
constexpr int32_t kOnBoard = -1;
constexpr int32_t kGone = 1;
constexpr int32_t kStepX = mapdoc::kCellStepX;
constexpr int32_t kStepY = mapdoc::kCellStepY;

// The world's god-table row for the actor's number, or null when the number is past the table.
localserver::sGodInfo* WorldGodRow(const cNPC& actor) {
  auto& table = gGameWorld->GodTable;
  return actor.Number < table.size() ? &table[actor.Number] : nullptr;
}

}  // namespace

// The walking picture list of the facing's low two bits, played forwards.
void cNPC::ShowWalking() {
  engine::cPICLINK* list = Walking[Facing & 3].List();
  if (list) list->SetPlayMode(engine::kLinkForwards);
  ShowOnLayer(list);
}

// follow below 0 stops the actor and hides its layer; 1 sets Moving and any other value clears it.
// The picture is redrawn only while the actor is shown and has a holder (Holder 0 or more).
void cNPC::Follow(int follow) {
  if (follow < 0) {
    Moving = 0;
    if (Layer) Layer->Show(false);
    return;
  }
  Moving = follow == 1 ? 1 : 0;
  if (!Shown || Holder < 0) return;
  ShowPicture(Moving);
  if (Layer) Layer->Show(true);
}

// Adds one to the NPC count in the cell's symbol word unless the count already fills the mask. It
// remembers the counted cell so LeaveCell takes the count off that same cell even after X and Y
// change.
void cNPC::EnterCell() {
  if (OnCell) return;
  cZANDMAP* map = gGameWorld->Map.get();
  uint32_t* word = map ? map->SymAt(X, Y) : nullptr;
  if (!word) return;
  if ((*word & mapdoc::sMapSymCell::kNpcMask) != mapdoc::sMapSymCell::kNpcMask)
    *word += mapdoc::sMapSymCell::kNpcUnit;
  OnCell = 1;
  CountedX = X;
  CountedY = Y;
}

// The count comes off the cell recorded on entry, not the current one, and only while the masked
// count is above zero.
void cNPC::LeaveCell() {
  if (!OnCell) return;
  OnCell = 0;
  cZANDMAP* map = gGameWorld->Map.get();
  uint32_t* word = map ? map->SymAt(CountedX, CountedY) : nullptr;
  if (word && (*word & mapdoc::sMapSymCell::kNpcMask)) *word -= mapdoc::sMapSymCell::kNpcUnit;
}

// One cell on in its facing; a step that would leave the map ends the walk where it is.
void cNPC::AdvanceWalk() {
  if (!WalkActive) return;
  const uint32_t now = gGameWorld->Now();
  int64_t coverX = TotalX;
  int64_t coverY = TotalY;
  // Before WalkEnd the distance due is the elapsed share of Total less what is already covered; at
  // or after WalkEnd the whole Total is due. Example: TotalX 40, duration 400, 100 elapsed,
  // CoveredX 0 gives coverX 10.
  if (static_cast<int32_t>(now - WalkEnd) < 0) {
    // A zero duration is treated as 1 so the division below never divides by zero.
    const uint32_t duration = WalkDuration ? WalkDuration : 1;
    const int64_t elapsed = static_cast<int32_t>(now - (WalkEnd - duration));
    coverX = int64_t{TotalX} * elapsed / duration - CoveredX;
    coverY = int64_t{TotalY} * elapsed / duration - CoveredY;
  }
  const cZANDMAP* map = gGameWorld->Map.get();
  // Each whole cell crossed moves the actor one cell in its facing and restarts the per-cell
  // counters from the new cell's picture place. The time left becomes the new duration.
  while (coverX >= ToBoundaryX && StepsLeft > 0) {
    coverX -= ToBoundaryX;
    coverY -= ToBoundaryY;
    --StepsLeft;
    TotalX -= kStepX;
    TotalY -= kStepY;
    const int32_t x = X + mapdoc::kDirectionDx[Facing & 3];
    const int32_t y = Y + mapdoc::kDirectionDy[Facing & 3];
    // A step off the map, or no map at all, ends the walk after this pass with the actor left on
    // its last cell.
    if (!map || !map->Grid.Contains(x, y)) StepsLeft = 0;
    if (map && map->Grid.Contains(x, y)) PlaceOnCell(x, y);
    PixelX = StartPixelX = mapdoc::CellPictureX(X);
    PixelY = StartPixelY = mapdoc::CellPictureY(Y);
    CoveredX = CoveredY = 0;
    ToBoundaryX = kStepX;
    ToBoundaryY = kStepY;
    const int32_t left = static_cast<int32_t>(WalkEnd - now);
    WalkDuration = left > 0 ? static_cast<uint32_t>(left) : 1u;
  }
  // At the walk's end the actor is counted on its cell again and shown standing.
  if (StepsLeft <= 0) {
    WalkActive = 0;
    StepsLeft = 0;
    EnterCell();
    ShowPicture(0);
    return;
  }
  // Partial progress is clamped to what remains before the cell boundary. Facings 0 and 1 add to X
  // and facings 1 and 2 add to Y; the others subtract.
  if (coverX > 0) {
    coverX = std::min<int64_t>(coverX, ToBoundaryX);
    coverY = std::min<int64_t>(std::max<int64_t>(coverY, 0), ToBoundaryY);
    ToBoundaryX -= static_cast<int32_t>(coverX);
    ToBoundaryY -= static_cast<int32_t>(coverY);
    CoveredX += static_cast<int32_t>(coverX);
    CoveredY += static_cast<int32_t>(coverY);
    const uint32_t d = Facing & 3;
    PixelX = StartPixelX + (d == 0 || d == 1 ? CoveredX : -CoveredX);
    PixelY = StartPixelY + (d == 1 || d == 2 ? CoveredY : -CoveredY);
  }
}

// Moves the end time to now, so AdvanceWalk covers the rest of the walk in one call.
void cNPC::CompleteWalk() {
  if (!WalkActive) return;
  WalkEnd = gGameWorld->Now();
  AdvanceWalk();
}

// Plays at most one event per call, and only the head event stamped with the world's current play
// step; it is then finished.
void cNPC::RunEvents() {
  cGameWorld& world = *gGameWorld;
  sCharacterEvent* head = Events.ActiveHead();
  if (!head || head->Step != world.PlayStep) return;
  PlayGodActorEvent(*this, *head);
  FinishEvent(head);
}

void PlayGodActorEvent(cNPC& actor, sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  localserver::sGodInfo* row = WorldGodRow(actor);
  switch (node.Kind) {
    case localserver::kOrderGodAppears:
      // Any walk in progress is finished, and the old cell's count is dropped. The god is then
      // shown unheld on the order's cell, counted there, and marked on the board in its row.
      actor.CompleteWalk();
      actor.LeaveCell();
      actor.Holder = -1;
      actor.Show(1, node.A, node.B, node.Other);
      actor.EnterCell();
      if (row) row->Word[4] = kOnBoard;
      break;
    case localserver::kOrderGodLeaves:
      actor.CompleteWalk();
      // Only a god with no holder takes its cell count off here.
      if (actor.Holder < 0) actor.LeaveCell();
      if (row) row->Word[4] = kGone;
      actor.Show(0, 0, 0, 0);
      break;
    case kWalk: {
      actor.CompleteWalk();
      const cZANDMAP* map = world.Map.get();
      const int32_t x = localserver::PositionWordX(node.D);
      const int32_t y = localserver::PositionWordY(node.D);
      // An order position outside the map, or no map, drops the order without moving the actor.
      if (!map || !map->Grid.Contains(x, y)) break;
      actor.LeaveCell();
      actor.Show(1, x, y, static_cast<uint32_t>(localserver::PositionWordDirection(node.D)));
      const uint32_t now = world.Now();
      actor.StepsLeft = 1;
      actor.WalkActive = 1;
      // The end time is the order's C in the world's local time. An end already past is set one
      // tick after now, so the walk still has a positive duration.
      actor.WalkEnd = world.LocalTime(node.C);
      const int32_t duration = static_cast<int32_t>(actor.WalkEnd - now);
      if (duration <= 0) actor.WalkEnd = now + 1;
      actor.WalkDuration = duration > 0 ? static_cast<uint32_t>(duration) : 1u;
      // The walk covers exactly one cell's step.
      actor.TotalX = kStepX;
      actor.TotalY = kStepY;
      actor.CoveredX = actor.CoveredY = 0;
      actor.ToBoundaryX = kStepX;
      actor.ToBoundaryY = kStepY;
      actor.StartPixelX = actor.PixelX;
      actor.StartPixelY = actor.PixelY;
      actor.ShowWalking();
      break;
    }
    case localserver::kOrderGodWalks:
      // A floating number of the order's D appears only when the god is shown and held by the
      // local seat.
      if (actor.Shown && actor.Holder >= 0 && actor.Holder == world.LocalSeat)
        cFloatingNumber::Make(node.D, static_cast<int32_t>(actor.Number), 1);
      break;
    default:
      break;
  }
}

}  // namespace client
