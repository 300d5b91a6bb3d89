// The picture converter: format, form, packing, palette, orientation and size in one call.
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/heap_block.h"
#include "engine/packer/packer.h"
#include "engine/pictures/alpha_data.h"
#include "engine/pictures/encoded_picture.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/conversion_table.h"
#include "engine/pixels/palette.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// The packing of the source and the target; an RLE-packed source is recognised by its fourth data
// byte.
enum Packing { kNotPacked, kPackedGeneral, kPackedRle };

using Entries = std::array<uint32_t, kPaletteEntries>;

// Takes a heap block's bytes into a vector and frees the block; false for null.
bool TakeBlock(void* block, std::vector<uint8_t>* out) {
  // The byte count comes from BlockSize; the block is freed once its bytes are copied.
  if (!block) return false;
  const auto* bytes = static_cast<const uint8_t*>(block);
  out->assign(bytes, bytes + BlockSize(block));
  BlockFree(block);
  return true;
}

// Swaps columns from both ends toward the middle. For width 5 it swaps (0,4) and (1,3) and leaves
// column 2; widths 0 and 1 swap nothing.
template <typename Swap>
void MirrorRows(uint32_t width, uint32_t height, Swap swap) {
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t left = 0, right = width ? width - 1 : 0; left < right; ++left, --right)
      swap(y, left, right);
  }
}

struct Box {
  uint32_t left, top, width, height;
};

// The smallest box holding every visible pixel; 4 x 4 beyond the picture when nothing is visible.
template <typename Visible>
Box FindVisibleBox(uint32_t width, uint32_t height, Visible visible) {
  // A row counts as visible when any of its pixels passes visible.
  auto rowVisible = [&](uint32_t y) {
    for (uint32_t x = 0; x < width; ++x) {
      if (visible(x, y)) return true;
    }
    return false;
  };
  uint32_t top = 0;
  while (top < height && !rowVisible(top)) ++top;
  if (top == height) return {width, height, 4, 4};
  // The scan up from the bottom stops at top at the latest, since row top is known to be visible.
  uint32_t bottom = height - 1;
  while (bottom > top && !rowVisible(bottom)) --bottom;
  auto columnVisible = [&](uint32_t x) {
    for (uint32_t y = top; y <= bottom; ++y) {
      if (visible(x, y)) return true;
    }
    return false;
  };
  // These loops end because the rows from top to bottom hold at least one visible pixel. For
  // example, with a width of 6 and visible pixels only at (2,1) and (4,3), the box is {2,1,3,3}.
  uint32_t left = 0;
  while (!columnVisible(left)) ++left;
  uint32_t right = width - 1;
  while (right > left && !columnVisible(right)) --right;
  return {left, top, right - left + 1, bottom - top + 1};
}

// One conversion's work in progress: what the call asks for, and the picture's pixels in a private copy with
// what describes them. Each stage works on it in turn; a stage that fails leaves the source untouched.
struct Conversion {
  // The source picture itself; only Convert frees it, and only after a result is built.
  cPICDATA* source;
  uint32_t flags, alphaOptions, sourceFlags;
  // What the call asks for.
  std::optional<Entries> sourceEntries, targetEntries;
  // Set by Plan.
  Packing sourcePacking = kNotPacked, targetPacking = kNotPacked;
  uint32_t targetFormat = 0;
  bool sourceEncoded = false, targetEncoded = false, keepPalette = false;
  // The pixels so far.
  std::vector<uint8_t> data;
  // width, height, format and bytes follow the data as stages change it; bytes is set by Plan.
  uint32_t width, height, format, bytes = 0;
  int32_t offsetX, offsetY;
  // True while data holds the encoded form rather than plain pixels.
  bool encoded = false;
  std::unique_ptr<cALPHADATA> alpha;
  // The flags the result gets if it ends up plain or encoded; Load and Weigh add to them.
  uint32_t plainResult = kPicTag | kPicPlain, encodedResult = kPicTag | kPicEncoded;

  Conversion(cPICDATA* picture, uint32_t convertFlags, uint32_t options)
      : source(picture),
        flags(convertFlags),
        alphaOptions(options),
        sourceFlags(picture->WorkFlag),
        width(picture->Width),
        height(picture->Height),
        format(picture->PixelType),
        offsetX(picture->OffsetX),
        offsetY(picture->OffsetY) {}

