// Row converters for every pair of pixel formats, chosen once per call by GetRowConverter.
#include "engine/pixels/row_convert.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

enum Mode : uint32_t { kPlain, kTransparent, kAlpha, kModeCount };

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
  std::memcpy(destination, source, size_t{count} * kBytes);
}

template <uint32_t kBytes>
void TransparentCopy(const uint8_t* source, uint8_t* destination, uint32_t count, const void*,
                     const uint32_t*) {
  for (uint32_t i = 0; i < count; ++i, source += kBytes, destination += kBytes) {
    const uint32_t pixel = Load<kBytes>(source);
    Store<kBytes>(destination, pixel ? pixel : Load<kBytes>(destination));
  }
}

// Pixels per step of the block loops below: a fixed count that the compiler vectorises at -O2 too.
constexpr uint32_t kBlock = 16;

// A pixel of 1, 2, 3 or 4 bytes held in an integer of its size (3 bytes in 32 bits).
template <uint32_t kBytes>
using Lane = std::conditional_t<kBytes == 1, uint8_t, std::conditional_t<kBytes == 2, uint16_t, uint32_t>>;

// count pixels (at most kBlock) of a row into lanes.
template <uint32_t kBytes>
inline void LoadBlock(const uint8_t* row, Lane<kBytes>* lanes, uint32_t count) {
  if constexpr (kBytes == 3) {
    uint8_t bytes[kBlock * 3];
    std::memcpy(bytes, row, size_t{count} * 3);
    for (uint32_t i = 0; i < count; ++i) lanes[i] = Load<3>(bytes + i * 3);
  } else {
    for (uint32_t i = 0; i < count; ++i) std::memcpy(&lanes[i], row + i * kBytes, kBytes);
  }
}

// Lanes into count pixels (at most kBlock) of a row; 3-byte pixels packed four to three 32-bit words.
template <uint32_t kBytes>
inline void StoreBlock(uint8_t* row, const Lane<kBytes>* lanes, uint32_t count) {
  if constexpr (kBytes == 3) {
    uint32_t words[kBlock * 3 / 4];
    for (uint32_t i = 0; i < kBlock / 4; ++i) {
      const uint32_t a = lanes[4 * i] & 0xFFFFFF, b = lanes[4 * i + 1] & 0xFFFFFF,
                     c = lanes[4 * i + 2] & 0xFFFFFF, d = lanes[4 * i + 3] & 0xFFFFFF;
      words[3 * i] = a | b << 24;
      words[3 * i + 1] = b >> 8 | c << 16;
      words[3 * i + 2] = c >> 16 | d << 8;
    }
    std::memcpy(row, words, size_t{count} * 3);
  } else {
    for (uint32_t i = 0; i < count; ++i) std::memcpy(row + i * kBytes, &lanes[i], kBytes);
  }
}

// Runs convert(source lanes, destination lanes) on blocks of kBlock pixels copied into local arrays, so
// the compiler needs no overlap check (a row converted in place still reads each block before writing it).
// The destination lanes hold the destination's pixels first when kReadsDestination; the lanes past the end
// of a short last block are zero and not stored.
template <uint32_t kSourceBytes, uint32_t kDestinationBytes, bool kReadsDestination, typename Convert>
inline void ForEachBlock(const uint8_t* source, uint8_t* destination, uint32_t count, Convert convert) {
  const auto step = [&](uint32_t pixels) {
    Lane<kSourceBytes> in[kBlock];
    Lane<kDestinationBytes> out[kBlock];
    if (pixels < kBlock) {
      std::memset(in, 0, sizeof in);
      std::memset(out, 0, sizeof out);
    }
    LoadBlock<kSourceBytes>(source, in, pixels);
    if constexpr (kReadsDestination) LoadBlock<kDestinationBytes>(destination, out, pixels);
    convert(in, out);
    StoreBlock<kDestinationBytes>(destination, out, pixels);
    source += size_t{pixels} * kSourceBytes;
    destination += size_t{pixels} * kDestinationBytes;
  };
  uint32_t done = 0;
  for (; count - done >= kBlock; done += kBlock) step(kBlock);
  if (done < count) step(count - done);
}

