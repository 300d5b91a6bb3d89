// The sample theme's object banks, drawn as plain boxes and labels.
#include "tools/sample_banks.h"

#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// Owner colours of seats 0-11; frame 0 of a lot is unowned (white).
constexpr uint32_t kSeatColours[12] = {0x3030E0, 0xE03030, 0x30C030, 0x30D0E0, 0xE030C0, 0xC0C030,
                                       0x8040C0, 0x2080F0, 0x80C0F0, 0x606060, 0xF0F0F0, 0x204080};
const std::string kFacings[4] = {"UR", "DR", "DL", "UL"};

// A lot of a building type (0 empty, 1-8 floors, 9 chain store, 10 park) facing a side, for an owner
// colour: 64 x 72, its foot on the cell's centre.
sRgbaImage LotImage(uint32_t type, uint32_t facing, uint32_t ownerColour) {
  sRgbaImage image(64, 72);
  FillBox(image, 0, 60, 64, 12, ownerColour);
  if (type >= 1 && type <= 8) {
    const int32_t height = 4 + 6 * static_cast<int32_t>(type);
    FillBox(image, 8, 60 - height, 48, height, 0xB8B8B8);
    for (int32_t floor = 0; floor < static_cast<int32_t>(type); ++floor)
      FillBox(image, 12, 60 - 6 * (floor + 1), 40, 2, 0x806040);
  } else if (type == 9) {
    FillBox(image, 2, 36, 60, 24, 0xD08040);
    DrawLabel(image, 16, 42, "SHOP", 0xFFFFFF, 2);
  } else if (type == 10) {
    FillBox(image, 2, 36, 60, 24, 0x40A040);
    DrawLabel(image, 16, 42, "PARK", 0xFFFF80, 2);
  }
  DrawLabel(image, 2, 2, std::to_string(type) + kFacings[facing], 0x101010, 2);
  return image;
}

// A labelled box figure of w x h drawn so that its foot stands on the cell's centre.
sRgbaImage FigureImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& label) {
  sRgbaImage image(width, height);
  FillBox(image, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), colour);
  FillBox(image, 2, 2, static_cast<int32_t>(width) - 4, 12, 0x202020);
  DrawLabel(image, 3, 3, label, 0xFFFFFF, 2);
  return image;
}

// Figures stand centred on their cell: the cell picture's corner is 80 pixels left of the centre.
int16_t FigureX(uint32_t width) {
  return static_cast<int16_t>(80 - static_cast<int32_t>(width) / 2);
}

int16_t FigureY(uint32_t height) {
  return static_cast<int16_t>(48 - static_cast<int32_t>(height));
}

class cBankWriter {
 public:
  explicit cBankWriter(const std::string& path) : maker_(path.c_str(), engine::kBankMakeEmpty) {}

  // Stores a list of the frames (pictures are freed); false when one could not be made.
  void AddList(uint32_t index, const std::vector<engine::cPICDATA*>& frames) {
    bool made = !frames.empty();
    for (engine::cPICDATA* frame : frames) made = made && frame;
    engine::cPICLINK* list = made ? engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(),
                                                       static_cast<uint32_t>(frames.size()), nullptr)
                                  : nullptr;
    good_ = good_ && list && maker_.SetEntry(index, list, 0, 0, engine::kBankEntryPack);
    if (list) engine::FreePicLink(list);
    for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
  }
  void AddPicture(uint32_t index, engine::cPICDATA* picture) {
    good_ = good_ && picture && maker_.SetEntry(index, picture, 0, 0, engine::kBankEntryPack);
    engine::FreePicData(picture);
  }
  // An entry left empty (the maker stores entries in order).
  void AddEmpty(uint32_t index) { good_ = good_ && maker_.InsertEntry(index) == index; }
  bool Finish() { return good_ && maker_.Save(); }

 private:
  engine::cBANKMAKE maker_;
  bool good_ = true;
};

void AddFigures(cBankWriter& bank, uint32_t entries, uint32_t width, uint32_t height, uint32_t frames,
                const std::string& prefix, const uint32_t* colours, uint32_t colourCount) {
  for (uint32_t entry = 0; entry < entries; ++entry) {
    std::vector<engine::cPICDATA*> pictures;
    for (uint32_t f = 0; f < frames; ++f) {
      sRgbaImage image =
          FigureImage(width, height, colours[(entry / 4) % colourCount], prefix + std::to_string(entry / 4));
      // The facing as a bar on the side it looks to; the second frame lifts it (a step).
      const int32_t barX = entry % 4 < 2 ? static_cast<int32_t>(width) - 6 : 0;
      const int32_t barY = entry % 4 == 0 || entry % 4 == 3 ? 16 : static_cast<int32_t>(height) - 16;
      FillBox(image, barX, barY - static_cast<int32_t>(f) * 4, 6, 10, 0xFFFFFF);
      pictures.push_back(PictureOf(image, FigureX(width), FigureY(height)));
    }
    bank.AddList(entry, pictures);
  }
}

}  // namespace

