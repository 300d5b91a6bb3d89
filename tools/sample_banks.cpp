// The sample theme's object banks, from the board's and the figures' art.
#include "tools/sample_banks.h"

#include <string>
#include <vector>

#include "engine/banks/bank_make.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "tools/figure_art.h"
#include "tools/lot_art.h"
#include "tools/tile_art.h"

namespace tools {

namespace {

// A picture placed on its cell: (footX, footY) of the image on the cell picture's centre (80, 40). The
// banks' pictures hold no colour channel of less than 8 (the bank form raises a 16-bit channel of 0 to 1).
sElementPicture Placed(sRgbaImage image, int32_t footX, int32_t footY) {
  // Raises each of the red, green and blue bytes (shifts 0, 8, 16) that is below 8 to 8 and leaves
  // alpha alone. A pixel of 0 is skipped, so full transparency stays 0. For example, 0xFF000305
  // becomes 0xFF080808.
  for (uint32_t& pixel : image.pixels) {
    for (uint32_t shift = 0; pixel && shift < 24; shift += 8) {
      if ((pixel >> shift & 0xFF) < 8) pixel = (pixel & ~(0xFFu << shift)) | 8u << shift;
    }
  }
  // The offset puts the foot on the cell centre. A foot at (40, 70) gives (40, -30), so image
  // point (40, 70) lands on cell point (80, 40).
  return {std::move(image), static_cast<int16_t>(80 - footX), static_cast<int16_t>(40 - footY)};
}

// A figure standing on its cell: its feet (the image's bottom middle) a little below the centre.
sElementPicture Figure(sRgbaImage image) {
  // The foot sits 8 rows above the bottom edge. A 48 x 64 image has its foot at (24, 56), which
  // gives the offset (56, -16).
  const auto x = static_cast<int32_t>(image.width) / 2, y = static_cast<int32_t>(image.height) - 8;
  return Placed(std::move(image), x, y);
}

// Every entry has kLotFrames pictures. Most entries draw building type entry / 4 at facing entry %
// 4, one frame per owner.
std::vector<sElementEntry> LotArt() {
  const client::sThemeBankManifest& manifest = client::kThemeBankManifest[client::kThemeBankLots];
  std::vector<sElementEntry> entries;
  for (uint32_t entry = 0; entry < kLotEntries; ++entry) {
    sElementEntry frames;
    for (uint32_t owner = 0; owner < kLotFrames; ++owner) {
      // A sign entry repeats its sign in every frame. The sign uses the fixed offset (20, 8) and
      // does not pass through Placed, so its channels are not raised.
      if (entry >= manifest.SignFirst && entry < manifest.SignFirst + manifest.Signs) {
        // The signs stand in for the empty lot's second and third facings; the board shows frame 0.
        const bool auction = entry == manifest.SignFirst;
        frames.push_back({LotSignImage(auction ? 0x40C0F0 : 0xF0A040, auction ? "SALE" : "RSV"), 20, 8});
        continue;
      }
      frames.push_back(Placed(LotImage(entry / 4, entry % 4, owner), kLotFootX, kLotFootY));
    }
    entries.push_back(std::move(frames));
  }
  return entries;
}

// Each spot kind has a single picture, placed by its own foot point.
std::vector<sElementEntry> SpotArt() {
  std::vector<sElementEntry> entries;
  for (uint32_t kind = 0; kind < kSpotEntries; ++kind)
    entries.push_back({Placed(SpotImage(kind), kSpotFootX, kSpotFootY)});
  return entries;
}

// Entries of kind * 4 + facing, each with frames pictures drawn by draw(kind, facing, frame).
template <typename tDraw>
std::vector<sElementEntry> FacingArt(uint32_t entries, uint32_t frames, tDraw draw) {
  // The frame index goes only to draw. Every picture is placed as a standing figure.
  std::vector<sElementEntry> art;
  for (uint32_t entry = 0; entry < entries; ++entry) {
    sElementEntry pictures;
    for (uint32_t f = 0; f < frames; ++f) pictures.push_back(Figure(draw(entry / 4, entry % 4, f)));
    art.push_back(std::move(pictures));
  }
  return art;
}

}  // namespace

// For example, ("Themes", 'A', "Sample") gives "Themes/ASample.QRX".
std::string ObjectBankPath(const std::string& themesFolder, char letter, const std::string& themeName) {
  return themesFolder + "/" + letter + themeName + ".QRX";
}

// The slots follow the manifest's bank indices. The lambdas adapt draw functions that ignore the
// kind or the frame to FacingArt's (kind, facing, frame) call.
std::array<std::vector<sElementEntry>, client::kThemeBankCount> ThemeBankArt() {
  std::array<std::vector<sElementEntry>, client::kThemeBankCount> art;
  art[client::kThemeBankLots] = LotArt();
  art[client::kThemeBankSpots] = SpotArt();
  art[client::kThemeBankScenery] =
      FacingArt(kSceneryEntries, FramesOf(client::kThemeBankScenery),
                [](uint32_t kind, uint32_t facing, uint32_t) { return SceneryImage(kind, facing); });
  art[client::kThemeBankWorldScenes] =
      FacingArt(kWorldSceneEntries, FramesOf(client::kThemeBankWorldScenes),
                [](uint32_t, uint32_t facing, uint32_t) { return WorldSceneImage(facing); });
  art[client::kThemeBankItems] = FacingArt(kItemEntries, FramesOf(client::kThemeBankItems), &ItemImage);
  art[client::kThemeBankSpecialItems] =
      FacingArt(kSpeItemEntries, FramesOf(client::kThemeBankSpecialItems),
                [](uint32_t group, uint32_t facing, uint32_t) { return FlagImage(group, facing); });
  art[client::kThemeBankPlayers] =
      FacingArt(kPlayerEntries, FramesOf(client::kThemeBankPlayers), &CharacterImage);
  art[client::kThemeBankNpcs] = FacingArt(kNpcEntries, FramesOf(client::kThemeBankNpcs), &NpcImage);
  return art;
}

bool WriteObjectBanks(const std::string& themesFolder, const std::string& themeName) {
  const auto art = ThemeBankArt();
  bool good = true;
  for (size_t b = 0; b < art.size(); ++b) {
    // The bank's letter is 'A' plus its index in art, so index 0 writes the A file.
    engine::cBANKMAKE maker(ObjectBankPath(themesFolder, static_cast<char>('A' + b), themeName).c_str(),
                            engine::kBankMakeEmpty);
    for (uint32_t entry = 0; good && entry < art[b].size(); ++entry) {
      std::vector<engine::cPICDATA*> frames;
      for (const sElementPicture& picture : art[b][entry])
        frames.push_back(PictureOf(picture.image, picture.x, picture.y));
      // An entry counts as made only when it has pictures and every conversion succeeded.
      bool made = !frames.empty();
      for (engine::cPICDATA* frame : frames) made = made && frame;
      // Banks whose manifest entry is not a list store the first frame alone. An entry that failed
      // to convert falls to the else branch, where the null list makes good false.
      if (made && !client::kThemeBankManifest[b].Lists) {
        good = maker.SetEntry(entry, frames[0], 0, 0, engine::kBankEntryPack);
      } else {
        engine::cPICLINK* list = made ? engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(),
                                                           static_cast<uint32_t>(frames.size()), nullptr)
                                      : nullptr;
        good = list && maker.SetEntry(entry, list, 0, 0, engine::kBankEntryPack);
        // The link list and the frames are freed after SetEntry, whether it succeeded or not.
        if (list) engine::FreePicLink(list);
      }
      for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
    }
    // After any failure, later banks write no entries and are never saved.
    good = good && maker.Save();
  }
  return good;
}

}  // namespace tools
