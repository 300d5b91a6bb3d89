// Pictures (cPICDATA): one heap block of a 32-byte header, plain or encoded data, and an optional palette.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class cALPHADATA;
class cPALETTE;

constexpr uint32_t kPicTag = 0x43500000;
constexpr uint32_t kTagMask = 0xFFFF0000;
constexpr uint32_t kPicHeaderSize = 32;
constexpr uint32_t kPicPaletteBytes = 1024;
// Larger sides are refused: drawing coordinates and offsets are 16-bit.
constexpr uint32_t kPicMaxSide = 0xFFFF;

// WorkFlag low bits.
constexpr uint32_t kPicPlain = 0x0001;
constexpr uint32_t kPicEncoded = 0x0002;
constexpr uint32_t kPicOpaqueLevels = 0x0040;
constexpr uint32_t kPicKeyedLevels = 0x0080;
constexpr uint32_t kPicWeighted = 0x0100;
constexpr uint32_t kPicLevels32 = 0x0200;
constexpr uint32_t kPicLevels8 = 0x0400;
constexpr uint32_t kPicPalette = 0x1000;
constexpr uint32_t kPicPacked = 0x2000;

// cPICDATA::Convert flags.
constexpr uint32_t kConvertMirror = 0x1;
constexpr uint32_t kConvertFlip = 0x2;
constexpr uint32_t kConvertUnpacked = 0x10;
constexpr uint32_t kConvertPack = 0x20;
constexpr uint32_t kConvertPackRle = 0x40;
constexpr uint32_t kConvertFormat = 0x80;
constexpr uint32_t kConvertNoPalette = 0x100;
constexpr uint32_t kConvertGivenPalette = 0x200;
constexpr uint32_t kConvertKeepVisible = 0x400;
constexpr uint32_t kConvertPlain = 0x1000;
constexpr uint32_t kConvertEncoded = 0x2000;
constexpr uint32_t kConvertTrim = 0x4000;
constexpr uint32_t kConvertTrimWidth = 0x8000;
constexpr uint32_t kConvertGivenAlpha = 0x10000;
constexpr uint32_t kConvertCopy = 0x20000;

#pragma pack(push, 1)
struct cPICDATA {
  uint32_t WorkFlag;
  uint32_t Size;
  uint32_t Width;
  uint32_t Height;
  uint32_t FrameTime;
  int16_t OffsetX;
  int16_t OffsetY;
  uint32_t PixelType;
  uint32_t UnpackCache;  // handle of the unpacked copy of packed data (0: none); 0 in stored pictures

  // A palette object made from the picture's palette (owned by a ring of eight; valid for eight more calls),
  // or null.
  cPALETTE* GetPalette();
  // The data; for packed data the unpacked copy, made on first call. Null when it cannot be unpacked.
  uint8_t* GetPixels();
  uint8_t* PixelAddress(uint32_t x, uint32_t y);
  // Bytes of data (between the header and the palette).
  uint32_t DataSize() const;
  // Bytes at GetPixels: the unpacked size for packed data (unpacking it), else DataSize; 0 when it cannot be
  // unpacked.
  uint32_t PixelsSize();
  // In-place change to a format of the same pixel size; 1 when done (or nothing to do), 0 otherwise.
  uint32_t SetPixelFormat(uint32_t pixelType, cPALETTE* palette);
  // Changes format, form, packing, palette, orientation and size in one call; see the flags above.
  static cPICDATA* Convert(cPICDATA* picture, uint32_t flags, uint32_t pixelType, cPALETTE* palette,
                           uint32_t alphaOptions, cALPHADATA* alpha);
};
#pragma pack(pop)
static_assert(sizeof(cPICDATA) == kPicHeaderSize);
static_assert(offsetof(cPICDATA, OffsetX) == 20 && offsetof(cPICDATA, PixelType) == 24);

cPICDATA* NewPicData(uint32_t headerBytes, uint32_t dataBytes);
cPICDATA* NewPicDataImage(uint32_t headerBytes, uint32_t width, uint32_t height, uint32_t pixelType);
cPICDATA* NewPicDataPal8(uint32_t headerBytes, uint32_t width, uint32_t height, const void* palette);
cPICDATA* ClonePicData(const cPICDATA* picture);
cPICDATA* ResizePicData(cPICDATA* picture, uint32_t dataBytes);
// Frees a picture with its unpacked copy.
void FreePicData(cPICDATA* picture);
// Frees only the unpacked copy of a picture.
void FreeUnpackCache(cPICDATA* picture);

// True when a block of blockSize bytes from outside holds a whole, consistent picture: tag, sizes, and for
// plain data the pixels, for encoded data every section and op (packed data is checked when unpacked).
bool CheckPicData(const void* block, uint32_t blockSize);

// Weights one pixel of 2-4 bytes by its luminance; returns the address after it.
uint8_t* WeightByLuminance(uint8_t* pixel, uint32_t pixelType);

// Frees the palette objects of the ring.
void ReleasePicPalettes();

}  // namespace engine
