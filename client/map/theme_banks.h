// The eight picture banks of the board's theme, ".\PicData\Themes\<letter><name>.qrx" for the letters A-H,
// as the object banks the board's objects take their pictures from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "mapdoc/object_drawing.h"

namespace engine {
class cBANKREAD;
}

namespace client {

// The banks by their letters.
enum : size_t {
  kThemeBankLots,          // A
  kThemeBankSpots,         // B
  kThemeBankScenery,       // C
  kThemeBankWorldScenes,   // D
  kThemeBankItems,         // E
  kThemeBankSpecialItems,  // F
  kThemeBankPlayers,       // G
  kThemeBankNpcs,          // H
  kThemeBankCount,
};

constexpr const char* kThemeFolder = ".\\PicData\\Themes\\";

// What the board reads of a theme bank: entries 0 to Entries - 1, each a picture list of at least Frames
// frames or a single picture, except Unused entries from UnusedFirst, which nothing reads, and Signs entries
// from SignFirst, lists of at least one frame. The sample world's writer makes each bank from this table.
struct sThemeBankManifest {
  const char* Holds;
  uint32_t Entries;
  bool Lists;
  uint32_t Frames;
  uint32_t UnusedFirst;
  uint32_t Unused;
  uint32_t SignFirst = 0;
  uint32_t Signs = 0;
};
constexpr sThemeBankManifest kThemeBankManifest[kThemeBankCount] = {
    // Level * 4 + facing, frame 0 without an owner, else the owner's team + 1; an empty lot draws entry 0,
    // entries 1 and 2 are the auction and reservation signs, and nothing reads entry 3.
    {"lots", 44, true, 13, 3, 0, 1, 2},
    {"special spots: frame + kind", 15, false, 1, 0, 0},
    {"scenery: picture base + facing", 8, true, 1, 0, 0},
    {"world scenes: picture base + facing", 4, true, 1, 0, 0},
    // Walkers (4) by direction, transfers (5) and placed items (7) by road axis, placed items with a facing
    // (8): kind * 4 + the direction.
    {"items: kind * 4 + direction", 36, true, 4, 0, 0},
    {"special items: picture base + facing (groups 0 to 16)", 20, true, 1, 0, 0},
    {"players: character * 4 + facing", 72, true, 2, 0, 0},
    {"NPCs: NPC * 4 + facing", 40, true, 2, 0, 0},
};

// The bank file of a letter index (0 = A) of a theme.
std::string ThemeBankPath(size_t letter, const char* themeName);

class cThemeBanks {
 public:
  // Opens the eight banks of the theme; a missing file gives a bank without entries.
  explicit cThemeBanks(const char* themeName);
  ~cThemeBanks();
  cThemeBanks(const cThemeBanks&) = delete;
  cThemeBanks& operator=(const cThemeBanks&) = delete;

  engine::cBANKREAD* File(size_t letter) const { return files_[letter].get(); }
  // Entries unpacked and in the display's pixel format.
  mapdoc::cObjectBank* Bank(size_t letter) { return banks_[letter].get(); }

 private:
  std::array<std::unique_ptr<engine::cBANKREAD>, kThemeBankCount> files_;
  std::array<std::unique_ptr<mapdoc::cDisplayObjectBank>, kThemeBankCount> banks_;
};

}  // namespace client
