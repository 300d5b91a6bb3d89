// Text styles: cell size, gaps, colour passes and their colours, as panels hand them to fonts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// StyleCode pass bits.
constexpr int32_t kStyleBox = 0x01;
constexpr int32_t kStyleSecond = 0x02;
constexpr int32_t kStyleThird = 0x04;
constexpr int32_t kStyleSecondRing = 0x10;  // the second pass draws the outline ring
constexpr int32_t kStyleThirdRing = 0x20;
constexpr int32_t kStylePassBits = 0x37;

struct sTextStyle {
  int32_t CellWidth;
  int32_t CellHeight;  // 0: CellWidth
  int32_t CharGap;
  int32_t LineGap;
  int32_t StyleCode;
  int32_t BoxColor, BoxStep;  // colour value and per-row step of each pass
  int32_t Color2, Color2Step;
  int32_t Color3, Color3Step;
  int32_t Pass3OffsetX, Pass3OffsetY;

  int32_t Height() const { return CellHeight ? CellHeight : CellWidth; }
};
static_assert(sizeof(sTextStyle) == 52 && offsetof(sTextStyle, Pass3OffsetY) == 48);

// The style of a font made without one.
constexpr sTextStyle kDefaultTextStyle = {15, 15, 0, 0, 3, 0, 0, 0xFFFFFF, 0, 0x808080, 0, 0, 0};

}  // namespace engine
