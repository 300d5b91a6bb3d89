// A 16-bit page in memory with its span lists.
#include "engine/tests/span_page_fixture.h"

namespace engine::test {

SpanPage::SpanPage(int32_t width, int32_t height, uint32_t pixelType)
    : pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {
  surface.Pixels = reinterpret_cast<uint8_t*>(pixels.data());
  surface.Pitch = width * 2;
  surface.Width = width, surface.Height = height;
  surface.PixelType = pixelType;
  surface.ClipRight = width, surface.ClipBottom = height;
}

void SpanPage::Render() {
  lists.RenderSpans(true, false);
}

}  // namespace engine::test
