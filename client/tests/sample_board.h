// A board world for the replay and board-frame benchmarks and the fuzz target: the sample data set copied
// into a scratch folder and worked in, the larger sample map loaded into a world of its own and set up with
// characters on its start flags.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "client/tests/world_swap_fixture.h"
#include "client/world/game_world.h"

namespace client::test {

// The sample theme, character banks, maps and backdrops in a scratch folder, the working folder for the
// copy's life.
class cSampleDataCopy {
 public:
  explicit cSampleDataCopy(const char* name);
  ~cSampleDataCopy();
  cSampleDataCopy(const cSampleDataCopy&) = delete;
  cSampleDataCopy& operator=(const cSampleDataCopy&) = delete;

 private:
  std::filesystem::path folder_, previous_;
};

class cSampleBoard {
 public:
  // The world is gGameWorld while the board lives, with the hooks installed as the program installs them;
  // seat 0 is the local character. With onBoardTask the board is made as a game makes it, by the board task
  // of the current task list (RegisterBoardTask): the static board drawn and the view scrolled onto the local
  // character; the board task closes with the board.
  cSampleBoard(const char* name, int characters, bool onBoardTask = false);
  ~cSampleBoard();
  cSampleBoard(const cSampleBoard&) = delete;
  cSampleBoard& operator=(const cSampleBoard&) = delete;

  bool Loaded() const { return world_.Map != nullptr; }
  cGameWorld& world() { return world_; }
  // The next walk of each seated character standing with no event running: 9 to 27 steps of 500 ms, each
  // with its own seed from *walks, which counts them; a walk a spot stopped goes on, as the server has it.
  void OrderNextWalks(uint32_t* walks);

 private:
  // The server's walk command for the seat: number cards of `steps` (1-27) in all, the walk ending `ms`
  // after now, through the world's receiver.
  void OrderWalk(int seat, int steps, uint32_t seed, int32_t ms);
  // The server's answer to a walk stopped on the way: the rest of its steps, 500 ms each.
  void OrderContinue(int seat);

  cSampleDataCopy data_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

}  // namespace client::test
