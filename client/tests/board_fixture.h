// Helpers of the board tests: a scratch folder holding the sample theme and maps, a world of its own as
// gGameWorld, and map files written item by item.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/tests/world_swap_fixture.h"
#include "client/world/game_world.h"
#include "client_fixture.h"

namespace client::test {

// Works in a scratch folder with PicData\Themes (the sample theme "Normal") and MapData (the sample maps);
// a fresh world is gGameWorld for the fixture's lifetime.
class cBoardFolder {
 public:
  explicit cBoardFolder(const std::string& name);

  // Copies the sample theme's banks and file under another name, without bank A or the file on request.
  void CopyTheme(const std::string& name, bool withBankA, bool withFile) const;
  // Opens the sample theme's banks and file in the world, as the board loading does.
  void OpenSampleTheme();

  cGameWorld& world() { return world_; }

 private:
  cScratchFolder folder_;
  cWorldSwap worldSwap_;
  cGameWorld& world_ = worldSwap_.world();
};

// Writes a map file through the save stream: the scenario, the given small-map picture, the sizes, the two
// cell arrays, then whatever body writes (objects and lists). False when it cannot be written.
bool WriteRawMap(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& mapData,
                 const std::vector<uint32_t>& mapSym, const std::function<void()>& body);
// A small-map picture the reader accepts: a plain 2 x 2 picture of 16-bit pixels.
std::vector<uint8_t> TinyPicture();

}  // namespace client::test
