// A 16-bit page in memory with its span lists, for tests that draw through spans.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/span_list.h"

namespace engine::test {

struct SpanPage {
  std::vector<uint16_t> pixels;
  sSpanSurface surface;
  uint32_t flags = 0;
  cSPANLISTS lists{&surface, &flags};

  SpanPage(int32_t width, int32_t height, uint32_t pixelType);
  uint16_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * surface.Width + x)]; }
  // Renders in full what was recorded.
  void Render();
};

}  // namespace engine::test
