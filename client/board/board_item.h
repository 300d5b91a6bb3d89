// An item of the board: an item of the map's list or one made during play (walkers, vehicles, mines, bombs,
// construction and effect animations). In the world's item list; ids 50000-59999 unless the maker gives one.
#pragma once

#include <cstdint>

#include "client/board/item_timing.h"
#include "client/world/character_events.h"
#include "engine/display/text_style.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace client {

class cBoardCharacter;

class cITEM final : public mapdoc::cListMember<cITEM> {
 public:
  // Kinds.
  static constexpr uint32_t kConstruction = 3;
  static constexpr uint32_t kWalker = 4;
  static constexpr uint32_t kTransfer = 5;
  static constexpr uint32_t kCarrier = 6;
  static constexpr uint32_t kPlaced = 7;
  static constexpr uint32_t kPlacedFacing = 8;
  static constexpr uint32_t kTimeBomb = 9;
  static constexpr uint32_t kDog = 13;
  static constexpr uint32_t kAmbulance = 80;
  static constexpr uint32_t kPoliceCar = 81;
  // Life: 0, 1, 2 active; 255 as the kinds and effects set it.
  static constexpr uint8_t kLifeIdle = 255;
  static constexpr uint32_t kWalkCells = 8;

  // Joins the world's item list; id 0 takes the next item id.
  cITEM(uint32_t cellIndex, int32_t x, int32_t y, uint32_t word, uint32_t kind, const char* name,
        uint32_t id);
  // Leaves its cell's item count when counted, removes its labels, frees its events, layers and pictures.
  ~cITEM();
  // Takes the record's fields. A map item has no picture until it is started.
  void Read(const mapdoc::cITEM& record);

  // Sets the kind, seat, argument and end time (server time on the local clock), places the item on cell
  // (x, y) and does the kind's set-up; restoring (a saved game) leaves the world's and the map's counts.
  // False, changing nothing, for a kind outside the table or a cell outside the map.
  bool Start(int32_t x, int32_t y, uint32_t kind, int32_t seat, uint32_t argument, uint32_t time,
             int restoring);
  // The kind's work of the frame.
  void Tick();
  void AnimateByTime();
  void CheckEffectPoint();
  void Finish();
  // Kinds 8, 9 and 13: true when the picture list has played to the end of its range; the item has then
  // ended (a dog has bitten first).
  bool CheckAnimationEnd();
  // A transfer takes its rider: the seat is carried to the target by the end time (the game clock).
  void StartTransfer(int32_t seat, uint32_t endTime);
  // A walker or dog made anew by a load, its start and end times, path and cells left restored: the walk
  // goes on at the pace it had, from the cells it had walked.
  void ResumeWalk();

  // Effect transitions: each shows an entry of the event animation bank. The disarm burst, the explosions
  // and the catch play once and end the item (a dog's catch with its bite).
  void ShowBurst(uint32_t endTime, int sound);
  void CatchPlayer(int32_t x, int32_t y, cBoardCharacter* player, uint32_t argument, int sound);
  void ShowDisarm(int sound);
  void AttachToPlayer(cBoardCharacter* player, uint32_t time, int sound, int restoring);
  // A dog takes the player along on its walk; at its end the bite sends him to the hospital cell (x, y)
  // until the server time given.
  void CarryToHospital(cBoardCharacter* player, int32_t x, int32_t y, int32_t stayEnd);
  // A dog bites (once) the player it carries: at the end of its walk, or when the server ends it first.
  void Bite();
  void Explode(int sound);
  void ExplodeOnCell(int sound);

  // Pending events: a free node or a new one at the tail (null when out of memory), its arguments in A and
  // B, its due time in E.
  sCharacterEvent* AddEvent(uint8_t kind, int32_t argument1, int32_t argument2, int32_t time);
  // Frees the node, moves it to the tail and advances the world's play step.
  void FinishEvent(sCharacterEvent* node);
  // Ended, or its removal is already on its own events.
  bool Ending() const;

  // The layer at the item's pixel position less the shake offset and the view origin.
  void PlaceLayer();

