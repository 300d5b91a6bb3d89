// libFuzzer target: the first byte picks the kind (ANM, FLC, Photoshop) of a multi-frame image made of the
// rest; every frame is decoded and copied.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/image_files/anm_file.h"
#include "engine/pictures/pic_data.h"
#include "scratch_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  static const char* const kExtensions[] = {".ANM", ".FLC", ".PSD"};
  const std::string path = fuzz_support::ScratchPath("anm_file", kExtensions[data[0] % 3]);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);
  {
    engine::cANMFILE anm(path.c_str());
    const uint32_t frames = anm.FrameCount < 32 ? anm.FrameCount : 32;
    for (uint32_t i = 0; i < frames; ++i) {
      anm.GetFrame(static_cast<int32_t>(i));
      anm.FrameName(static_cast<int32_t>(i));
      engine::FreePicData(anm.CopyFrame(static_cast<int32_t>(i)));
    }
    if (frames > 1) anm.GetFrame(0);
    engine::FreePicData(anm.CopyFrame(-1));
  }
  std::remove(path.c_str());
  return 0;
}
