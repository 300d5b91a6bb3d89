// Helpers of the board object tests: the sample theme and start-up banks open, an empty map of a given size
// in the world, the board task, and lots placed on cells with their layers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board_fixture.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
class cTASKLIST;
}  // namespace engine

namespace client {
class cBUILDIN;
}

namespace client::test {

class cBoardObjects : public cBoardFolder {
 public:
  cBoardObjects(const std::string& name, int32_t width, int32_t height);
  ~cBoardObjects();

  // A lot on cell (x, y) at a level and facing, with its building layer placed; the next object index.
  cBUILDIN* PlaceLot(int32_t x, int32_t y, uint32_t level, uint32_t facing, int32_t owner,
                     const char* name = "Lot");
  // The board task's layers, back to front.
  std::vector<engine::cLAYER*> Layers() const;
  // Where a layer stands among them; -1 when it is not there.
  int Position(const engine::cLAYER* layer) const;
  // The texts of the popup notes shown, back to front.
  std::vector<std::string> Notes() const;

  engine::cTASK* task() const { return task_; }

 private:
  std::unique_ptr<engine::cTASKLIST> list_;
  engine::cTASK* task_ = nullptr;
  std::unique_ptr<engine::cBANKREAD> basePictures_;
};

}  // namespace client::test
