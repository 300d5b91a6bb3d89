// Row converters for every pair of pixel formats, chosen once per call by GetRowConverter.
#include "engine/row_convert.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/pixel_format.h"

namespace engine {

namespace {

// The order of the modes indexes the mode dimension of kFromByteTable and kDirect: kPlain converts
// every pixel, kTransparent skips zero source pixels, and kAlpha blends by the source's top byte.
enum Mode : uint32_t { kPlain, kTransparent, kAlpha, kModeCount };

// 2- and 4-byte pixels are read with memcpy in native order, so the pointer can be unaligned.
// 3-byte pixels are built from their bytes with the lowest first.
template <uint32_t kBytes>
inline uint32_t Load(const uint8_t* p) {
  if constexpr (kBytes == 1) {
    return p[0];
  } else if constexpr (kBytes == 2) {
    uint16_t value;
    std::memcpy(&value, p, 2);
    return value;
  } else if constexpr (kBytes == 3) {
    return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
  } else {
    uint32_t value;
    std::memcpy(&value, p, 4);
    return value;
  }
}

// Only kBytes bytes are written, and the bits of value above them are dropped.
template <uint32_t kBytes>
inline void Store(uint8_t* p, uint32_t value) {
  if constexpr (kBytes == 1) {
    p[0] = static_cast<uint8_t>(value);
  } else if constexpr (kBytes == 2) {
    const auto narrow = static_cast<uint16_t>(value);
    std::memcpy(p, &narrow, 2);
  } else if constexpr (kBytes == 3) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
  } else {
    std::memcpy(p, &value, 4);
  }
}

// Only bytes 0-2 of under and over are read, each blended with the same alpha.
inline uint32_t BlendColor(uint32_t under, uint32_t over, uint32_t alpha) {
  return BlendChannel(under & 0xFF, over & 0xFF, alpha) |
         BlendChannel((under >> 8) & 0xFF, (over >> 8) & 0xFF, alpha) << 8 |
         BlendChannel((under >> 16) & 0xFF, (over >> 16) & 0xFF, alpha) << 16;
}

// Nearest entry, remembering the last colour matched (rows repeat colours).
class NearestCache {
 public:
  explicit NearestCache(const uint32_t* palette) : palette_(palette) {}
  uint32_t operator()(uint32_t color) {
    // A search runs only when the colour changes, so a run of equal colours costs one
    // NearestPaletteIndex call. The cache lives for one converter call, so a new palette never
    // sees an old index.
    if (color != color_) {
      color_ = color;
      index_ = NearestPaletteIndex(palette_, color);
    }
    return index_;
  }

