// Pixel-block conversion through the row converters, and the cache of conversion tables they read.
#pragma once

#include <cstdint>

namespace engine {

class cPALETTE;

struct sRowConvert {
  uint32_t sourceType;
  cPALETTE* sourcePalette;
  uint8_t* destination;
  int32_t destinationPitch;
  uint32_t destinationType;
  cPALETTE* destinationPalette;
  uint32_t width;
  uint32_t height;
  uint32_t flags;  // converter options (engine/row_convert.h)
};

// Converts width x height pixels from source (rows pitch bytes apart); 1 after converting, 0 when the pair
// has no converter or a needed table cannot be made (nothing is written then).
uint32_t ConvertPixelRows(const void* source, int32_t sourcePitch, const sRowConvert& convert);

// One cached conversion table; the cache keeps at most kMaxTables, evicting the least recently used.
class cTABDATA {
 public:
  static constexpr uint32_t kMaxTables = 8;

  // The table for a pair of formats and palettes, owned by the cache; null for a pair without tables or
  // when memory runs out.
  static const void* Get(uint32_t sourceType, uint32_t destinationType, cPALETTE* sourcePalette,
                         cPALETTE* destinationPalette);
  // Frees every cached table.
  static void FreeAll();
  static uint32_t Count() { return count_; }

  cTABDATA(const cTABDATA&) = delete;
  cTABDATA& operator=(const cTABDATA&) = delete;

  cTABDATA* previous = nullptr;
  cTABDATA* next = nullptr;
  uint32_t key = 0;
  uint32_t age = 0;
  uint32_t sourceType = 0;
  uint32_t destinationType = 0;
  int32_t sourceChecksum = 0;
  int32_t destinationChecksum = 0;
  void* table = nullptr;

 private:
  cTABDATA(uint32_t source, uint32_t destination, int32_t sourceSum, int32_t destinationSum);
  ~cTABDATA();
  // Fills the table from the palettes' current entries (null for formats without a palette).
  bool Build(const uint32_t* sourceEntries, const uint32_t* destinationEntries);

  static cTABDATA* head_;
  static cTABDATA* tail_;
  static uint32_t count_;
};

}  // namespace engine