  // Convert calls the stages in this order; each one relies on the state the ones before it leave.
  bool Plan(uint32_t pixelType, cPALETTE* palette, cALPHADATA* givenAlpha);
  bool Load(cALPHADATA* givenAlpha);
  bool Decode();
  bool ChangeFormat();
  void Orient();
  void Trim();
  void Weigh();
  bool Encode();
  bool Pack();
  cPICDATA* Result();
};

// Checks the source and works out the targets; false when the source is not a picture this can convert or
// when nothing would change.
bool Conversion::Plan(uint32_t pixelType, cPALETTE* palette, cALPHADATA* givenAlpha) {
  const cPICDATA* picture = source;
  // Rejects anything without the picture tag, a full header, a known pixel type, a plain or
  // encoded form, or sides within kPicMaxSide.
  if ((sourceFlags & kTagMask) != kPicTag || picture->Size < kPicHeaderSize ||
      picture->PixelType >= kPixelTypeCount || !(sourceFlags & (kPicPlain | kPicEncoded)) ||
      picture->Width > kPicMaxSide || picture->Height > kPicMaxSide) {
    return false;
  }
  // The palette is stored in the last kPicPaletteBytes of the picture.
  if ((sourceFlags & kPicPalette) && picture->Size < kPicHeaderSize + kPicPaletteBytes) return false;
  // Pixel types for which PixelBytes gives 0 are rejected.
  bytes = PixelBytes(format);
  if (!bytes) return false;

  if (sourceFlags & kPicPalette) {
    sourceEntries.emplace();
    std::memcpy(sourceEntries->data(),
                reinterpret_cast<const uint8_t*>(picture) + picture->Size - kPicPaletteBytes,
                kPicPaletteBytes);
  }
  // Without the no-palette flag, the given palette is used only when a pointer is passed;
  // otherwise the source's palette carries over.
  if (!(flags & kConvertNoPalette)) {
    if ((flags & kConvertGivenPalette) && palette) {
      targetEntries.emplace();
      std::memcpy(targetEntries->data(), palette->GetEntries(), kPicPaletteBytes);
    } else {
      targetEntries = sourceEntries;
    }
  }

  const uint8_t* stored = reinterpret_cast<const uint8_t*>(picture) + kPicHeaderSize;
  sourcePacking = !(sourceFlags & kPicPacked)                   ? kNotPacked
                  : picture->DataSize() > 3 && stored[3] == '3' ? kPackedRle
                                                                : kPackedGeneral;
  // The first matching flag wins: Unpacked, then Pack, then PackRle; with none of them the
  // source's packing is kept.
  targetPacking = (flags & kConvertUnpacked)  ? kNotPacked
                  : (flags & kConvertPack)    ? kPackedGeneral
                  : (flags & kConvertPackRle) ? kPackedRle
                                              : sourcePacking;
  // A pixelType of 0 keeps the current format.
  targetFormat = (flags & kConvertFormat) && pixelType ? pixelType : format;
  if (targetFormat >= kPixelTypeCount || !PixelBytes(targetFormat)) return false;
  sourceEncoded = sourceFlags & kPicEncoded;
  // Plain takes priority over Encoded.
  targetEncoded = (flags & kConvertPlain) ? false : (flags & kConvertEncoded) ? true : sourceEncoded;
  const bool useGivenAlpha = (flags & kConvertGivenAlpha) && givenAlpha;
  const bool weigh =
      PixelBytes(targetFormat) > 1 && ((sourceFlags & kPicWeighted) || (alphaOptions & kAlphaWeighted));
  // A palette is kept only for an 8-bit palette target that has entries.
  keepPalette = targetFormat == PT_PAL_8 && targetEntries.has_value();
  // True when a palette is gained or lost, or its entries differ.
  const bool paletteChanges =
      keepPalette != sourceEntries.has_value() || (keepPalette && *targetEntries != *sourceEntries);
  // False when no option changes anything, so Convert returns the source as it is.
  return (flags & (kConvertMirror | kConvertFlip | kConvertTrim)) ||
         (weigh && !(sourceFlags & kPicWeighted)) || useGivenAlpha || targetPacking != sourcePacking ||
         targetFormat != format || targetEncoded != sourceEncoded || paletteChanges;
}

