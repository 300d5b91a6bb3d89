// cKeyedPictures: encoded copies of the theme's ground and road pictures, whose zero pixels become skip runs,
// so the map view draws them without scanning every pixel on each repaint.
#pragma once

#include <memory>
#include <unordered_map>

#include "engine/pictures/pic_data.h"

namespace mapeditor {

class cKeyedPictures {
 public:
  // The encoded copy of a picture drawn keyed by zero, made on first use; the picture itself when it cannot
  // be encoded. Valid until Clear.
  engine::cPICDATA* Get(const void* picture);
  // Forgets every copy: the pictures they were made from are gone.
  void Clear() { copies_.clear(); }

 private:
  struct sFree {
    void operator()(engine::cPICDATA* picture) const { engine::FreePicData(picture); }
  };
  std::unordered_map<const void*, std::unique_ptr<engine::cPICDATA, sFree>> copies_;
};

}  // namespace mapeditor