// 1-byte sources: destination pixel = table[source byte].
template <uint32_t kDestinationBytes, Mode kMode>
void FromByteTable(const uint8_t* source, uint8_t* destination, uint32_t count, const void* table,
                   const uint32_t*) {
  const auto* entries = static_cast<const Lane<kDestinationBytes == 3 ? 4 : kDestinationBytes>*>(table);
  if constexpr (kMode == kPlain) {
    ForEachBlock<1, kDestinationBytes, false>(source, destination, count,
                                              [entries](const uint8_t* in, Lane<kDestinationBytes>* out) {
                                                for (uint32_t i = 0; i < kBlock; ++i) out[i] = entries[in[i]];
                                              });
  } else {
    for (uint32_t i = 0; i < count; ++i) {
      if (source[i]) {
        Store<kDestinationBytes>(destination + size_t{i} * kDestinationBytes, entries[source[i]]);
      }
    }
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
    destination[i] = bytes[pixel];
  }
}

// Shifts left by kShift bits, or right by -kShift.
template <int kShift, typename T>
constexpr T Shifted(T value) {
  if constexpr (kShift >= 0) {
    return static_cast<T>(value << kShift);
  } else {
    return static_cast<T>(value >> -kShift);
  }
}

// How far a channel moves from mask from to mask to: the top bits aligned, so that it is truncated when the
// destination field is narrower and gets zero low bits when wider (as unpacking and then packing does).
constexpr int FieldShift(uint32_t from, uint32_t to) {
  return (std::countr_zero(to) + std::popcount(to)) - (std::countr_zero(from) + std::popcount(from));
}

constexpr const uint32_t* kChannelMasks[3] = {gPixelRedMask, gPixelGreenMask, gPixelBlueMask};

// The destination bits filled by the channels that move by shift (a constant of each pair of formats).
template <uint32_t kSource, uint32_t kDestination>
consteval uint32_t BitsMovedBy(int shift) {
  uint32_t bits = 0;
  for (const uint32_t* masks : kChannelMasks) {
    const uint32_t from = masks[kSource], to = masks[kDestination];
    if (FieldShift(from, to) == shift) bits |= (shift >= 0 ? from << shift : from >> -shift) & to;
  }
  return bits;
}

// A pixel of a 2-, 3- or 4-byte layout moved into another (the unpacking and packing of the formats in one):
// one shift and mask per distinct channel shift. 16-bit pairs run on 16-bit lanes, so that a vector step
// handles eight or more pixels.
template <uint32_t kSource, uint32_t kDestination, typename T>
constexpr T MoveChannels(T pixel) {
  constexpr int kRed = FieldShift(gPixelRedMask[kSource], gPixelRedMask[kDestination]);
  constexpr int kGreen = FieldShift(gPixelGreenMask[kSource], gPixelGreenMask[kDestination]);
  constexpr int kBlue = FieldShift(gPixelBlueMask[kSource], gPixelBlueMask[kDestination]);
  T value = Shifted<kRed>(pixel) & static_cast<T>(BitsMovedBy<kSource, kDestination>(kRed));
  if constexpr (kGreen != kRed) {
    value |= Shifted<kGreen>(pixel) & static_cast<T>(BitsMovedBy<kSource, kDestination>(kGreen));
  }
  if constexpr (kBlue != kRed && kBlue != kGreen) {
    value |= Shifted<kBlue>(pixel) & static_cast<T>(BitsMovedBy<kSource, kDestination>(kBlue));
  }
  return value;
}

// One pixel of a 2-, 3- or 4-byte source into a 2-, 3- or 4-byte destination pixel under it; no branch, so
// that the block loop vectorises.
template <uint32_t kSource, uint32_t kDestination, Mode kMode>
inline uint32_t DirectPixel(uint32_t pixel, uint32_t under) {
  constexpr uint32_t kSourceBytes = gPixelByte[kSource];
  constexpr uint32_t kDestinationBytes = gPixelByte[kDestination];
  uint32_t value;
  if constexpr (kSourceBytes == 2 && kDestinationBytes == 2) {
    value = MoveChannels<kSource, kDestination>(static_cast<uint16_t>(pixel));
  } else if constexpr (kMode == kAlpha) {
    return (pixel >> 24) ? PackRgb<kDestination>(BlendColor(UnpackRgb<kDestination>(under),
                                                            UnpackRgb<kSource>(pixel), pixel >> 24))
                         : under;
  } else {
    value = MoveChannels<kSource, kDestination>(pixel);
    // 4-byte to 4-byte keeps the fourth byte; other destinations get 0 there.
    if constexpr (kSourceBytes == 4 && kDestinationBytes == 4) value |= pixel & 0xFF000000u;
  }
  if constexpr (kMode == kTransparent) value = pixel ? value : under;
  return value;
}

