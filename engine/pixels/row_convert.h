// Row converters: one routine per pair of pixel formats turning a row of pixels into another format.
#pragma once

#include <cstdint>

namespace engine {

// Converter options.
constexpr uint32_t kRowAlpha = 0x80;         // 4-byte sources: blend by the top byte
constexpr uint32_t kRowTransparent = 0x100;  // a zero source pixel leaves the destination

// Converts count pixels. table: the conversion table of the pair (or null); palette: for 3- and 4-byte
// sources written as 1-byte pixels, the 256 entries to match against.
using RowConverter = void (*)(const uint8_t* source, uint8_t* destination, uint32_t count, const void* table,
                              const uint32_t* palette);

// The converter for a pair, or null for a pair it does not serve. needsTable is in/out: the caller passes
// 1 to ask for a table converter (a null answer when the pair uses none); it is set to 1 when the
// converter reads a conversion table.
RowConverter GetRowConverter(uint32_t sourceType, uint32_t destinationType, uint32_t flags,
                             uint32_t* needsTable);

// Code paths of the converters, all with the same results: the portable loops, and some of them built for
// AVX2. GetRowConverter takes the fastest path the processor runs.
enum RowPath : uint32_t { kRowPathPortable, kRowPathAvx2, kRowPathCount };
bool RowPathAvailable(RowPath path);
// GetRowConverter on one path; the portable converter where the path has none of its own.
RowConverter GetRowConverterOnPath(RowPath path, uint32_t sourceType, uint32_t destinationType,
                                   uint32_t flags, uint32_t* needsTable);

}  // namespace engine
