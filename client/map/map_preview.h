// A map's settings and small picture for the screens that list maps, read without loading the map.
#pragma once

#include <memory>

#include "mapdoc/scenario_block.h"

namespace engine {
struct cPICDATA;
}

namespace client {

class cMapPreview {
 public:
  cMapPreview();
  ~cMapPreview();
  cMapPreview(const cMapPreview&) = delete;
  cMapPreview& operator=(const cMapPreview&) = delete;

  // Reads the scenario and the small picture at the start of a ".Ymd" file, nothing after them; the picture
  // in the display's pixel format. 1 on success; 0 for a missing, short or damaged file, the preview then
  // unchanged.
  int Load(const char* path);

  // The small picture, or null before a load.
  engine::cPICDATA* Picture() const { return picture_.get(); }

  sMapScenario Scenario{};

 private:
  struct sFreePicture {
    void operator()(engine::cPICDATA* picture) const;
  };
  std::unique_ptr<engine::cPICDATA, sFreePicture> picture_;
};

// True when the whole ".Ymd" file reads as the board and the server read it: its cells, objects and lists
// too, not only its head.
bool MapFileReadsWhole(const char* path);

// The one preview the map lists, waiting rooms and settings panels fill and read.
extern cMapPreview gMapPreview;

}  // namespace client
