// 256-colour palettes with up to eight timed effects (fades and rotations) applied when read.
#pragma once

#include <cstdint>

namespace engine {

class cEVENT;
class cPALETTE;

constexpr uint32_t kPaletteEntries = 256;
constexpr uint32_t kPaletteEffectSlots = 8;

// Effect kinds: rotate a range, or blend a range with the level moving as named.
enum : uint32_t {
  kEffectRotate = 1,
  kEffectBlendStopBelow = 2,  // stops when the level falls below 0
  kEffectBlendStopAbove = 3,  // stops when the level rises above 256
  kEffectBlendLoopDown = 4,   // below 0 starts again at 256
  kEffectBlendLoopUp = 5,     // above 256 starts again at 0
  kEffectBlendBackForth = 6,  // bounces between 0 and 256
};

struct sPaletteEffect {
  uint32_t kind;
  const uint32_t* sourceEntries;  // blend target, or null
  cPALETTE* sourcePalette;        // blend target when sourceEntries is null
  uint32_t color;                 // blend target when both are null
  uint32_t first;
  uint32_t count;
  int32_t step;
  uint32_t interval;
  int32_t level;  // 0-256 for blends, places for a rotation
  uint32_t nextTime;
};

class cPALETTE {
 public:
  // The 3-3-2 colours.
  cPALETTE();
  explicit cPALETTE(uint32_t color);
  explicit cPALETTE(const uint32_t* entries);
  cPALETTE(const cPALETTE& other);
  cPALETTE& operator=(const cPALETTE& other);
  virtual ~cPALETTE();

  // The current entries, effects applied; valid until the palette changes or is destroyed.
  const uint32_t* GetEntries();
  // Checksum of the current entries; never -1.
  int32_t GetChecksum();
  // Slot 1-8 stops that effect, 0 all; 0 for any other number, else 1.
  uint32_t StopEffect(uint32_t slot);
  // Makes the effect timer while effects are active, deletes it otherwise.
  void UpdateEffectTimer();
  // The effect timer's callback: advances every due effect.
  static uint32_t EffectTick(cEVENT* event);

  uint32_t Entries[kPaletteEntries];
  uint32_t* TargetPal = nullptr;
  cEVENT* EffectEventObj = nullptr;
  int32_t ChecksumCache = -1;
  uint32_t EffectDirty = 0;
  uint32_t EffectMask = 0;
  sPaletteEffect Effects[kPaletteEffectSlots] = {};

 private:
  void TakeEffects(const cPALETTE& other);
};

// Range operations on 256 entries; ranges are clipped to the 256 entries.
void BlendPaletteRange(uint32_t* entries, uint32_t first, uint32_t count, int32_t level,
                       const uint32_t* source);
void BlendPaletteRangeToColor(uint32_t* entries, uint32_t first, uint32_t count, int32_t level,
                              uint32_t color);
int32_t RotatePaletteRange(uint32_t* entries, uint32_t first, uint32_t count, int32_t shift);

}  // namespace engine
