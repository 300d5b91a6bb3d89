// A world of the test's own as gGameWorld (for the tests, benchmarks and fuzz targets).
#pragma once

#include <memory>

#include "client/world/game_world.h"

namespace client::test {

// A fresh world is gGameWorld for the object's lifetime; the world before it comes back afterwards.
class cWorldSwap {
 public:
  cWorldSwap() : world_(std::make_unique<cGameWorld>()), previous_(gGameWorld) { gGameWorld = world_.get(); }
  ~cWorldSwap() {
    // Released while it is still gGameWorld, as what it holds may look there.
    world_.reset();
    gGameWorld = previous_;
  }
  cWorldSwap(const cWorldSwap&) = delete;
  cWorldSwap& operator=(const cWorldSwap&) = delete;

  cGameWorld& world() { return *world_; }

 private:
  std::unique_ptr<cGameWorld> world_;
  cGameWorld* previous_;
};

}  // namespace client::test
