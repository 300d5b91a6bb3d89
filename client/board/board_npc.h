// An NPC of the board: a god, the treasure chest or another figure of the map's NPC list, with its pictures
// from the NPC bank. In the world's NPC list; ids 60000-69999. Hidden until an event shows it.
#pragma once

#include <array>
#include <cstdint>

#include "client/world/character_events.h"
#include "localserver/world/rule_tables.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace client {

class cBoardCharacter;

// The NPC bank entries of an NPC's pictures.
struct sNpcPictureEntries {
  uint32_t Record;               // picture base + facing
  std::array<uint32_t, 4> Walk;  // (picture base & ~3) + 50 to + 53, one per facing
  uint32_t Standing;             // picture base / 4 + 40
  uint32_t Held;                 // picture base / 4 + 90
};
sNpcPictureEntries NpcPictureEntries(uint32_t pictureBase, uint32_t facing);

class cNPC final : public mapdoc::cListMember<cNPC> {
 public:
  static constexpr int32_t kHiddenPixel = -200;
  static constexpr uint32_t kKeepFacing = 4;
  static constexpr uint32_t kWalkFramePeriod = 100;

  // Joins the world's NPC list with the next NPC id and takes its pictures; hidden, held by nobody.
  cNPC(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t pictureBase, const char* name);
  // Frees its event nodes and its layer.
  ~cNPC();
  // Takes the record's fields and the pictures of its picture base.
  void Read(const mapdoc::cNPC& record);

  // Takes the layer (owned): clipped to the screen, hidden; the god row of its number copied from the
  // world's god table.
  void SetLayer(engine::cLAYER* layer);
  // 1 shows it on cell (x, y), turned to the facing unless it is kKeepFacing, standing, held or walking
  // with its holder; 0 hides it, lets go of its holder and finishes its pending events up to the first
  // node of kind 15, 68 or a free one.
  void Show(int show, int32_t x, int32_t y, uint32_t facing);
  void SetFacing(uint32_t facing);
  // The picture of the current facing: walking with a moving holder, else held or standing.
  void ShowPicture(int moving);
  // Each frame: a held NPC stays at its holder's position, drawn in front of the holder's body (facings 0
  // and 3) or behind it (1 and 2), or behind the holder's follower item.
  void Tick();
  // A held god walks along with its holder (1), stands with it (0) or is hidden (-1).
  void Follow(int follow);

  // The god actor's own walk: the timed advance by the characters' interpolation, one cell per 80 pixels of
  // x, entering the cell at the end; a walk still running completed at once; the god unit of its cell.
  void AdvanceWalk();
  void CompleteWalk();
  void EnterCell();
  void LeaveCell();
  // The walking list of its facing, playing.
  void ShowWalking();
  // The head of its list when it is due: played (appear, disappear, walk, number) and finished.
  void RunEvents();
  // The layer at the pixel position less the shake offset and the view origin.
  void PlaceLayer();

  // Pending events, each in a free node or one appended, sequenced at the world's event stamp (which then
  // advances). Null when out of memory.
  sCharacterEvent* QueueEvent(uint8_t kind, int32_t argument1, int32_t argument2, int32_t argument3,
                              int8_t seat, int8_t otherSeat);
  sCharacterEvent* QueueMove(uint8_t op, int8_t seat, int32_t argument, int16_t shortArgument);
  sCharacterEvent* QueueSignal(int8_t seat, uint8_t kind);
  // A walk step: its two values in the node's third and fourth words.
  sCharacterEvent* QueueKind77(int32_t argument1, int32_t argument2, int8_t seat);
  // Frees the node and moves it to the tail; a sequenced node advances the play step.
  void FinishEvent(sCharacterEvent* node);

  uint32_t CellIndex;
  int32_t X;
  int32_t Y;
  int32_t PixelX = kHiddenPixel;
  int32_t PixelY = kHiddenPixel;
  uint32_t Id;
  uint32_t Number;  // picture base / 4
  uint32_t Facing = 0;
  localserver::sGodInfo GodRow{};
  int32_t Holder = -1;  // the seat it follows, -1 none
  uint32_t Shown = 0;
  uint32_t OnCell = 0;
  // The walk: steps left, its end and duration on the game clock, the pixels still to go, covered within
  // the cell and left to its boundary, and the pixel the cell's step started from.
  int32_t WalkActive = 0;
  int32_t StepsLeft = 0;
  uint32_t WalkEnd = 0;
  uint32_t WalkDuration = 1;
  int32_t TotalX = 0;
  int32_t TotalY = 0;
  int32_t CoveredX = 0;
  int32_t CoveredY = 0;
  int32_t ToBoundaryX = 0;
  int32_t ToBoundaryY = 0;
  int32_t StartPixelX = 0;
  int32_t StartPixelY = 0;
  // 1 while it walks along with a moving holder.
  int32_t Moving = 0;
  // The cell its god unit counts on while OnCell is 1.
  int32_t CountedX = 0;
  int32_t CountedY = 0;
  cEventList Events;
  engine::cLAYER* Layer = nullptr;
  uint32_t Word;
  uint32_t PictureBase;
  char Name[mapdoc::kNameBytes] = {};
  mapdoc::cBankPicture RecordPicture;
  std::array<mapdoc::cBankPicture, 4> Walking;
  mapdoc::cBankPicture Standing;
  mapdoc::cBankPicture HeldPicture;

 private:
  void TakePictures();
  cBoardCharacter* HolderPlayer() const;
  // Takes cell (x, y) and orders the layer against the lots around it.
  void PlaceOnCell(int32_t x, int32_t y);
  void ShowOnLayer(void* picture);
};

// The god actors' kinds of order: 15 appear, 68 disappear, 77 walk one cell, 114 a number over it.
void PlayGodActorEvent(cNPC& actor, sCharacterEvent& node);

}  // namespace client
