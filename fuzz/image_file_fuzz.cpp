// libFuzzer target: the first byte picks an image reader (BMP, PCX, TGA, TIFF) for the rest; a picture read
// is written back as BMP and TGA and read again.
#include "engine/image_files/image_file.h"

#include <cstdint>
#include <cstdlib>

#include "engine/base/heap_block.h"
#include "engine/pictures/pic_data.h"

namespace {

using Reader = engine::cPICDATA* (*)(const void*, uint32_t);

void RoundTrip(engine::cPICDATA* picture, void* (*write)(engine::cPICDATA*, engine::cPALETTE*, uint32_t*),
               Reader read) {
  uint32_t size = 0;
  void* file = write(picture, nullptr, &size);
  if (!file) return;  // TGA cannot hold every size a reader accepts
  engine::cPICDATA* back = read(file, size);
  if (!back || back->Width != picture->Width || back->Height != picture->Height) std::abort();
  engine::FreePicData(back);
  engine::BlockFree(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const Reader readers[] = {engine::ReadBmp, engine::ReadPcx, engine::ReadTga, engine::ReadTif};
  engine::cPICDATA* picture = readers[data[0] % 4](data + 1, static_cast<uint32_t>(size - 1));
  if (!picture) return 0;
  if (uint64_t{picture->Width} * picture->Height <= (1u << 16)) {
    RoundTrip(picture, engine::WriteBmp, engine::ReadBmp);
    RoundTrip(picture, engine::WriteTga, engine::ReadTga);
  }
  engine::FreePicData(picture);
  return 0;
}