 private:
  const uint32_t* palette_;
  uint32_t color_ = 0xFFFFFFFFu;
  uint32_t index_ = 0;
};

template <uint32_t kBytes>
void Copy(const uint8_t* source, uint8_t* destination, uint32_t count, const void*, const uint32_t*) {
  // The byte count is formed in size_t, so a large count times 4 cannot wrap in 32 bits.
  std::memcpy(destination, source, size_t{count} * kBytes);
}

template <uint32_t kBytes>
void TransparentCopy(const uint8_t* source, uint8_t* destination, uint32_t count, const void*,
                     const uint32_t*) {
  for (uint32_t i = 0; i < count; ++i, source += kBytes, destination += kBytes) {
    const uint32_t pixel = Load<kBytes>(source);
    // A zero source pixel stores the destination's own value back, which leaves it unchanged.
    Store<kBytes>(destination, pixel ? pixel : Load<kBytes>(destination));
  }
}

// 1-byte sources: destination pixel = table[source byte].
template <uint32_t kDestinationBytes, Mode kMode>
void FromByteTable(const uint8_t* source, uint8_t* destination, uint32_t count, const void* table,
                   const uint32_t*) {
  for (uint32_t i = 0; i < count; ++i, destination += kDestinationBytes) {
    const uint32_t index = source[i];
    uint32_t pixel;
    if constexpr (kDestinationBytes == 1) {
      // The width of a table entry follows the destination pixel size. 3-byte destinations read
      // 4-byte entries and store their low three bytes.
      pixel = static_cast<const uint8_t*>(table)[index];
    } else if constexpr (kDestinationBytes == 2) {
      pixel = static_cast<const uint16_t*>(table)[index];
    } else {
      pixel = static_cast<const uint32_t*>(table)[index];
    }
    if constexpr (kMode == kTransparent) {
      // Index 0 leaves the destination untouched, whatever table[0] holds.
      if (!index) continue;
    }
    Store<kDestinationBytes>(destination, pixel);
  }
}

// 2-byte sources into 1-byte pixels: destination byte = table[source pixel].
template <Mode kMode>
void FromWordTable(const uint8_t* source, uint8_t* destination, uint32_t count, const void* table,
                   const uint32_t*) {
  const auto* bytes = static_cast<const uint8_t*>(table);
  for (uint32_t i = 0; i < count; ++i, source += 2) {
    const uint32_t pixel = Load<2>(source);
    if constexpr (kMode == kTransparent) {
      if (!pixel) continue;
    }
    // The whole 16-bit pixel is the index, so the table must cover 65,536 bytes.
    destination[i] = bytes[pixel];
  }
}

// Every pair of 2-, 3- and 4-byte sources into 2-, 3- and 4-byte pixels (and 3-, 4-byte into 1-byte ones
// by nearest palette entry): the source's channels unpacked and packed for the destination.
// One channel of a 16-bit pixel moved into another 16-bit layout: the field's top bit aligned with the
// destination field's top bit; truncated when narrower, zero low bits when wider (as unpacking then packing).
template <uint32_t kFrom, uint32_t kTo>
constexpr uint16_t MoveField(uint16_t pixel) {
  // The shift lines up the bit just above each field. For the masks 0xF800 to 0x7C00, this is 11 +
  // 5 = 16 against 10 + 5 = 15, so the field moves right by 1. For 0x07E0 to 0x03E0 it also moves
  // by 1, and & kTo drops the lowest of the six bits.
  constexpr int kShift =
      (std::countr_zero(kTo) + std::popcount(kTo)) - (std::countr_zero(kFrom) + std::popcount(kFrom));
  const uint32_t field = pixel & kFrom;
  return static_cast<uint16_t>((kShift >= 0 ? field << kShift : field >> -kShift) & kTo);
}

// 16-bit to 16-bit on 16-bit lanes, so that the vectorised loop handles eight or more pixels per step.
template <uint32_t kSource, uint32_t kDestination>
constexpr uint16_t Convert16(uint16_t pixel) {
  // Source bits outside the three channel masks come out as zero.
  return MoveField<gPixelRedMask[kSource], gPixelRedMask[kDestination]>(pixel) |
         MoveField<gPixelGreenMask[kSource], gPixelGreenMask[kDestination]>(pixel) |
         MoveField<gPixelBlueMask[kSource], gPixelBlueMask[kDestination]>(pixel);
}

template <uint32_t kSource, uint32_t kDestination, Mode kMode>
void Direct(const uint8_t* source, uint8_t* destination, uint32_t count, const void*,
            const uint32_t* palette) {
  constexpr uint32_t kSourceBytes = gPixelByte[kSource];
  constexpr uint32_t kDestinationBytes = gPixelByte[kDestination];
  // There are three paths: 1-byte destinations through the nearest palette entry, 16-bit to 16-bit
  // through Convert16, and all other pairs through unpacking and packing.
  if constexpr (kDestinationBytes == 1) {
    NearestCache nearest(palette);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t pixel = Load<kSourceBytes>(source + size_t{i} * kSourceBytes);
      uint32_t color = UnpackRgb<kSource>(pixel);
      if constexpr (kMode == kTransparent) {
        if (!pixel) continue;
      } else if constexpr (kMode == kAlpha) {
        if (!(pixel >> 24)) continue;
        // The pixel under the source is the palette colour of the current destination index. The
        // blend is matched back to the palette afterwards.
        color = BlendColor(palette[destination[i]], color, pixel >> 24);
      }
      destination[i] = static_cast<uint8_t>(nearest(color));
    }
  } else if constexpr (kSourceBytes == 2 && kDestinationBytes == 2) {
    for (uint32_t i = 0; i < count; ++i) {
      uint16_t pixel, under;
      std::memcpy(&pixel, source + size_t{i} * 2, 2);
      std::memcpy(&under, destination + size_t{i} * 2, 2);
      const uint16_t value = Convert16<kSource, kDestination>(pixel);
      // The zero test picks between two values rather than skipping the store, which keeps the
      // loop free of branches.
      const uint16_t out = kMode == kTransparent && !pixel ? under : value;
      std::memcpy(destination + size_t{i} * 2, &out, 2);
    }
  } else {
    // Indexed loads and stores with no branch, so the compiler can vectorise the loop.
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t pixel = Load<kSourceBytes>(source + size_t{i} * kSourceBytes);
      uint8_t* out = destination + size_t{i} * kDestinationBytes;
      const uint32_t color = UnpackRgb<kSource>(pixel);
      uint32_t value;
      if constexpr (kMode == kAlpha) {
        const uint32_t under = Load<kDestinationBytes>(out);
        // An alpha of 0 keeps the destination pixel. Otherwise the blend is done on the
        // destination's own colour unpacked, and the result is packed again.
        value = (pixel >> 24)
                    ? PackRgb<kDestination>(BlendColor(UnpackRgb<kDestination>(under), color, pixel >> 24))
                    : under;
      } else {
        value = PackRgb<kDestination>(color);
        // 4-byte to 4-byte keeps the fourth byte; other destinations get 0 there.
        if constexpr (kSourceBytes == 4 && kDestinationBytes == 4) value |= pixel & 0xFF000000u;
        if constexpr (kMode == kTransparent) value = pixel ? value : Load<kDestinationBytes>(out);
      }
      Store<kDestinationBytes>(out, value);
    }
  }
}

