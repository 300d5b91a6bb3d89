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

// A labelled box figure of w x h.
sRgbaImage FigureImage(uint32_t width, uint32_t height, uint32_t colour, const std::string& label) {
  sRgbaImage image(width, height);
  FillBox(image, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), colour);
  FillBox(image, 2, 2, static_cast<int32_t>(width) - 4, 12, 0x202020);
  DrawLabel(image, 3, 3, label, 0xFFFFFF, 2);
  return image;
}

// A figure's picture standing centred on its cell: the cell picture's corner is 80 pixels left of the centre.
sElementPicture Figure(sRgbaImage image) {
  const auto x = static_cast<int16_t>(80 - static_cast<int32_t>(image.width) / 2);
  const auto y = static_cast<int16_t>(48 - static_cast<int32_t>(image.height));
  return {std::move(image), x, y};
}

std::vector<sElementEntry> LotArt() {
  const client::sThemeBankManifest& manifest = client::kThemeBankManifest[client::kThemeBankLots];
  std::vector<sElementEntry> entries;
  for (uint32_t entry = 0; entry < kLotEntries; ++entry) {
    sElementEntry frames;
    for (uint32_t owner = 0; owner < kLotFrames; ++owner) {
      if (entry >= manifest.SignFirst && entry < manifest.SignFirst + manifest.Signs) {
        // The signs stand in for the empty lot's second and third facings; the board shows frame 0.
        const bool auction = entry == manifest.SignFirst;
        frames.push_back({LotSignImage(auction ? 0x40C0F0 : 0xF0A040, auction ? "SALE" : "RSV"), 20, 8});
        continue;
      }
      const uint32_t colour = owner ? kSeatColours[owner - 1] : 0xFFFFFF;
      frames.push_back(Figure(LotImage(entry / 4, entry % 4, colour)));
    }
    entries.push_back(std::move(frames));
  }
  return entries;
}

std::vector<sElementEntry> SpotArt() {
  static const char* const kSpotLabels[kSpotEntries] = {"AIR",   "INSUR", "BANK",  "GO",   "SHOP",
                                                        "MAGIC", "S6",    "LOTTO", "JAIL", "HOSP",
                                                        "+10",   "+30",   "+50",   "JAIL", "HOSP"};
  std::vector<sElementEntry> entries;
  for (uint32_t kind = 0; kind < kSpotEntries; ++kind) {
    sRgbaImage image(96, 40);
    FillBox(image, 0, 0, 96, 40, 0x2050A0);
    FillBox(image, 3, 3, 90, 34, 0xF0E060);
    DrawLabel(image, 8, 10, kSpotLabels[kind], 0x202020, 4);
    entries.push_back({{std::move(image), 32, 10}});
  }
  return entries;
}

std::vector<sElementEntry> FigureArt(uint32_t entries, uint32_t width, uint32_t height, uint32_t frames,
                                     const std::string& prefix, const uint32_t* colours,
                                     uint32_t colourCount) {
  std::vector<sElementEntry> art;
  for (uint32_t entry = 0; entry < entries; ++entry) {
    sElementEntry pictures;
    for (uint32_t f = 0; f < frames; ++f) {
      sRgbaImage image =
          FigureImage(width, height, colours[(entry / 4) % colourCount], prefix + std::to_string(entry / 4));
      // The facing as a bar on the side it looks to; the second frame lifts it (a step).
      const int32_t barX = entry % 4 < 2 ? static_cast<int32_t>(width) - 6 : 0;
      const int32_t barY = entry % 4 == 0 || entry % 4 == 3 ? 16 : static_cast<int32_t>(height) - 16;
      FillBox(image, barX, barY - static_cast<int32_t>(f) * 4, 6, 10, 0xFFFFFF);
      pictures.push_back(Figure(std::move(image)));
    }
    art.push_back(std::move(pictures));
  }
  return art;
}

}  // namespace

std::string ObjectBankPath(const std::string& themesFolder, char letter, const std::string& themeName) {
  return themesFolder + "/" + letter + themeName + ".QRX";
}

std::array<std::vector<sElementEntry>, client::kThemeBankCount> ThemeBankArt() {
  static const uint32_t kGreens[] = {0x208020, 0x60A040};
  static const uint32_t kStones[] = {0x9090A0};
  static const uint32_t kItemColours[] = {0xC04040, 0x4040C0, 0xC0A040, 0x808080, 0x40A0A0};
  static const uint32_t kFlagColours[] = {0xC08020, 0x20A020, 0xF0F0F0, 0x8040C0, 0xE02020};
  std::array<std::vector<sElementEntry>, client::kThemeBankCount> art;
  art[client::kThemeBankLots] = LotArt();
  art[client::kThemeBankSpots] = SpotArt();
  art[client::kThemeBankScenery] =
      FigureArt(kSceneryEntries, 40, 56, FramesOf(client::kThemeBankScenery), "T", kGreens, 2);
  art[client::kThemeBankWorldScenes] =
      FigureArt(kWorldSceneEntries, 120, 100, FramesOf(client::kThemeBankWorldScenes), "W", kStones, 1);
  art[client::kThemeBankItems] =
      FigureArt(kItemEntries, 32, 32, FramesOf(client::kThemeBankItems), "I", kItemColours, 5);
  art[client::kThemeBankSpecialItems] =
      FigureArt(kSpeItemEntries, 32, 48, FramesOf(client::kThemeBankSpecialItems), "F", kFlagColours, 5);
  art[client::kThemeBankPlayers] =
      FigureArt(kPlayerEntries, 40, 64, FramesOf(client::kThemeBankPlayers), "P", kSeatColours, 12);
  art[client::kThemeBankNpcs] =
      FigureArt(kNpcEntries, 40, 64, FramesOf(client::kThemeBankNpcs), "N", kSeatColours, 12);
  return art;
}

bool WriteObjectBanks(const std::string& themesFolder, const std::string& themeName) {
  const auto art = ThemeBankArt();
  bool good = true;
  for (size_t b = 0; b < art.size(); ++b) {
    engine::cBANKMAKE maker(ObjectBankPath(themesFolder, static_cast<char>('A' + b), themeName).c_str(),
                            engine::kBankMakeEmpty);
    for (uint32_t entry = 0; good && entry < art[b].size(); ++entry) {
      std::vector<engine::cPICDATA*> frames;
      for (const sElementPicture& picture : art[b][entry])
        frames.push_back(PictureOf(picture.image, picture.x, picture.y));
      bool made = !frames.empty();
      for (engine::cPICDATA* frame : frames) made = made && frame;
      if (made && !client::kThemeBankManifest[b].Lists) {
        good = maker.SetEntry(entry, frames[0], 0, 0, engine::kBankEntryPack);
      } else {
        engine::cPICLINK* list = made ? engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(),
                                                           static_cast<uint32_t>(frames.size()), nullptr)
                                      : nullptr;
        good = list && maker.SetEntry(entry, list, 0, 0, engine::kBankEntryPack);
        if (list) engine::FreePicLink(list);
      }
      for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
    }
    good = good && maker.Save();
  }
  return good;
}

}  // namespace tools