// The private copy of the pixels, unpacked and checked, and the alpha levels the result is encoded with;
// encoded pixels are decoded when a later stage needs them plain.
bool Conversion::Load(cALPHADATA* givenAlpha) {
  if (sourcePacking != kNotPacked) {
    // Packed sources are read unpacked, and the size comes from BlockSize.
    const uint8_t* unpacked = source->GetPixels();
    if (!unpacked) return false;
    data.assign(unpacked, unpacked + BlockSize(unpacked));
  } else {
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(source) + kPicHeaderSize;
    data.assign(stored, stored + source->DataSize());
  }
  encoded = sourceEncoded;
  if (encoded) {
    // Encoded data must parse; plain data must hold width × height pixels, counted in 64 bits.
    sEncodedView view;
    if (!ParseEncoded(data.data(), static_cast<uint32_t>(data.size()), bytes, width, height, &view))
      return false;
  } else if (uint64_t{width} * height * bytes > data.size()) {
    return false;
  }

  // Given alpha is taken as a window of its own full size.
  if ((flags & kConvertGivenAlpha) && givenAlpha) {
    alpha = std::make_unique<cALPHADATA>(*givenAlpha, 0, 0, givenAlpha->Width, givenAlpha->Height);
  } else if (targetEncoded) {
    alpha = std::make_unique<cALPHADATA>(width, height, sourceFlags, format, data.data(),
                                         static_cast<uint32_t>(data.size()), alphaOptions);
  }
  if (alpha) plainResult |= alpha->PlainFlags, encodedResult |= alpha->EncodedFlags;

  // Decodes only when a later stage needs plain pixels: mirror, flip, trim or a plain target.
  // Otherwise encoded data stays encoded so a format change can map it in place.
  const bool plainNeeded = (flags & (kConvertMirror | kConvertFlip | kConvertTrim)) || !targetEncoded;
  return !encoded || !plainNeeded || Decode();
}

bool Conversion::Decode() {
  // Zero-filled, because skip runs are not written and so remain 0.
  std::vector<uint8_t> plain(size_t{width} * height * bytes, 0);
  if (!DecodePicture(data.data(), static_cast<uint32_t>(data.size()), bytes, width, height, plain.data(),
                     static_cast<int32_t>(width * bytes))) {
    return false;
  }
  data.swap(plain);
  encoded = false;
  return true;
}

// The target pixel format: encoded pixels of the same size are mapped in place through a table, all others
// converted row by row from plain pixels.
bool Conversion::ChangeFormat() {
  if (targetFormat == format) return true;
  std::unique_ptr<cPALETTE> sourcePalette, targetPalette;
  if (sourceEntries) sourcePalette = std::make_unique<cPALETTE>(sourceEntries->data());
  if (targetEntries) targetPalette = std::make_unique<cPALETTE>(targetEntries->data());
  const uint32_t targetBytes = PixelBytes(targetFormat);
  if (encoded) {
    // An 8-bit palette format without a palette is looked up as PT_RGB_332.
    const uint32_t from = format == PT_PAL_8 && !sourcePalette ? PT_RGB_332 : format;
    const uint32_t to = targetFormat == PT_PAL_8 && !targetPalette ? PT_RGB_332 : targetFormat;
    // A table is used only when the pixel size stays 1 or 2 bytes; every other change is made by
    // decoding.
    const void* table = bytes == targetBytes && bytes <= 2 && from != to
                            ? cTABDATA::Get(from, to, sourcePalette.get(), targetPalette.get())
                            : nullptr;
    sEncodedView view;
    // When from equals to, for example PT_PAL_8 without a palette to PT_RGB_332, the pixels are
    // left as they are and only the format changes.
    if (from != to) {
      if (table &&
          ParseEncoded(data.data(), static_cast<uint32_t>(data.size()), bytes, width, height, &view)) {
        // Fill colours and copy pixels are mapped in place; skip runs hold no pixels.
        ForEachEncodedPixel(data.data(), view, [&](uint8_t* pixel) {
          if (bytes == 1) {
            *pixel = static_cast<const uint8_t*>(table)[*pixel];
          } else {
            // The two bytes read low first index the table.
            const uint16_t mapped = static_cast<const uint16_t*>(table)[pixel[0] | pixel[1] << 8];
            std::memcpy(pixel, &mapped, 2);
          }
        });
      } else if (!Decode()) {
        return false;
      }
    }
  }
  // Also reached right after the decode above.
  if (!encoded) {
    std::vector<uint8_t> converted(size_t{width} * height * targetBytes);
    // When narrowing 3- or 4-byte pixels to 2 bytes, first-three-byte channels of 1 to 7 are
    // raised to 8 while 0 stays 0.
    if ((flags & kConvertKeepVisible) && bytes >= 3 && targetBytes == 2) {
      for (size_t i = 0; i < size_t{width} * height; ++i) {
        for (uint32_t c = 0; c < 3; ++c) {
          uint8_t& channel = data[i * bytes + c];
          if (channel >= 1 && channel <= 7) channel = 8;
        }
      }
    }
    const sRowConvert convert{format,
                              sourcePalette.get(),
                              converted.data(),
                              static_cast<int32_t>(width * targetBytes),
                              targetFormat,
                              targetPalette.get(),
                              width,
                              height,
                              0};
    if (!ConvertPixelRows(data.data(), static_cast<int32_t>(width * bytes), convert)) return false;
    data.swap(converted);
  }
  // The format changes only after a conversion succeeds, or after an in-place mapping.
  format = targetFormat;
  bytes = targetBytes;
  return true;
}

