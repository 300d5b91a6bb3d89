// The sample world's pictures drawn over a ground.
#include "tools/tests/drawn_picture_fixture.h"

#include <algorithm>

#include "engine/display/page_draw.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"

namespace tools::test {

// The ground packed as the page stores it in RGB 565, so a drawn pixel equal to it is one the
// picture left uncovered.
const uint16_t kGround = static_cast<uint16_t>(engine::PackRgb<engine::PT_RGB_565>(kGroundColour));

sDrawnPicture::sDrawnPicture(engine::cPICDATA* picture) : width(static_cast<int32_t>(picture->Width)) {
  const auto height = static_cast<int32_t>(picture->Height);
  pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  engine::sSpanSurface surface;
  surface.Pixels = reinterpret_cast<uint8_t*>(pixels.data());
  // Pitch counts bytes, two for each 565 pixel.
  surface.Pitch = width * 2;
  surface.Width = width, surface.Height = height;
  surface.PixelType = engine::PT_RGB_565;
  surface.ClipRight = width, surface.ClipBottom = height;
  uint32_t flags = 0;
  engine::cSPANLISTS lists(&surface, &flags);
  // The ground fills the whole page first, so any pixel the picture leaves untouched reads back as
  // kGround.
  engine::FillRect(&lists, kGroundColour, 0, 0, width, height, 0, 0, nullptr);
  // Drawing at minus the picture's offset puts its top-left at the page's corner, matching the
  // page size taken from its width and height.
  engine::DrawPicture(&lists, picture, -picture->OffsetX, -picture->OffsetY, 0, 0, nullptr);
  lists.RenderSpans(true, false);
}

std::vector<engine::cPICDATA*> Frames(void* entry) {
  std::vector<engine::cPICDATA*> frames;
  // A null entry gives no frames.
  if (!entry) return frames;
  const uint32_t size = static_cast<engine::cPICDATA*>(entry)->Size;
  // A frame list is tried before a single picture; an entry that passes neither check gives no
  // frames.
  if (engine::CheckPicLink(entry, size)) {
    auto* list = static_cast<engine::cPICLINK*>(entry);
    for (uint32_t f = 0; f < list->FrameCount; ++f) frames.push_back(list->Frame(f));
  } else if (engine::CheckPicData(entry, size)) {
    frames.push_back(static_cast<engine::cPICDATA*>(entry));
  }
  return frames;
}

const client::sStartupBank& BankOf(engine::cBANKREAD** global) {
  const auto banks = client::StartupBanks();
  // Banks are matched by the address of their global, not by content.
  return *std::find_if(banks.begin(), banks.end(),
                       [global](const auto& bank) { return bank.Global == global; });
}

}  // namespace tools::test
