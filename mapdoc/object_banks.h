// The theme's object banks and the editor font that map objects draw with, and the bank entry an object
// holds.
#pragma once

#include <cstdint>
#include <memory>

#include "mapdoc/map_grid.h"

namespace engine {
class cBANKREAD;
class cFONT;
class cPAGE;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace mapdoc {

// The current theme's banks A to H (not owned; null while none is open). Objects take their entries when
// they are made, turned or read, so a bank is set before the objects that draw from it.
extern engine::cBANKREAD* gBuildinBank;  // A: lots, a list per type and facing, frame owner + 1
extern engine::cBANKREAD* gSpecialBank;  // B: special spots, one picture per kind
extern engine::cBANKREAD* gSceneryBank;  // C: scenery
extern engine::cBANKREAD* gWSceneBank;   // D: world scenes
extern engine::cBANKREAD* gItemBank;     // E: items
extern engine::cBANKREAD* gSpeItemBank;  // F: special items
extern engine::cBANKREAD* gPlayerBank;   // G: players
extern engine::cBANKREAD* gNpcBank;      // H: NPCs
// The font special items write their numbers with (not owned; null writes none).
extern engine::cFONT* gEditorFont;

// An entry taken from a bank, converted to the display's pixel format; owned.
class cBankPicture {
 public:
  // Drops the entry held and takes entry index of bank; none when the bank is null or lacks the entry.
  void Take(engine::cBANKREAD* bank, uint32_t index);
  // The entry when it is a single picture, else null.
  engine::cPICDATA* Picture() const;
  // The entry when it is a picture list, else null.
  engine::cPICLINK* List() const;
  // Frame index of the list, or null when there is no list or it has fewer frames.
  engine::cPICDATA* ListFrame(uint32_t index) const;
  // The list's current frame, the list animating by the engine clock; null without a list.
  engine::cPICDATA* CurrentFrame() const;

 private:
  struct sFreeEntry {
    void operator()(void* block) const;
  };
  std::unique_ptr<void, sFreeEntry> entry_;
};

// Draws a picture at a place with its depth as the span id, pixels of value 0 left out; nothing for null.
void DrawObjectPicture(engine::cPAGE* page, engine::cPICDATA* picture, const sDrawPlace& place);

}  // namespace mapdoc