std::string ObjectBankPath(const std::string& themesFolder, char letter, const std::string& themeName) {
  return themesFolder + "/" + letter + themeName + ".QRX";
}

bool WriteObjectBanks(const std::string& themesFolder, const std::string& themeName) {
  bool good = true;
  {
    cBankWriter lots(ObjectBankPath(themesFolder, 'A', themeName));
    for (uint32_t entry = 0; entry < kLotEntries; ++entry) {
      // An empty lot always draws entry 0.
      const client::sThemeBankManifest& manifest = client::kThemeBankManifest[client::kThemeBankLots];
      if (entry >= manifest.UnusedFirst && entry < manifest.UnusedFirst + manifest.Unused) {
        lots.AddEmpty(entry);
        continue;
      }
      if (entry >= manifest.SignFirst && entry < manifest.SignFirst + manifest.Signs) {
        const bool auction = entry == manifest.SignFirst;
        lots.AddList(entry, {LotSignPicture(auction ? 0x40C0F0 : 0xF0A040, auction ? "SALE" : "RSV")});
        continue;
      }
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t owner = 0; owner < kLotFrames; ++owner) {
        const uint32_t colour = owner ? kSeatColours[owner - 1] : 0xFFFFFF;
        frames.push_back(PictureOf(LotImage(entry / 4, entry % 4, colour), FigureX(64), FigureY(72)));
      }
      lots.AddList(entry, frames);
    }
    good = lots.Finish() && good;
  }
  {
    static const char* const kSpotLabels[kSpotEntries] = {"AIR", "S1",  "BANK", "GO",   "S4",
                                                          "S5",  "S6",  "S7",   "JAIL", "HOSP",
                                                          "+10", "+30", "+50",  "JAIL", "HOSP"};
    cBankWriter spots(ObjectBankPath(themesFolder, 'B', themeName));
    for (uint32_t kind = 0; kind < kSpotEntries; ++kind) {
      sRgbaImage image(96, 40);
      FillBox(image, 0, 0, 96, 40, 0x2050A0);
      FillBox(image, 3, 3, 90, 34, 0xF0E060);
      DrawLabel(image, 8, 10, kSpotLabels[kind], 0x202020, 4);
      spots.AddPicture(kind, PictureOf(image, 32, 10));
    }
    good = spots.Finish() && good;
  }
  static const uint32_t kGreens[] = {0x208020, 0x60A040};
  static const uint32_t kStones[] = {0x9090A0};
  static const uint32_t kItemColours[] = {0xC04040, 0x4040C0, 0xC0A040, 0x808080, 0x40A0A0};
  static const uint32_t kFlagColours[] = {0xC08020, 0x20A020, 0xF0F0F0, 0x8040C0, 0xE02020};
  struct Figures {
    char letter;
    uint32_t entries, width, height, frames;
    const char* prefix;
    const uint32_t* colours;
    uint32_t colourCount;
  };
  const Figures figures[] = {
      {'C', kSceneryEntries, 40, 56, FramesOf(client::kThemeBankScenery), "T", kGreens, 2},
      {'D', kWorldSceneEntries, 120, 100, FramesOf(client::kThemeBankWorldScenes), "W", kStones, 1},
      {'E', kItemEntries, 32, 32, FramesOf(client::kThemeBankItems), "I", kItemColours, 5},
      {'F', kSpeItemEntries, 32, 48, FramesOf(client::kThemeBankSpecialItems), "F", kFlagColours, 5},
      {'G', kPlayerEntries, 40, 64, FramesOf(client::kThemeBankPlayers), "P", kSeatColours, 12},
      {'H', kNpcEntries, 40, 64, FramesOf(client::kThemeBankNpcs), "N", kSeatColours, 12},
  };
  for (const Figures& f : figures) {
    cBankWriter bank(ObjectBankPath(themesFolder, f.letter, themeName));
    AddFigures(bank, f.entries, f.width, f.height, f.frames, f.prefix, f.colours, f.colourCount);
    good = bank.Finish() && good;
  }
  return good;
}

}  // namespace tools
