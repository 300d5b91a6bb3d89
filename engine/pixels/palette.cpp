// 256-colour palettes and their timed effects.
#include "engine/pixels/palette.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/base/heap_block.h"
#include "engine/pixels/pixel_format.h"
#include "engine/base/sys_event.h"
#include "platform/clock.h"

namespace engine {

namespace {

constexpr uint32_t kPaletteBytes = kPaletteEntries * 4;

// Clips a range to the 256 entries; returns its count.
uint32_t ClipRange(uint32_t first, uint32_t count) {
  // Example: first 250 with count 10 gives 6, which is entries 250-255. A first of 256 or more
  // gives 0, so the callers' loops do nothing.
  if (first >= kPaletteEntries) return 0;
  return std::min(count, kPaletteEntries - first);
}

// BlendChannel blends the red, green and blue bytes separately, and bits 24-31 of the result are
// always zero. Callers pass only levels 1-255 because they handle 0 and 256 themselves.
uint32_t BlendEntry(uint32_t target, uint32_t source, uint32_t level) {
  return BlendChannel(target & 0xFF, source & 0xFF, level) |
         BlendChannel((target >> 8) & 0xFF, (source >> 8) & 0xFF, level) << 8 |
         BlendChannel((target >> 16) & 0xFF, (source >> 16) & 0xFF, level) << 16;
}

}  // namespace

cPALETTE::cPALETTE() {
  // Entry i gets the 3-3-2 colour of i. For example, entry 0xFF is 0xC0E0E0: red 0xE0, green 0xE0,
  // blue 0xC0.
  for (uint32_t i = 0; i < kPaletteEntries; ++i) Entries[i] = Rgb332Color(i);
}

cPALETTE::cPALETTE(uint32_t color) {
  for (uint32_t& entry : Entries) entry = color & 0xFFFFFF;
}

cPALETTE::cPALETTE(const uint32_t* entries) {
  for (uint32_t i = 0; i < kPaletteEntries; ++i) Entries[i] = entries[i] & 0xFFFFFF;
}

cPALETTE::cPALETTE(const cPALETTE& other) {
  std::memcpy(Entries, other.Entries, sizeof(Entries));
  // The new palette starts with no target buffer and no timer, so TakeEffects allocates its own
  // buffer and event instead of sharing the other's.
  TakeEffects(other);
}

cPALETTE& cPALETTE::operator=(const cPALETTE& other) {
  if (this == &other) return *this;
  std::memcpy(Entries, other.Entries, sizeof(Entries));
  TakeEffects(other);
  return *this;
}

cPALETTE::~cPALETTE() {
  // Stopping all effects frees the target buffer and deletes the timer event whose user points at
  // this palette.
  StopEffect(0);
  BlockFree(TargetPal);
}

// The effect slots are copied as they are, so sourcePalette pointers still name the same palettes
// as in other. A failed allocation marks this palette dirty so that GetEntries rebuilds it. So
// does copying from a palette with no built target while effects are active. The final call makes
// or deletes this palette's own timer to match the copied mask.
void cPALETTE::TakeEffects(const cPALETTE& other) {
  ChecksumCache = other.ChecksumCache;
  EffectDirty = other.EffectDirty;
  EffectMask = other.EffectMask;
  std::memcpy(Effects, other.Effects, sizeof(Effects));
  if (other.TargetPal) {
    if (!TargetPal) TargetPal = static_cast<uint32_t*>(BlockAlloc(kPaletteBytes));
    if (TargetPal) {
      std::memcpy(TargetPal, other.TargetPal, kPaletteBytes);
    } else {
      EffectDirty = 1;  // rebuilt at the next read
    }
  } else {
    BlockFree(TargetPal);
    TargetPal = nullptr;
    if (EffectMask) EffectDirty = 1;
  }
  UpdateEffectTimer();
}

const uint32_t* cPALETTE::GetEntries() {
  if (!EffectMask) return Entries;
  if (!EffectDirty && TargetPal) return TargetPal;
  if (!TargetPal) {
    TargetPal = static_cast<uint32_t*>(BlockAlloc(kPaletteBytes));
    if (!TargetPal) return Entries;  // out of memory: the base entries, effects not shown
  }
  ChecksumCache = -1;
  EffectDirty = 0;
  std::memcpy(TargetPal, Entries, kPaletteBytes);
  // All blends are applied first, in slot order, and then every rotation, so rotations move
  // colours that are already blended. A blend's target is a raw entry array if there is one, else
  // another palette's current entries, else a flat colour. A sourcePalette equal to this palette
  // falls through to the colour, which keeps the call from recursing into itself.
  for (uint32_t slot = 0; slot < kPaletteEffectSlots; ++slot) {
    const sPaletteEffect& effect = Effects[slot];
    if (!(EffectMask & (1u << slot)) || effect.kind == kEffectRotate) continue;
    if (effect.sourceEntries) {
      BlendPaletteRange(TargetPal, effect.first, effect.count, effect.level, effect.sourceEntries);
    } else if (effect.sourcePalette && effect.sourcePalette != this) {
      BlendPaletteRange(TargetPal, effect.first, effect.count, effect.level,
                        effect.sourcePalette->GetEntries());
    } else {
      BlendPaletteRangeToColor(TargetPal, effect.first, effect.count, effect.level, effect.color);
    }
  }
  for (uint32_t slot = 0; slot < kPaletteEffectSlots; ++slot) {
    const sPaletteEffect& effect = Effects[slot];
    if ((EffectMask & (1u << slot)) && effect.kind == kEffectRotate) {
      RotatePaletteRange(TargetPal, effect.first, effect.count, effect.level);
    }
  }
  return TargetPal;
}

int32_t cPALETTE::GetChecksum() {
  if (ChecksumCache != -1 && !(EffectMask && EffectDirty)) return ChecksumCache;
  const uint32_t* entries = GetEntries();
  uint32_t sum = 0;
  // Entry i-1 is rotated left by i % 32: entry 0 by 1, and entries 31 and 255 by 0.
  for (uint32_t i = kPaletteEntries; i >= 1; --i) sum += std::rotl(entries[i - 1], static_cast<int>(i % 32));
  // A sum of 0xFFFFFFFF would read as -1, the not-computed mark, so it becomes -2.
  ChecksumCache = sum == 0xFFFFFFFFu ? -2 : static_cast<int32_t>(sum);
  return ChecksumCache;
}

uint32_t cPALETTE::StopEffect(uint32_t slot) {
  // Slots are numbered from 1 here, so slot 3 clears mask bit 2 (0x4). Clearing all slots leaves
  // EffectDirty 0, because GetEntries then returns the base entries. Clearing one slot marks the
  // remaining effects for reapplication. A slot that was not running still returns 1.
  if (slot > kPaletteEffectSlots) return 0;
  if (slot == 0) {
    if (EffectMask) {
      EffectMask = 0;
      ChecksumCache = -1;
      EffectDirty = 0;
    }
  } else if (EffectMask & (1u << (slot - 1))) {
    EffectMask &= ~(1u << (slot - 1));
    ChecksumCache = -1;
    EffectDirty = 1;
  }
  if (!EffectMask) {
    BlockFree(TargetPal);
    TargetPal = nullptr;
  }
  UpdateEffectTimer();
  return 1;
}

void cPALETTE::UpdateEffectTimer() {
  if (EffectMask && !EffectEventObj) {
    EffectEventObj = new cEVENT(EffectTick, kEventOwnerKept);
    EffectEventObj->user = this;
    EffectEventObj->SetInterval(1);
    EffectEventObj->Enable();
  } else if (!EffectMask && EffectEventObj) {
    delete std::exchange(EffectEventObj, nullptr);
  }
}

uint32_t cPALETTE::EffectTick(cEVENT* event) {
  auto* palette = static_cast<cPALETTE*>(event->user);
  if (!palette->EffectMask) return 0;
  const uint32_t now = platform::TimeMilliseconds();
  for (uint32_t slot = 0; slot < kPaletteEffectSlots; ++slot) {
    sPaletteEffect& effect = palette->Effects[slot];
    // A slot is due when now has reached nextTime. The check uses the signed difference so that it
    // still works when the clock wraps: now 5 and nextTime 0xFFFFFFF0 differ by 21, so that slot
    // is due.
    if (!(palette->EffectMask & (1u << slot)) || static_cast<int32_t>(now - effect.nextTime) < 0) continue;
    effect.nextTime = now + effect.interval;
    palette->EffectDirty = 1;
    // In 32 bits with wrap-around, so that a long-running rotation cannot overflow.
    effect.level =
        static_cast<int32_t>(static_cast<uint32_t>(effect.level) + static_cast<uint32_t>(effect.step));
    switch (effect.kind) {
      case kEffectRotate:
        // C++ % keeps the sign, so a negative step leaves level between -(count-1) and 0, and
        // RotatePaletteRange normalises that. Example: count 16, level 15 and step 3 give 18, then
        // 2.
        effect.level = effect.count ? effect.level % static_cast<int32_t>(effect.count) : 0;
        break;
      case kEffectBlendStopBelow:
        if (effect.level < 0) {
          palette->EffectMask &= ~(1u << slot);
          effect.level = 256;
        }
        break;
      case kEffectBlendStopAbove:
        if (effect.level > 256) {
          palette->EffectMask &= ~(1u << slot);
          effect.level = 0;
        }
        break;
      case kEffectBlendLoopDown:
        if (effect.level < 0) effect.level = 256;
        break;
      case kEffectBlendLoopUp:
        if (effect.level > 256) effect.level = 0;
        break;
      case kEffectBlendBackForth:
        // Example: level 250 with step 10 gives 260, which is clamped to 256, and the step becomes
        // -10.
        if (effect.level < 0 || effect.level > 256) {
          effect.level = effect.level < 0 ? 0 : 256;
          effect.step = -effect.step;
        }
        break;
      default:
        break;
    }
  }
  if (palette->EffectMask) return palette->EffectMask;
  palette->ChecksumCache = -1;
  palette->UpdateEffectTimer();
  return 0;
}

void BlendPaletteRange(uint32_t* entries, uint32_t first, uint32_t count, int32_t level,
                       const uint32_t* source) {
  count = ClipRange(first, count);
  // The range is clipped before the level is checked. A level of 0 or less leaves the range
  // unchanged, and 256 or more copies the source entries verbatim. source is read at the same
  // indices, so it needs entries up to first + count.
  if (level <= 0) return;
  for (uint32_t i = first; i < first + count; ++i) {
    entries[i] = level >= 256 ? source[i] : BlendEntry(entries[i], source[i], static_cast<uint32_t>(level));
  }
}

void BlendPaletteRangeToColor(uint32_t* entries, uint32_t first, uint32_t count, int32_t level,
                              uint32_t color) {
  count = ClipRange(first, count);
  if (level <= 0) return;
  for (uint32_t i = first; i < first + count; ++i) {
    entries[i] = level >= 256 ? color : BlendEntry(entries[i], color, static_cast<uint32_t>(level));
  }
}

int32_t RotatePaletteRange(uint32_t* entries, uint32_t first, uint32_t count, int32_t shift) {
  count = ClipRange(first, count);
  if (shift == 0 || count == 0) return shift;
  // A positive shift moves entries toward higher indices: the last ones wrap to the front.
  const int64_t places = ((int64_t{shift} % count) + count) % count;
  std::rotate(entries + first, entries + first + (count - places), entries + first + count);
  return shift;
}

}  // namespace engine
