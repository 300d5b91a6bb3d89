// The theme's object banks that map objects take their pictures from, and the bank entry an object holds.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace mapdoc {

// A bank that the map objects of one kind take their pictures from. The drawing side gives one over a
// theme's bank file (cDisplayObjectBank), its entries in the display's pixel format.
class cObjectBank {
 public:
  // An entry handed out: a picture or a picture list, and the function that frees it (which needs no bank,
  // so an entry may outlive its bank).
  struct sEntry {
    void* block = nullptr;
    void (*free)(void* block) = nullptr;
  };

  virtual ~cObjectBank() = default;
  // Entry index when it is a picture or a picture list; a null block for anything else.
  virtual sEntry TakeEntry(uint32_t index) = 0;
};

// The current theme's banks A to H (not owned; null while none is open). Objects take their entries when
// they are made, turned or read, so a bank is set before the objects that draw from it.
extern cObjectBank* gBuildinBank;  // A: lots, a list per type and facing, frame owner + 1
extern cObjectBank* gSpecialBank;  // B: special spots, one picture per kind
extern cObjectBank* gSceneryBank;  // C: scenery
extern cObjectBank* gWSceneBank;   // D: world scenes
extern cObjectBank* gItemBank;     // E: items
extern cObjectBank* gSpeItemBank;  // F: special items
extern cObjectBank* gPlayerBank;   // G: players
extern cObjectBank* gNpcBank;      // H: NPCs

// An entry taken from a bank; owned.
class cBankPicture {
 public:
  // Drops the entry held and takes entry index of bank; none when the bank is null or lacks the entry.
  void Take(cObjectBank* bank, uint32_t index);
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
    void (*free)(void* block);
    void operator()(void* block) const { free(block); }
  };
  // The tag of the entry's first word; 0 without one.
  uint32_t Tag() const;
  std::unique_ptr<void, sFreeEntry> entry_;
};

}  // namespace mapdoc
