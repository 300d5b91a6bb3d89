// NPCs of the board: pictures, layer, showing and following a holder.
#include "client/board/board_npc.h"

#include <cstring>

#include "client/board/board_character.h"
#include "client/board/board_item.h"
#include "client/board/board_map.h"
#include "client/board/board_view.h"
#include "client/core/startup_banks.h"
#include "client/world/game_world.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/protocol/board_order_codes.h"
#include "mapdoc/map_grid.h"
#include "mapdoc/object_drawing.h"

namespace client {

namespace {

// A holder's motion flag of walking backwards.
constexpr uint8_t kTurnedPose = 0x04;

// The frame of a facing of a list, or the picture itself.
void* FacingPicture(const mapdoc::cBankPicture& picture, uint32_t facing) {
  // ListFrame gives null when there is no list or no frame for this facing; Picture() may be null
  // too, and ShowOnLayer then leaves the layer's picture as it was.
  if (engine::cPICDATA* frame = picture.ListFrame(facing)) return frame;
  return picture.Picture();
}

}  // namespace

sNpcPictureEntries NpcPictureEntries(uint32_t pictureBase, uint32_t facing) {
  // Example: base 13 and facing 2 give record 15, walk lists 62 to 65 (13 & ~3 is 12), standing 43
  // and held 93, since 13 / 4 is 3. The facing is added as passed, without masking.
  const uint32_t walk = (pictureBase & ~3u) + 50;
  return {
      pictureBase + facing, {walk, walk + 1, walk + 2, walk + 3}, pictureBase / 4 + 40, pictureBase / 4 + 90};
}

// Facing keeps its default 0 here, so TakePictures takes the record picture at the base itself.
cNPC::cNPC(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureBase, const char* name)
    : mapdoc::cListMember<cNPC>(gGameWorld->Npcs.List),
      CellIndex(cellIndex),
      X(x),
      Y(y),
      Id(gGameWorld->Npcs.TakeId()),
      Number(pictureBase / 4),
      Word(word),
      PictureBase(pictureBase) {
  mapdoc::CopyName(Name, sizeof Name, name);
  TakePictures();
}

cNPC::~cNPC() {
  if (Layer) Layer->Task->DeleteLayer(Layer);
}

// Every picture follows the picture base read, so that a map's NPC walks and stands as itself (the reading
// path constructs with base 0).
void cNPC::Read(const mapdoc::cNPC& record) {
  CellIndex = record.cellIndex;
  std::memcpy(Name, record.name, sizeof Name);
  X = record.x;
  Y = record.y;
  Word = record.reserved;
  Facing = record.facing;
  PictureBase = record.pictureBase;
  // Number is derived again before TakePictures. GodRow is looked up from Number only in SetLayer,
  // so a Read after SetLayer keeps the row of the earlier number.
  Number = PictureBase / 4;
  TakePictures();
}

void cNPC::TakePictures() {
  mapdoc::cDisplayObjectBank bank(gNpcAnimBank);
  const sNpcPictureEntries entries = NpcPictureEntries(PictureBase, Facing);
  RecordPicture.Take(&bank, entries.Record);
  for (size_t d = 0; d < Walking.size(); ++d) Walking[d].Take(&bank, entries.Walk[d]);
  Standing.Take(&bank, entries.Standing);
  HeldPicture.Take(&bank, entries.Held);
  // The walk lists' frame period is set after all pictures are taken, so every call sets it to
  // kWalkFramePeriod again.
  for (mapdoc::cBankPicture& walk : Walking) {
    if (engine::cPICLINK* list = walk.List()) list->FrameTime = kWalkFramePeriod;
  }
}

cBoardCharacter* cNPC::HolderPlayer() const {
  return CharacterAtSeat(Holder);
}

void cNPC::SetLayer(engine::cLAYER* layer) {
  // The old layer is deleted only when a different one comes in. Passing the current layer again
  // keeps it, and passing null deletes it and leaves none.
  if (Layer && Layer != layer) Layer->Task->DeleteLayer(Layer);
  Layer = layer;
  // A number outside the god table leaves GodRow as it was, zeroed by default.
  if (Number < gGameWorld->GodTable.size()) GodRow = gGameWorld->GodTable[Number];
  if (!Layer) return;
  ClipToBoardView(Layer);
  Layer->Show(false);
  Layer->ControlId = Id;
}

void cNPC::ShowOnLayer(void* picture) {
  if (Layer && picture) Layer->SetPicture(picture);
}

void cNPC::ShowPicture(int moving) {
  const cBoardCharacter* holder = HolderPlayer();
  if (holder && moving) {
    // Facing & 3 keeps the index inside the four lists. The holder's backwards-walking flag plays
    // the list in reverse.
    engine::cPICLINK* list = Walking[Facing & 3].List();
    if (list)
      list->SetPlayMode((holder->MotionFlags & kTurnedPose) ? engine::kLinkBackwards : engine::kLinkForwards);
    // The list itself becomes the layer's picture, not one of its frames; ShowOnLayer ignores a
    // missing list.
    ShowOnLayer(list);
    return;
  }
  ShowOnLayer(FacingPicture(holder ? HeldPicture : Standing, Facing & 3));
}

void cNPC::SetFacing(uint32_t facing) {
  facing &= 3;
  // Tick calls this each frame, so the picture changes only on a turn.
  if (facing == Facing) return;
  Facing = facing;
  const cBoardCharacter* holder = HolderPlayer();
  ShowPicture(holder && holder->WalkCounter > 0);
}

void cNPC::Show(int show, int32_t x, int32_t y, uint32_t facing) {
  // Any show other than 0 or 1 does nothing. Example: facing 6 turns it to 2, kKeepFacing keeps
  // the old facing, and a holder's facing overrides both.
  if (show == 1) {
    PlaceOnCell(x, y);
    PixelX = mapdoc::CellPictureX(x);
    PixelY = mapdoc::CellPictureY(y);
    if (facing != kKeepFacing) Facing = facing & 3;
    Shown = 1;
    const cBoardCharacter* holder = HolderPlayer();
    if (holder) Facing = static_cast<uint32_t>(holder->Facing) & 3;
    ShowPicture(holder && holder->WalkCounter > 0);
    if (Layer) Layer->Show(true);
    PlaceLayer();
    return;
  }
  if (show != 0) return;
  Holder = -1;
  PixelX = PixelY = kHiddenPixel;
  Shown = 0;
  if (Layer) Layer->Show(false);
  PlaceLayer();
  // Next is saved before FinishEvent, which moves the node to the tail. Freed nodes land behind
  // the rest, so the free-node test stops the walk instead of reaching them again.
  for (sCharacterEvent* node = Events.Head(); node;) {
    if (node->Kind == localserver::kOrderGodAppears || node->Kind == localserver::kOrderGodLeaves ||
        node->IsFree())
      break;
    sCharacterEvent* next = node->Next;
    FinishEvent(node);
    node = next;
  }
}

void cNPC::Tick() {
  const cBoardCharacter* holder = HolderPlayer();
  if (!Shown || !holder) return;
  // A held NPC walks with its holder and keeps the drawing order of the holder's cell.
  if (holder->CellX != X || holder->CellY != Y) PlaceOnCell(holder->CellX, holder->CellY);
  // Pixels are copied every frame, while the cell and its ordering against the lots change only
  // when the holder enters another cell.
  PixelX = holder->PixelX;
  PixelY = holder->PixelY;
  SetFacing(static_cast<uint32_t>(holder->Facing));
  PlaceLayer();
  if (!Layer) return;
  const cITEM* follower =
      holder->Block.Follower >= 0 ? FindItem(static_cast<uint32_t>(holder->Block.Follower)) : nullptr;
  // A follower item comes first, with flag 0 beside its layer. Otherwise the NPC goes beside the
  // body with flag 1 for facings 0 and 3, and flag 0 for facings 1 and 2.
  if (follower && follower->Layer) {
    Layer->PlaceBeside(follower->Layer, 0);
  } else if (holder->Body) {
    const int32_t facing = holder->Facing & 3;
    Layer->PlaceBeside(holder->Body, facing == 0 || facing == 3 ? 1 : 0);
  }
}

void cNPC::PlaceOnCell(int32_t x, int32_t y) {
  X = x;
  Y = y;
  const cZANDMAP* map = gGameWorld->Map.get();
  // Off the grid, X and Y still take the new cell, but CellIndex keeps its previous value.
  if (map && map->Grid.Contains(x, y)) CellIndex = map->Grid.CellIndex(x, y);
  OrderAgainstLots(Layer, X, Y);
}

void cNPC::PlaceLayer() {
  if (!Layer) return;
  // Example: PixelX 400, ShakeX 3 and ViewLeft 160 put the layer at x 237.
  Layer->X = PixelX - gGameWorld->ShakeX - gGameWorld->ViewLeft();
  Layer->Y = PixelY - gGameWorld->ShakeY - gGameWorld->ViewTop();
}

}  // namespace client