// Every pair of 2-, 3- and 4-byte sources into 2-, 3- and 4-byte pixels (and 3-, 4-byte into 1-byte ones
// by nearest palette entry): the source's channels unpacked and packed for the destination.
template <uint32_t kSource, uint32_t kDestination, Mode kMode>
void Direct(const uint8_t* source, uint8_t* destination, uint32_t count, const void*,
            const uint32_t* palette) {
  constexpr uint32_t kSourceBytes = gPixelByte[kSource];
  constexpr uint32_t kDestinationBytes = gPixelByte[kDestination];
  if constexpr (kDestinationBytes == 1) {
    NearestCache nearest(palette);
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t pixel = Load<kSourceBytes>(source + size_t{i} * kSourceBytes);
      uint32_t color = UnpackRgb<kSource>(pixel);
      if constexpr (kMode == kTransparent) {
        if (!pixel) continue;
      } else if constexpr (kMode == kAlpha) {
        if (!(pixel >> 24)) continue;
        color = BlendColor(palette[destination[i]], color, pixel >> 24);
      }
      destination[i] = static_cast<uint8_t>(nearest(color));
    }
  } else {
    ForEachBlock<kSourceBytes, kDestinationBytes, kMode != kPlain>(
        source, destination, count, [](const Lane<kSourceBytes>* in, Lane<kDestinationBytes>* out) {
          for (uint32_t i = 0; i < kBlock; ++i) {
            out[i] = static_cast<Lane<kDestinationBytes>>(
                DirectPixel<kSource, kDestination, kMode>(in[i], out[i]));
          }
        });
  }
}

#if defined(__x86_64__) || defined(__i386__)
#define ZANDOR_ROW_AVX2 1
// The same converter built for AVX2, run only where the processor has it.
template <uint32_t kSource, uint32_t kDestination, Mode kMode>
[[gnu::target("avx2"), gnu::flatten]] void DirectAvx2(const uint8_t* source, uint8_t* destination,
                                                      uint32_t count, const void* table,
                                                      const uint32_t* palette) {
  Direct<kSource, kDestination, kMode>(source, destination, count, table, palette);
}

// 16-bit pixels into 16-bit ones on AVX2: sixteen in one vector step (the compiler does not vectorise the
// block loop for AVX2 at -O2), the last few one by one. The vector stays inside this function: each channel
// moved by its field shift (a left and a right shift, one of them 0) and masked to its destination bits.
template <uint32_t kSource, uint32_t kDestination>
[[gnu::target("avx2")]] void Direct16Avx2(const uint8_t* source, uint8_t* destination, uint32_t count,
                                          const void*, const uint32_t*) {
  typedef uint16_t Vector __attribute__((vector_size(32)));
  struct sChannel {
    int Left, Right;
    uint16_t Bits;
  };
  constexpr auto kChannel = [](uint32_t from, uint32_t to) {
    const int shift = FieldShift(from, to);
    const uint32_t bits = (shift >= 0 ? from << shift : from >> -shift) & to;
    return sChannel{shift > 0 ? shift : 0, shift < 0 ? -shift : 0, static_cast<uint16_t>(bits)};
  };
  constexpr sChannel kRed = kChannel(gPixelRedMask[kSource], gPixelRedMask[kDestination]);
  constexpr sChannel kGreen = kChannel(gPixelGreenMask[kSource], gPixelGreenMask[kDestination]);
  constexpr sChannel kBlue = kChannel(gPixelBlueMask[kSource], gPixelBlueMask[kDestination]);
  constexpr uint32_t kStep = sizeof(Vector) / 2;
  uint32_t i = 0;
  for (; count - i >= kStep; i += kStep) {
    Vector pixels;
    std::memcpy(&pixels, source + size_t{i} * 2, sizeof pixels);
    const Vector moved = (((pixels << kRed.Left) >> kRed.Right) & kRed.Bits) |
                         (((pixels << kGreen.Left) >> kGreen.Right) & kGreen.Bits) |
                         (((pixels << kBlue.Left) >> kBlue.Right) & kBlue.Bits);
    std::memcpy(destination + size_t{i} * 2, &moved, sizeof moved);
  }
  for (; i < count; ++i) {
    uint16_t pixel;
    std::memcpy(&pixel, source + size_t{i} * 2, 2);
    pixel = MoveChannels<kSource, kDestination>(pixel);
    std::memcpy(destination + size_t{i} * 2, &pixel, 2);
  }
}
#endif

