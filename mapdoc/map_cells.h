// The two 32-bit cell words of a map: the face word of MapData and the object word of MapSym.
#pragma once

#include <cstdint>

namespace mapdoc {

// A MapData word: ground face, road, lot link and forbidden exits.
struct sMapDataCell {
  uint32_t word;

  static constexpr uint32_t kFaceCodeMask = 0xFF;
  static constexpr uint32_t kFaceVariantMask = 0x700;
  static constexpr uint32_t kRoadBit = 0x800;
  static constexpr uint32_t kRoadExitsMask = 0xF000;
  static constexpr uint32_t kWayVariantMask = 0x70000;
  static constexpr uint32_t kLotLinkBit = 0x80000;
  static constexpr uint32_t kLotDirectionMask = 0x300000;
  static constexpr uint32_t kForbiddenExitsMask = 0xF000000;
  // The bits a theme fit rewrites.
  static constexpr uint32_t kThemeBitsMask = 0x7FFFF;

  constexpr uint32_t FaceCode() const { return word & kFaceCodeMask; }
  // Base (0-3) of the ground at the side in direction k.
  constexpr uint32_t FaceBase(uint32_t k) const { return (word >> (2 * k)) & 3; }
  constexpr uint32_t FaceVariant() const { return (word >> 8) & 7; }
  constexpr bool IsRoad() const { return (word & kRoadBit) != 0; }
  constexpr uint32_t RoadExits() const { return (word >> 12) & 0xF; }
  constexpr uint32_t WayVariant() const { return (word >> 16) & 7; }
  constexpr bool IsLotLink() const { return (word & kLotLinkBit) != 0; }
  constexpr uint32_t LotDirection() const { return (word >> 20) & 3; }
  constexpr uint32_t ForbiddenExits() const { return (word >> 24) & 0xF; }
  // A walker may leave in direction k through an exit that is not forbidden.
  constexpr bool CanLeave(uint32_t k) const { return ((RoadExits() & ~ForbiddenExits()) >> k) & 1; }

  // The face code of plain ground of base b: all four sides b.
  static constexpr uint32_t PlainFace(uint32_t b) { return (b & 3) * 85; }
};

// Object kinds of a MapSym word.
enum : uint32_t {
  kKindNone = 0,
  kKindSpecial = 1,
  kKindScenery = 2,
  kKindWScene = 3,
  kKindBuildin = 4,
};

// A MapSym word: the placed object on the cell and the counts of movable things there.
struct sMapSymCell {
  uint32_t word;

  static constexpr uint32_t kObjectIndexMask = 0x7FF;
  static constexpr uint32_t kKindMask = 0x3800;
  static constexpr uint32_t kObjectMask = kObjectIndexMask | kKindMask;
  static constexpr uint32_t kPlayerUnit = 0x10000;
  static constexpr uint32_t kNpcUnit = 0x100000;
  static constexpr uint32_t kItemUnit = 0x1000000;
  static constexpr uint32_t kSpeItemUnit = 0x10000000;
  static constexpr uint32_t kPlayerMask = 0xF0000;
  static constexpr uint32_t kNpcMask = 0xF00000;
  static constexpr uint32_t kItemMask = 0xF000000;
  static constexpr uint32_t kSpeItemMask = 0xF0000000;

  constexpr uint32_t ObjectIndex() const { return word & kObjectIndexMask; }
  constexpr uint32_t Kind() const { return (word >> 11) & 7; }
  constexpr uint32_t Players() const { return (word >> 16) & 0xF; }
  constexpr uint32_t Npcs() const { return (word >> 20) & 0xF; }
  constexpr uint32_t Items() const { return (word >> 24) & 0xF; }
  constexpr uint32_t SpeItems() const { return word >> 28; }
  // Rewrites bits 0-13 with an object's index and kind.
  constexpr void SetObject(uint32_t index, uint32_t kind) {
    word = (word & ~kObjectMask) | (index & kObjectIndexMask) | ((kind & 7) << 11);
  }
  constexpr void ClearObject() { word &= ~kObjectMask; }
  // One unit (+1 or -1) more or less of a count; the four-bit counts never pass 0 or 15, which would spill
  // into their neighbours.
  constexpr void Count(uint32_t unit, int delta) {
    const uint32_t count = (word / unit) & 0xF;
    if (delta > 0 && count < 15) word += unit;
    if (delta < 0 && count > 0) word -= unit;
  }
};

static_assert(sizeof(sMapDataCell) == 4);
static_assert(sizeof(sMapSymCell) == 4);

}  // namespace mapdoc
