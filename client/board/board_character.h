// The part of a seat's character that the board's objects act on: its cell and pixel position, facing, body
// state and walk, its sprites, its player block and lot counts, and its pose, facing and place in the view.
#pragma once

#include <cstdint>

#include "client/board/character_walk.h"
#include "localserver/player/player_block.h"

namespace engine {
class cLAYER;
}

namespace client {

class cBoardCharacter {
 public:
  static constexpr char kWalkingPose = 'd';
  static constexpr char kStandingPose = 'e';
  // The body state of a character at rest on its cell.
  static constexpr char kAtRest = 'v';

  virtual ~cBoardCharacter() = default;
  cBoardCharacter(const cBoardCharacter&) = delete;
  cBoardCharacter& operator=(const cBoardCharacter&) = delete;

  virtual void SetFacing(int32_t facing) = 0;
  // kWalkingPose, kStandingPose, 'f' the second standing look, 'z' to '}' the acts; other letters nothing.
  virtual void SetPose(char letter) = 0;
  // The occupancy count of the character's cell.
  virtual void LeaveCell() = 0;
  // The camera follows the local player; another player's sprites follow the view.
  virtual void PlaceView() = 0;

  uint8_t MotionFlags = 0;
  char BodyState = kAtRest;

  int32_t CellX = 0;
  int32_t CellY = 0;
  int32_t PixelX = 0;
  int32_t PixelY = 0;
  int32_t Facing = 0;
  int32_t Seat = 0;

  int32_t LotsOwned = 0;
  int32_t HouseFloors = 0;
  int32_t Level9Count = 0;
  int32_t Level10Count = 0;
  int32_t WalkCounter = 0;
  int32_t Lifted = 0;
  int32_t Landing = 0;

  sCharacterWalk Walk;
  localserver::sPlayerBlock Block{};
  char Name[16] = {};

  // Sprites: body, name tag, the label (a time left or a short text beside the body), the mark of the hit
  // text and the state mark (hit star, stars and condition marks).
  engine::cLAYER* Body = nullptr;
  engine::cLAYER* NameTag = nullptr;
  engine::cLAYER* Label = nullptr;
  engine::cLAYER* SecondMark = nullptr;
  engine::cLAYER* StateMark = nullptr;

 protected:
  // On cell (x, y), at the cell's picture position.
  cBoardCharacter(int32_t x, int32_t y);
};

// The character of seat 0-11, or null.
cBoardCharacter* CharacterAtSeat(int32_t seat);

}  // namespace client
