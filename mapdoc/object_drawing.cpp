// Map objects drawn on a page from the theme banks.
#include "mapdoc/object_drawing.h"

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/placed_objects.h"
#include "mapdoc/theme_display.h"

namespace mapdoc {

engine::cFONT* gEditorFont = nullptr;

cObjectBank::sEntry cDisplayObjectBank::TakeEntry(uint32_t index) {
  if (!bank_) return {};
  // Entries come back unpacked and converted to the display's pixel type, ready to draw.
  void* block = bank_->GetEntry(index, engine::kBankUnpack | engine::kBankConvert, DisplayPixelType());
  const uint32_t tag = engine::BlockTag(block, engine::BlockSize(block));
  // Sounds, fonts and data blocks are no pictures to draw.
  if (tag == engine::kPicTag || tag == engine::kPicLinkTag) return {block, engine::FreeBankEntry};
  // Anything else is freed at once, so a caller is only ever handed a picture or a picture list.
  engine::FreeBankEntry(block);
  return {};
}

void DrawObjectPicture(engine::cPAGE* page, engine::cPICDATA* picture, const sDrawPlace& place) {
  // A null page or picture, such as a missing frame or an unopened bank, draws nothing, so callers
  // can pass lookups straight through.
  if (!page || !picture) return;
  // Depths beyond 16 bits (rows past 64 of a view offset in pixels) wrap like the page's ids.
  page->DrawPicture(picture, place.x, place.y, engine::kDrawKeyZero, static_cast<uint16_t>(place.depth),
                    nullptr);
}

void DrawMapObject(engine::cPAGE* page, cPlacedObject& object, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels) {
  // The place is worked out once for every kind; a kind not listed below draws nothing.
  const sDrawPlace place = CellDrawPlace(object.x, object.y, offsetX, offsetY, offsetsInPixels);
  switch (object.Kind()) {
    case kKindBuildin: {
      auto& lot = static_cast<cBUILDIN&>(object);
      // This changes the object itself, so an empty lot never keeps a seat, and it then draws
      // frame 0.
      if (lot.buildingType == 0) lot.owner = -1;
      // Owner -1 gives frame 0 and seats 0-11 give frames 1-12; the cast makes -1 + 1 wrap to 0.
      DrawObjectPicture(page, lot.picture.ListFrame(static_cast<uint32_t>(lot.owner) + 1), place);
      break;
    }
    case kKindSpecial:
      // A special spot holds a single picture, so its list lookups would be null.
      DrawObjectPicture(page, object.picture.Picture(), place);
      break;
    case kKindScenery:
    case kKindWScene:
      // Scenery and world scenes animate by the list's current frame.
      DrawObjectPicture(page, object.picture.CurrentFrame(), place);
      break;
  }
}

void DrawMapObject(engine::cPAGE* page, const cMapListObject& object, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels) {
  DrawObjectPicture(page, object.picture.CurrentFrame(),
                    CellDrawPlace(object.x, object.y, offsetX, offsetY, offsetsInPixels));
}

void DrawMapObject(engine::cPAGE* page, const cSPEITEM& item, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels) {
  // The picture goes first, and the number is drawn after it with the same depth.
  DrawMapObject(page, static_cast<const cMapListObject&>(item), offsetX, offsetY, offsetsInPixels);
  // Without a page or a font, only the picture is drawn.
  if (!page || !gEditorFont) return;
  const sDrawPlace place = CellDrawPlace(item.x, item.y, offsetX, offsetY, offsetsInPixels);
  // The text sits 20 pixels from the picture's top-left corner; e.g. a picture at (80, 41) writes
  // its number at (100, 61).
  page->DrawText(gEditorFont, place.x + 20, place.y + 20, 0, static_cast<uint16_t>(place.depth), nullptr,
                 "%u", item.Number());
}

}  // namespace mapdoc