  // True once the item has ended; the board's item pass destroys it.
  bool Ended() const { return ended_; }

  uint32_t CellIndex;
  int32_t Facing = -1;  // 0 up-right, 1 down-right, 2 down-left, 3 up-left
  int32_t X;
  int32_t Y;
  int32_t PixelX;
  int32_t PixelY;
  uint32_t Kind;  // the record's picture base
  uint32_t Id;
  int32_t Seat = -1;
  uint32_t Argument = 0;
  uint32_t ArrivalTime = 0;
  uint32_t StartTime = 0;
  uint32_t EndTime = 0;
  int32_t SecondsLeft = 0;
  uint32_t Frame = 0;
  // Walking: the whole path in pixels, what is left of it, the start pixel of the current cell and the
  // cells left; a carrier keeps its target cell in the start pixel.
  int32_t PathX = 0;
  int32_t PathY = 0;
  int32_t RemainingX = 0;
  int32_t RemainingY = 0;
  int32_t StartPixelX = 0;
  int32_t StartPixelY = 0;
  int32_t CellsLeft = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  // A transfer's two cell labels: the first's id less 100000 (-1 none); the second took the next label id.
  int32_t FirstLabel = -1;
  uint32_t Word;
  uint32_t SwitchTime = 0;  // a carrier's
  // A dog's bitten player (-1 none), the hospital cell and the server time his stay ends.
  int32_t Bitten = -1;
  int32_t HospitalX = 0;
  int32_t HospitalY = 0;
  int32_t StayEnd = 0;
  uint8_t Phase = 0;  // a ride's or a carrier's phase
  uint8_t Life = 0;
  uint8_t EffectDone = 0;
  uint8_t Counted = 0;
  char Name[mapdoc::kNameBytes] = {};
  cEventList Events;
  engine::cLAYER* Layer = nullptr;
  engine::cLAYER* LabelLayer = nullptr;
  engine::sTextStyle LabelStyle{};
  mapdoc::cBankPicture Picture;

 private:
  // The seat's player, or null.
  cBoardCharacter* SeatPlayer() const;
  // Moves to cell (x, y) with its pixel position.
  void PlaceOnCell(int32_t x, int32_t y);
  // The picture list of a bank entry, on the main layer; the frame period when given.
  void ShowEntry(mapdoc::cObjectBank* bank, uint32_t entry, uint32_t framePeriod);
  void ShowEventEntry(uint32_t entry, int sound, int32_t soundEffect);
  // The event entry played once, holding its last frame; the item ends there.
  void PlayEffectOnce(uint32_t entry, int sound, int32_t soundEffect);
  bool ListAtEnd() const;
  bool DogPlayedThrough() const;
  // Ends the item (a dog bites first); always true.
  bool EndAfterAnimation();
  void OrderLast();
  void OrderBeside(engine::cLAYER* other, uint32_t above);
  // Joins (1) or leaves (-1) the cell's item count.
  void CountInCell(int join);
  void SetLabelStyle(int32_t seat);
  // A transfer's labels, both showing the first's number: one on its cell, one on the target cell.
  void MakeTransferLabels();
  void RemoveTransferLabels();

  void StartWalker(int restoring);
  void StartCarrier(int restoring);
  void StartRide(int restoring);
  void TakeWalkerPicture();
  void Walk();
  void Carry();
  void Ride();
  void FollowPlayer();

  uint32_t duration_ = 1;
  uint32_t walkedCells_ = 0;
  bool playsOnce_ = false;
  bool hasBitten_ = false;
  bool ended_ = false;
};

// The item with the id on the board, or null.
cITEM* FindItem(uint32_t id);

// The board's item pass: every item's due own events (21 and 22 remove the item they name, 100 the item
// itself; each advances the play step), then every item's frame, then the ended items destroyed.
void TickBoardItems();

// A board object order due now (21, 22 or 100) becomes an own event of its item at the same step: 21's value
// names the item in its high 16 bits and the item to remove in its low 16 bits, 22's and 100's the item (100
// not to an item already ending). False when there is no such item: the caller finishes the order.
bool HandToItem(const sCharacterEvent& order);

}  // namespace client