// Mirror (left to right) and flip (top to bottom), pixels and alpha levels alike.
void Conversion::Orient() {
  // Data is plain here whenever mirror or flip is set, because Load decoded it for them.
  if (flags & kConvertMirror) {
    MirrorRows(width, height, [&](uint32_t y, uint32_t left, uint32_t right) {
      uint8_t* row = data.data() + size_t{y} * width * bytes;
      std::swap_ranges(row + size_t{left} * bytes, row + size_t{left + 1} * bytes,
                       row + size_t{right} * bytes);
    });
    // The alpha levels are turned with the pixels so the two stay aligned.
    if (alpha) alpha->Mirror();
  }
  if (flags & kConvertFlip) {
    const size_t pitch = size_t{width} * bytes;
    // Swaps whole rows from both ends toward the middle.
    for (uint32_t top = 0, bottom = height ? height - 1 : 0; top < bottom; ++top, --bottom) {
      std::swap_ranges(data.begin() + static_cast<ptrdiff_t>(top * pitch),
                       data.begin() + static_cast<ptrdiff_t>(top * pitch + pitch),
                       data.begin() + static_cast<ptrdiff_t>(bottom * pitch));
    }
    if (alpha) alpha->Flip();
  }
}

// Cuts the picture to the box of its visible pixels; the offsets move by what was cut away.
void Conversion::Trim() {
  if (!(flags & kConvertTrim)) return;
  Box box = FindVisibleBox(width, height, [&](uint32_t x, uint32_t y) {
    const size_t index = size_t{y} * width + x;
    // Uses alpha levels when they match the picture's size; otherwise any non-zero pixel byte
    // counts as visible.
    if (alpha && alpha->Width == width && alpha->Height == height) return alpha->AlphaData[index] != 0;
    for (uint32_t i = 0; i < bytes; ++i) {
      if (data[index * bytes + i]) return true;
    }
    return false;
  });
  // Rows of the trimmed picture a multiple of 4 pixels wide, except for pictures whose width is a multiple
  // of 3, which keep the trimmed width (intended: the game's converter drops the option for them).
  if ((flags & kConvertTrimWidth) && width % 3 != 0) box.width = (box.width + 3) & ~3u;
  // Nothing is cut when the box covers the whole picture.
  if (!box.left && !box.top && box.width == width && box.height == height) return;
  std::vector<uint8_t> cut(size_t{box.width} * box.height * bytes);
  CopyPixelRect(data.data(), static_cast<int32_t>(box.left), static_cast<int32_t>(box.top), width, height,
                cut.data(), box.width, box.height, bytes);
  data.swap(cut);
  if (alpha) {
    // The alpha levels are cut to the same box as the pixels.
    alpha = std::make_unique<cALPHADATA>(*alpha, static_cast<int32_t>(box.left),
                                         static_cast<int32_t>(box.top), box.width, box.height);
  }
  width = box.width;
  height = box.height;
  // Each offset moves by the columns and rows cut away, so the visible pixels keep their position.
  offsetX += static_cast<int32_t>(box.left);
  offsetY += static_cast<int32_t>(box.top);
}