template <size_t kSource, size_t kDestination, Mode kMode>
constexpr RowConverter DirectOrNull() {
  constexpr uint32_t kSourceBytes = gPixelByte[kSource], kDestinationBytes = gPixelByte[kDestination];
  // Here 1-byte sources are left to the byte tables and 2-byte to 1-byte pairs to the word table,
  // and kAlpha is built only for 4-byte sources. Every other combination gets a null entry.
  if constexpr (kSourceBytes >= 2 && kDestinationBytes >= 1 &&
                (kDestinationBytes >= 2 || kSourceBytes >= 3) && (kMode != kAlpha || kSourceBytes == 4)) {
    return &Direct<kSource, kDestination, kMode>;
  } else {
    return nullptr;
  }
}

using DirectRow = std::array<std::array<RowConverter, kModeCount>, kPixelTypeCount>;

template <size_t kSource, size_t... kDestination>
constexpr DirectRow MakeDirectRow(std::index_sequence<kDestination...>) {
  // The packs expand into a [source][destination][mode] table, built entirely at compile time.
  return {
      {{DirectOrNull<kSource, kDestination, kPlain>(), DirectOrNull<kSource, kDestination, kTransparent>(),
        DirectOrNull<kSource, kDestination, kAlpha>()}...}};
}

template <size_t... kSource>
constexpr std::array<DirectRow, kPixelTypeCount> MakeDirectTable(std::index_sequence<kSource...>) {
  return {MakeDirectRow<kSource>(std::make_index_sequence<kPixelTypeCount>())...};
}

constexpr auto kDirect = MakeDirectTable(std::make_index_sequence<kPixelTypeCount>());

// Both tables are indexed by pixel byte count, so slot 0 stays null.
constexpr RowConverter kCopy[5] = {nullptr, Copy<1>, Copy<2>, Copy<3>, Copy<4>};
constexpr RowConverter kTransparentCopy[5] = {nullptr, TransparentCopy<1>, TransparentCopy<2>,
                                              TransparentCopy<3>, TransparentCopy<4>};
constexpr RowConverter kFromByteTable[kModeCount][5] = {
    {nullptr, FromByteTable<1, kPlain>, FromByteTable<2, kPlain>, FromByteTable<3, kPlain>,
     FromByteTable<4, kPlain>},
    {nullptr, FromByteTable<1, kTransparent>, FromByteTable<2, kTransparent>, FromByteTable<3, kTransparent>,
     FromByteTable<4, kTransparent>},
    {}};

}  // namespace

RowConverter GetRowConverter(uint32_t sourceType, uint32_t destinationType, uint32_t flags,
                             uint32_t* needsTable) {
  const uint32_t sourceBytes = PixelBytes(sourceType), destinationBytes = PixelBytes(destinationType);
  // A type whose byte count is 0 has no converter.
  if (!sourceBytes || !destinationBytes) return nullptr;
  const bool tableAsked = *needsTable != 0;
  // kRowAlpha counts only for 4-byte sources and wins over kRowTransparent when both are set.
  const Mode mode = (flags & kRowAlpha) && sourceBytes == 4 ? kAlpha
                    : (flags & kRowTransparent)             ? kTransparent
                                                            : kPlain;
  // Converters for a type onto itself use no table, and *needsTable is left as the caller passed
  // it. The alpha case can only be 4-byte to 4-byte, so it blends with Direct.
  if (sourceType == destinationType && !tableAsked) {
    if (mode == kPlain) return kCopy[sourceBytes];
    if (mode == kTransparent) return kTransparentCopy[sourceBytes];
    return kDirect[sourceType][destinationType][kAlpha];
  }
  // A 1-byte source always goes through a table, whether or not one was asked for.
  if (sourceBytes == 1) {
    *needsTable = 1;
    return kFromByteTable[mode][destinationBytes];
  }
  // A 2-byte source never selects kAlpha, so kPlain or kTransparent covers every case.
  if (sourceBytes == 2 && destinationBytes == 1) {
    *needsTable = 1;
    return mode == kPlain ? FromWordTable<kPlain> : FromWordTable<kTransparent>;
  }
  // 16-bit to 16-bit changes are computed directly: the same results as the 65,536-entry table, without
  // its cache misses.
  if (tableAsked) return nullptr;
  // The remaining pairs have sources of at least 2 bytes, are not 2-byte to 1-byte, and use kAlpha
  // only with 4 bytes. Each one therefore meets DirectOrNull's test and gets a converter.
  return kDirect[sourceType][destinationType][mode];
}

}  // namespace engine
