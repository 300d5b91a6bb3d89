// Map objects drawn on a page: the theme banks they take their pictures from, in the display's pixel format,
// and the editor font special items write their numbers with.
#pragma once

#include <cstdint>

#include "mapdoc/map_grid.h"
#include "mapdoc/object_banks.h"

namespace engine {
class cBANKREAD;
class cFONT;
class cPAGE;
struct cPICDATA;
}  // namespace engine

namespace mapdoc {

class cMapListObject;
class cPlacedObject;
class cSPEITEM;

// A theme bank file as an object bank (the file not owned): pictures and picture lists, unpacked and
// converted to the display's pixel format.
class cDisplayObjectBank final : public cObjectBank {
 public:
  explicit cDisplayObjectBank(engine::cBANKREAD* bank) : bank_(bank) {}
  sEntry TakeEntry(uint32_t index) override;

 private:
  engine::cBANKREAD* bank_;
};

// The font special items write their numbers with (not owned; null writes none).
extern engine::cFONT* gEditorFont;

// Draws a picture at a place with its depth as the span id, pixels of value 0 left out; nothing for null.
void DrawObjectPicture(engine::cPAGE* page, engine::cPICDATA* picture, const sDrawPlace& place);

// Draw an object at its cell's place and depth for a view offset (kOffsetsInCells or kOffsetsInPixels).
// A lot: frame owner + 1 of its list (0 without an owner), an empty lot losing its owner first; a special
// spot: its single picture; scenery and world scenes: the current frame of their list.
void DrawMapObject(engine::cPAGE* page, cPlacedObject& object, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels);
// A list object: the current frame of its list.
void DrawMapObject(engine::cPAGE* page, const cMapListObject& object, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels);
// A special item: the current frame, and its number in decimal with gEditorFont 20 pixels right of and
// below it.
void DrawMapObject(engine::cPAGE* page, const cSPEITEM& item, int32_t offsetX, int32_t offsetY,
                   uint32_t offsetsInPixels);

}  // namespace mapdoc
