// Per-pixel level maps (cALPHADATA) from which encoded pictures are built, and their symbol counts.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Alpha options.
constexpr uint32_t kAlphaLevels32 = 0x0001;   // 32-bit sources: top byte is the level, 4-byte entries
constexpr uint32_t kAlphaLevels8 = 0x0010;    // 32-bit sources: top byte is the level, 1-byte entries
constexpr uint32_t kAlphaRound16 = 0x0020;    // with kAlphaLevels8: partial levels to multiples of 16
constexpr uint32_t kAlphaWeighted = 0x0100;   // weighted by luminance
constexpr uint32_t kAlphaZeroClear = 0x1000;  // pixels of value 0 are transparent
constexpr uint32_t kAlphaWeighNow = 0x2000;   // derived: the pixels still have to be weighted

class cALPHADATA {
 public:
  // Derives the levels of a picture's data in plain or encoded form (workFlag tells which). For encoded
  // data, size is the data's byte count; a corrupt block leaves the levels it could not read transparent.
  cALPHADATA(uint32_t width, uint32_t height, uint32_t workFlag, uint32_t pixelType, const uint8_t* data,
             uint32_t size, uint32_t options);
  // A map of width x height cut from another at (x, y), zero beyond it; flags copied, no symbols.
  cALPHADATA(const cALPHADATA& from, int32_t x, int32_t y, uint32_t width, uint32_t height);

  // Mode 2 counts runs and marks fill runs; mode 0 counts levels pixel by pixel.
  void CountSymbols(uint32_t mode, const uint8_t* pixels, uint32_t bytesPerPixel);

  void Mirror();
  void Flip();

  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t Options = 0;
  uint32_t PlainFlags = 0;
  uint32_t EncodedFlags = 0;
  std::vector<uint32_t> AlphaData;
  std::vector<uint32_t> CopyIndex, CopySum;
  std::vector<uint32_t> FillColor, FillIndex, FillSum;

 private:
  void Analyse(const uint8_t* data, uint32_t size, uint32_t pixelType);
};

}  // namespace engine
