// The sample backdrops: a dark ground with light diagonal stripes and the game's name beside the board view.
#include "tools/sample_backdrops.h"

#include "client/core/backdrop.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "platform/path_map.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

constexpr uint32_t kGround = 0x1C2A3A;
constexpr uint32_t kStripe = 0x2E4660;
constexpr uint32_t kName = 0xE0C060;

sRgbaImage BackdropImage(uint32_t width, uint32_t height) {
  sRgbaImage image(width, height);
  FillBox(image, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), kGround);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      if ((x + y) % 48 < 6) image.At(x, y) = kOpaque | kStripe;
    }
  }
  // Right of the 640 x 480 view where the screen is wider, else over it (where the board covers it).
  const int32_t left = width > 640 ? 656 : 16;
  DrawLabel(image, left, 24, "ZANDOR", kName, width > 800 ? 8 : 4);
  return image;
}

}  // namespace

bool WriteBackdrops(const std::string& folder, std::string* why) {
  for (const client::sBackdropFile& file : client::kBackdropFiles) {
    engine::cPICDATA* picture = PlainImagePicture(BackdropImage(file.Width, file.Height));
    const std::string path = folder + "/" + platform::ToSlashes(file.Path);
    const bool written = picture && engine::SavePictureFile(path.c_str(), picture, nullptr) == 1;
    engine::FreePicData(picture);
    if (!written) {
      if (why) *why = std::string("cannot write the backdrop ") + file.Path;
      return false;
    }
  }
  return true;
}

}  // namespace tools
