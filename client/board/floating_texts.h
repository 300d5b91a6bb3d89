// Short-lived texts over the board: a number that hangs over a character or a god actor and fades for 70
// frames, and a money change that rises (a gain) or sinks (a loss) over a character for 40 frames. Each is a
// text layer of the board task, in a list of its own, and is deleted by its tick.
#pragma once

#include <cstdint>
#include <string>

#include "mapdoc/object_list.h"

namespace engine {
class cLAYER;
}

namespace client {

class cFloatingNumber final : public mapdoc::cListMember<cFloatingNumber> {
 public:
  static constexpr int32_t kFrames = 70;
  static constexpr int32_t kFirstLevel = 252;
  static constexpr int32_t kLevelStep = 2;
  static constexpr int32_t kDx = 73;
  static constexpr int32_t kDy = -20;

  // A number over seat index's character (overGod 0) or over god actor index (overGod 1) when the board
  // task exists and the character, or the shown actor, does; else null and nothing is made.
  static cFloatingNumber* Make(int32_t value, int32_t index, int overGod);
  // Frees its layer and leaves the list.
  ~cFloatingNumber();

  // Its layer over the owner; false when the owner is gone.
  bool FollowOwner();

  int32_t OverGod;
  int32_t Index;
  int32_t Value;
  int32_t Frame = 0;
  engine::cLAYER* Layer = nullptr;

 private:
  cFloatingNumber(int32_t value, int32_t index, int overGod);
};

class cMoneyFloat final : public mapdoc::cListMember<cMoneyFloat> {
 public:
  static constexpr int32_t kTravel = 40;
  static constexpr int32_t kFirstLevel = 255;
  static constexpr int32_t kLevelStep = 3;

  // The amount (low and high words of a signed 64-bit value) over seat's character when the board task
  // and the character exist; else null and nothing is made.
  static cMoneyFloat* Make(uint32_t low, int32_t high, int32_t seat);
  ~cMoneyFloat();

  // The x offset of an amount over its character: by its magnitude, 10 less for a loss.
  static int32_t OffsetX(int64_t amount);
  // Its layer over the character; false when the character is gone.
  bool FollowOwner();

  int32_t Seat;
  int32_t Dx;
  int32_t Dy = 0;
  int64_t Amount;
  std::string Text;
  engine::cLAYER* Layer = nullptr;

 private:
  cMoneyFloat(int64_t amount, int32_t seat);
};

// The lists of the texts shown.
mapdoc::cObjectList<cFloatingNumber>& FloatingNumbers();
mapdoc::cObjectList<cMoneyFloat>& MoneyFloats();

// Each frame, after the characters' sprites: every number counts a frame, follows its owner and fades; one
// past 70 frames, or over a god actor nobody holds, is deleted.
void TickFloatingNumbers();
// Each frame: every money text moves one pixel (a loss down, a gain up), follows its character and fades;
// one at the end of its 40 pixels is deleted.
void TickMoneyFloats();
// Both lists emptied without touching the layers, which go with the board task.
void ForgetFloatingTexts();

}  // namespace client