// Pixels weighted by luminance, once: a weighted source stays as it is.
void Conversion::Weigh() {
  // Both result forms are flagged weighted.
  if (bytes <= 1 || !((sourceFlags & kPicWeighted) || (alphaOptions & kAlphaWeighted))) return;
  plainResult |= kPicWeighted, encodedResult |= kPicWeighted;
  // A source that is already weighted is not weighted a second time.
  if (sourceFlags & kPicWeighted) return;
  sEncodedView view;
  if (!encoded) {
    for (size_t i = 0; i < size_t{width} * height; ++i) WeightByLuminance(data.data() + i * bytes, format);
  } else if (ParseEncoded(data.data(), static_cast<uint32_t>(data.size()), bytes, width, height, &view)) {
    ForEachEncodedPixel(data.data(), view, [&](uint8_t* pixel) { WeightByLuminance(pixel, format); });
  }
}

// Plain pixels encoded with the alpha levels when the target is encoded.
bool Conversion::Encode() {
  // Nothing is done when there is no alpha, the data is still encoded, or the target is plain.
  if (!alpha || encoded || !targetEncoded) return true;
  // Given alpha may differ in size from the picture, so it is cut to the picture's size.
  if (alpha->Width != width || alpha->Height != height) {
    alpha = std::make_unique<cALPHADATA>(*alpha, 0, 0, width, height);
  }
  std::vector<uint8_t> encodedData = EncodePicture(data.data(), bytes, *alpha);
  // An empty result means the picture is too large for the encoded form, and the conversion fails.
  if (encodedData.empty()) return false;
  data.swap(encodedData);
  encoded = true;
  return true;
}

bool Conversion::Pack() {
  if (targetPacking == kNotPacked) return true;
  void* packed = targetPacking == kPackedRle ? PackBlockRle(data.data(), static_cast<uint32_t>(data.size()))
                                             : PackBlock(data.data(), static_cast<uint32_t>(data.size()));
  // A null packed block makes the conversion fail.
  return TakeBlock(packed, &data);
}

// The new picture: header, data and the palette kept; null when it cannot be made.
cPICDATA* Conversion::Result() {
  uint32_t workFlag = encoded ? encodedResult : plainResult;
  if (targetPacking != kNotPacked) workFlag |= kPicPacked;
  if (keepPalette) {
    workFlag |= kPicPalette;
    // Data is padded to a multiple of 4 so the palette after it starts aligned.
    data.resize((data.size() + 3) & ~size_t{3}, 0);
  }
  const uint64_t total = data.size() + (keepPalette ? kPicPaletteBytes : 0);
  // The header plus the data must fit in 32 bits.
  if (total > 0xFFFFFFFFu - kPicHeaderSize) return nullptr;
  cPICDATA* result = NewPicData(kPicHeaderSize, static_cast<uint32_t>(total));
  if (!result) return nullptr;
  result->WorkFlag = workFlag;
  result->Width = width;
  result->Height = height;
  result->FrameTime = source->FrameTime;
  // Offsets are stored as 16-bit values.
  result->OffsetX = static_cast<int16_t>(offsetX);
  result->OffsetY = static_cast<int16_t>(offsetY);
  result->PixelType = format;
  uint8_t* out = reinterpret_cast<uint8_t*>(result) + kPicHeaderSize;
  if (!data.empty()) std::memcpy(out, data.data(), data.size());
  // The palette goes at the very end, where Plan looks for it.
  if (keepPalette) std::memcpy(out + data.size(), targetEntries->data(), kPicPaletteBytes);
  return result;
}

}  // namespace

cPICDATA* cPICDATA::Convert(cPICDATA* picture, uint32_t flags, uint32_t pixelType, cPALETTE* palette,
                            uint32_t alphaOptions, cALPHADATA* givenAlpha) {
  if (!picture) return nullptr;
  Conversion work(picture, flags, alphaOptions);
  // Any failure before the result is built returns the source unchanged.
  if (!work.Plan(pixelType, palette, givenAlpha) || !work.Load(givenAlpha) || !work.ChangeFormat())
    return picture;
  // Orienting comes before trimming, so the box is found in the final orientation; weighting comes
  // before encoding.
  work.Orient();
  work.Trim();
  work.Weigh();
  if (!work.Encode() || !work.Pack()) return picture;
  cPICDATA* result = work.Result();
  // In copy mode a failure to build gives null; otherwise the source is returned.
  if (!result) return (flags & kConvertCopy) ? nullptr : picture;
  // Without copy mode the result replaces the source, so the source is freed.
  if (!(flags & kConvertCopy)) FreePicData(picture);
  return result;
}

}  // namespace engine
