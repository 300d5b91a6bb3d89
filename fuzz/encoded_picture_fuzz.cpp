// Fuzz target: pictures and picture lists from outside, checked, then decoded and converted.
#include "engine/pictures/encoded_picture.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"

using namespace engine;

// Input: a picture block (a checked one is decoded, converted and released); also taken as a bare
// encoded block of a small picture whose size comes from the first bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const auto blockSize = static_cast<uint32_t>(size);
  if (size >= 3) {
    const uint32_t width = data[0] % 64, height = data[1] % 64, bytes = 1 + data[2] % 4;
    std::vector<uint8_t> out(size_t{width} * height * bytes);
    DecodePicture(data + 3, blockSize - 3, bytes, width, height, out.data(),
                  static_cast<int32_t>(width * bytes));
    if (width > 2 && height > 2) {
      DecodePictureWindow(data + 3, blockSize - 3, bytes, width, height, out.data(),
                          static_cast<int32_t>(width * bytes), 1, 1, width - 2, height - 2);
    }
  }
  CheckPicLink(data, blockSize);
  if (!CheckPicData(data, blockSize)) return 0;
  cPICDATA header;
  std::memcpy(&header, data, sizeof(header));
  if (uint64_t{header.Width} * header.Height > 1u << 16) return 0;  // keep each run short
  auto* picture = static_cast<cPICDATA*>(BlockAlloc(header.Size));
  if (!picture) return 0;
  std::memcpy(picture, data, header.Size);
  picture->GetPixels();
  cPICDATA* plain = cPICDATA::Convert(
      picture, kConvertPlain | kConvertUnpacked | kConvertMirror | kConvertCopy, 0, nullptr, 0, nullptr);
  if (plain && plain != picture) FreePicData(plain);
  FreePicData(picture);
  return 0;
}