// The direct converter of a pair on a path; null where the pair has none (or, off the portable path, where
// it runs the portable one: AVX2 pays for 2-byte sources into 3- and 4-byte pixels and for plain 16-bit to
// 16-bit rows).
template <size_t kSource, size_t kDestination, Mode kMode, RowPath kPath>
constexpr RowConverter DirectOrNull() {
  constexpr uint32_t kSourceBytes = gPixelByte[kSource], kDestinationBytes = gPixelByte[kDestination];
  if constexpr (kPath == kRowPathPortable && kSourceBytes >= 2 && kDestinationBytes >= 1 &&
                (kDestinationBytes >= 2 || kSourceBytes >= 3) && (kMode != kAlpha || kSourceBytes == 4)) {
    return &Direct<kSource, kDestination, kMode>;
#ifdef ZANDOR_ROW_AVX2
  } else if constexpr (kPath == kRowPathAvx2 && kSourceBytes == 2 && kDestinationBytes >= 3 &&
                       kMode != kAlpha) {
    return &DirectAvx2<kSource, kDestination, kMode>;
  } else if constexpr (kPath == kRowPathAvx2 && kSourceBytes == 2 && kDestinationBytes == 2 &&
                       kMode == kPlain) {
    return &Direct16Avx2<kSource, kDestination>;
#endif
  } else {
    return nullptr;
  }
}

using DirectRow = std::array<std::array<RowConverter, kModeCount>, kPixelTypeCount>;

template <RowPath kPath, size_t kSource, size_t... kDestination>
constexpr DirectRow MakeDirectRow(std::index_sequence<kDestination...>) {
  return {{{DirectOrNull<kSource, kDestination, kPlain, kPath>(),
            DirectOrNull<kSource, kDestination, kTransparent, kPath>(),
            DirectOrNull<kSource, kDestination, kAlpha, kPath>()}...}};
}

template <RowPath kPath, size_t... kSource>
constexpr std::array<DirectRow, kPixelTypeCount> MakeDirectTable(std::index_sequence<kSource...>) {
  return {MakeDirectRow<kPath, kSource>(std::make_index_sequence<kPixelTypeCount>())...};
}

constexpr std::array<DirectRow, kPixelTypeCount> kDirect[kRowPathCount] = {
    MakeDirectTable<kRowPathPortable>(std::make_index_sequence<kPixelTypeCount>()),
    MakeDirectTable<kRowPathAvx2>(std::make_index_sequence<kPixelTypeCount>())};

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

bool RowPathAvailable(RowPath path) {
#ifdef ZANDOR_ROW_AVX2
  if (path == kRowPathAvx2) {
    static const bool avx2 = [] {
      __builtin_cpu_init();
      return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
  }
#endif
  return path == kRowPathPortable;
}

RowConverter GetRowConverter(uint32_t sourceType, uint32_t destinationType, uint32_t flags,
                             uint32_t* needsTable) {
  static const RowPath path = RowPathAvailable(kRowPathAvx2) ? kRowPathAvx2 : kRowPathPortable;
  return GetRowConverterOnPath(path, sourceType, destinationType, flags, needsTable);
}

RowConverter GetRowConverterOnPath(RowPath path, uint32_t sourceType, uint32_t destinationType,
                                   uint32_t flags, uint32_t* needsTable) {
  const uint32_t sourceBytes = PixelBytes(sourceType), destinationBytes = PixelBytes(destinationType);
  if (!sourceBytes || !destinationBytes) return nullptr;
  const bool tableAsked = *needsTable != 0;
  const Mode mode = (flags & kRowAlpha) && sourceBytes == 4 ? kAlpha
                    : (flags & kRowTransparent)             ? kTransparent
                                                            : kPlain;
  if (sourceType == destinationType && !tableAsked) {
    if (mode == kPlain) return kCopy[sourceBytes];
    if (mode == kTransparent) return kTransparentCopy[sourceBytes];
    return kDirect[kRowPathPortable][sourceType][destinationType][kAlpha];
  }
  if (sourceBytes == 1) {
    *needsTable = 1;
    return kFromByteTable[mode][destinationBytes];
  }
  if (sourceBytes == 2 && destinationBytes == 1) {
    *needsTable = 1;
    return mode == kPlain ? FromWordTable<kPlain> : FromWordTable<kTransparent>;
  }
  // 16-bit to 16-bit changes are computed directly: the same results as the 65,536-entry table, without
  // its cache misses.
  if (tableAsked) return nullptr;
  const RowConverter own = path < kRowPathCount ? kDirect[path][sourceType][destinationType][mode] : nullptr;
  return own ? own : kDirect[kRowPathPortable][sourceType][destinationType][mode];
}

}  // namespace engine
