// The sample world's pictures drawn as the board's layers draw them (no key flag) over a ground: where their
// art is see-through the ground shows, elsewhere their own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/core/info_pictures.h"
#include "client/core/single_pictures.h"
#include "client/core/startup_banks.h"
#include "client/map/theme_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/display/page_draw.h"
#include "engine/display/span_list.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/pixels/pixel_format.h"
#include "platform/path_map.h"
#include "tools/sample_banks.h"
#include "tools/startup_bank_plans.h"
#include "tools/tile_art.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuildData = fs::path(ZANDOR_BINARY_DIR) / "data";
constexpr uint32_t kGroundColour = 0x00FF00;  // a green no sample picture uses
const uint16_t kGround = static_cast<uint16_t>(engine::PackRgb<engine::PT_RGB_565>(kGroundColour));

// A picture drawn at its own size on a 16-bit page of the ground.
struct sDrawnPicture {
  std::vector<uint16_t> pixels;
  int32_t width = 0;

  explicit sDrawnPicture(engine::cPICDATA* picture) : width(static_cast<int32_t>(picture->Width)) {
    const auto height = static_cast<int32_t>(picture->Height);
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    engine::sSpanSurface surface;
    surface.Pixels = reinterpret_cast<uint8_t*>(pixels.data());
    surface.Pitch = width * 2;
    surface.Width = width, surface.Height = height;
    surface.PixelType = engine::PT_RGB_565;
    surface.ClipRight = width, surface.ClipBottom = height;
    uint32_t flags = 0;
    engine::cSPANLISTS lists(&surface, &flags);
    engine::FillRect(&lists, kGroundColour, 0, 0, width, height, 0, 0, nullptr);
    engine::DrawPicture(&lists, picture, -picture->OffsetX, -picture->OffsetY, 0, 0, nullptr);
    lists.RenderSpans(true, false);
  }
  uint16_t At(uint32_t x, uint32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The frames of a bank entry: a list's, or the single picture.
std::vector<engine::cPICDATA*> Frames(void* entry) {
  std::vector<engine::cPICDATA*> frames;
  if (!entry) return frames;
  const uint32_t size = static_cast<engine::cPICDATA*>(entry)->Size;
  if (engine::CheckPicLink(entry, size)) {
    auto* list = static_cast<engine::cPICLINK*>(entry);
    for (uint32_t f = 0; f < list->FrameCount; ++f) frames.push_back(list->Frame(f));
  } else if (engine::CheckPicData(entry, size)) {
    frames.push_back(static_cast<engine::cPICDATA*>(entry));
  }
  return frames;
}

// Every picture of the eight theme banks against the art it was made from: the ground where the art is
// transparent, the art's colour elsewhere.
TEST(SeeThroughPictures, ThemeBankPicturesShowTheGroundWhereTheirArtIsTransparent) {
  const auto art = tools::ThemeBankArt();
  const fs::path themes = kBuildData / "PicData" / "Themes";
  for (uint32_t b = 0; b < client::kThemeBankCount; ++b) {
    const char letter = static_cast<char>('A' + b);
    SCOPED_TRACE(letter);
    engine::cBANKREAD bank(tools::ObjectBankPath(themes.string(), letter, "Normal").c_str());
    ASSERT_EQ(bank.Count, art[b].size());
    for (uint32_t e = 0; e < bank.Count; ++e) {
      void* entry = bank.GetEntry(e, engine::kBankUnpack, 0);
      const std::vector<engine::cPICDATA*> frames = Frames(entry);
      ASSERT_EQ(frames.size(), art[b][e].size()) << e;
      for (size_t f = 0; f < frames.size(); ++f) {
        const tools::sRgbaImage& image = art[b][e][f].image;
        ASSERT_EQ(frames[f]->Width, image.width) << e << "/" << f;
        ASSERT_EQ(frames[f]->Height, image.height) << e << "/" << f;
        const sDrawnPicture drawn(frames[f]);
        uint32_t wrong = 0, firstWrong = 0;
        for (uint32_t i = 0; i < image.pixels.size(); ++i) {
          const uint32_t pixel = image.pixels[i];
          const uint16_t want = pixel >> 24 ? static_cast<uint16_t>(engine::PackRgb<engine::PT_RGB_565>(
                                                  tools::DrawnPixel(pixel) & 0xFFFFFF))
                                            : kGround;
          if (drawn.pixels[i] != want && wrong++ == 0) firstWrong = i;
        }
        EXPECT_EQ(wrong, 0u) << "entry " << e << " frame " << f << ", first at (" << firstWrong % image.width
                             << ", " << firstWrong / image.width << ")";
      }
      engine::FreeBankEntry(entry);
    }
  }
}

// The game program's see-through pictures (digits, lot signs, cursors): the bottom right corner, outside
// what they show, keeps the ground; the rest does not all keep it.
TEST(SeeThroughPictures, StartupBankPicturesWithTransparentCornersShowTheGroundThere) {
  using tools::BankEntryKind;
  uint32_t checked = 0;
  for (const client::sStartupBank& manifest : client::StartupBanks()) {
    engine::cBANKREAD bank((kBuildData / platform::ToSlashes(manifest.Path)).string().c_str());
    if (manifest.ExpansionOnly && bank.Count == 0) continue;
    SCOPED_TRACE(manifest.Path);
    const std::span<const tools::sBankEntryPlan> plan = tools::StartupBankPlan(manifest);
    ASSERT_EQ(bank.Count, plan.size());
    for (uint32_t e = 0; e < plan.size(); ++e) {
      const BankEntryKind kind = plan[e].Kind;
      if (kind != BankEntryKind::kDigits && kind != BankEntryKind::kLotSigns &&
          kind != BankEntryKind::kCursors)
        continue;
      void* entry = bank.GetEntry(e, engine::kBankUnpack, 0);
      const std::vector<engine::cPICDATA*> frames = Frames(entry);
      ASSERT_FALSE(frames.empty()) << e;
      for (size_t f = 0; f < frames.size(); ++f) {
        const sDrawnPicture drawn(frames[f]);
        EXPECT_EQ(drawn.At(frames[f]->Width - 1, frames[f]->Height - 1), kGround) << e << "/" << f;
        EXPECT_LT(static_cast<size_t>(std::count(drawn.pixels.begin(), drawn.pixels.end(), kGround)),
                  drawn.pixels.size())
            << e << "/" << f;
        ++checked;
      }
      engine::FreeBankEntry(entry);
    }
  }
  EXPECT_GT(checked, 0u) << "the start-up banks hold no see-through pictures";
}

// A free game's result: the won or lost picture at (80, 328) and the character's note (the share bank's note
// frame 0, 190 pixels down) over it; the picture's words must show beside the note.
TEST(SeeThroughPictures, TheResultPicturesWordsAreNotUnderTheCharactersNote) {
  engine::cBANKREAD interface((kBuildData / "PicData" / "Interface_PicBank.QRX").string().c_str());
  engine::cBANKREAD share((kBuildData / "PicData" / "Share_PicBank.QRX").string().c_str());
  void* notes = share.GetEntry(2, engine::kBankUnpack, 0);
  const std::vector<engine::cPICDATA*> noteFrames = Frames(notes);
  ASSERT_FALSE(noteFrames.empty());
  const engine::cPICDATA* note = noteFrames[0];
  const int32_t noteLeft = note->OffsetX, noteTop = note->OffsetY + 190;
  const int32_t noteRight = noteLeft + static_cast<int32_t>(note->Width);
  const int32_t noteBottom = noteTop + static_cast<int32_t>(note->Height);
  const uint16_t words = static_cast<uint16_t>(engine::PackRgb<engine::PT_RGB_565>(0x101010));
  for (const uint32_t entry : {client::single_pictures::kWonEntry, client::single_pictures::kLostEntry}) {
    SCOPED_TRACE(entry);
    void* result = interface.GetEntry(entry, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> frames = Frames(result);
    ASSERT_FALSE(frames.empty());
    const sDrawnPicture drawn(frames[0]);
    int shown = 0, covered = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(frames[0]->Height); ++y) {
      for (int32_t x = 0; x < drawn.width; ++x) {
        if (drawn.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) != words) continue;
        const int32_t screenX = 80 + frames[0]->OffsetX + x, screenY = 328 + frames[0]->OffsetY + y;
        const bool under =
            screenX >= noteLeft && screenX < noteRight && screenY >= noteTop && screenY < noteBottom;
        ++(under ? covered : shown);
      }
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(covered, 0);
    engine::FreeBankEntry(result);
  }
  engine::FreeBankEntry(notes);
}

}  // namespace

namespace {

// The start-up bank whose global is the given one.
const client::sStartupBank& BankOf(engine::cBANKREAD** global) {
  const auto banks = client::StartupBanks();
  return *std::find_if(banks.begin(), banks.end(),
                       [global](const auto& bank) { return bank.Global == global; });
}

// Pictures that stand for different things: each of the first frames of the entry differs from the others
// as drawn, and none is a plain box of one colour on the ground.
TEST(DrawnPictures, FramesThatStandForDifferentThingsLookDifferent) {
  struct sCase {
    const char* what;
    engine::cBANKREAD** bank;
    uint32_t entry;
    uint32_t frames;
  };
  const sCase kCases[] = {
      {"move cards by value", &client::gInterfaceBank, client::kMoveCardsEntry, 15},
      {"move cards on the walk", &client::gInterfaceBank, client::kMoveCardsEntry, 30},
      {"card icons", &client::gCaculatorBank, 4, 25},
      {"tool icons", &client::gCaculatorBank, 5, 15},
      {"portraits", &client::gInterfaceBank, client::kPortraitsEntry, client::kPortraitEntries},
      {"the title picture", &client::gLoginBank, 4, 1},
      {"a walking NPC's step", &client::gNpcAnimBank, 50, 2},
      {"the dog's step", &client::gNpcAnimBank, 36, 2},
      {"an explosion growing", &client::gEventAnimBank, 6, 4},
      {"the police car's light", &client::gEventAnimBank, 17, 2},
      {"a thrown stone on its way and hitting", &client::gEventAnimBank, 37, 4},
      {"the pick hint's arrows moving out", &client::gScreenPlusBank, 3, 4},
      {"the news report's chart moving", &client::gInterfaceBank, client::info_pictures::kFirstNewsAnimation,
       4},
      {"the news set switching on", &client::gInterfaceBank, client::info_pictures::kFirstNewsAnimation + 1,
       3},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    engine::cBANKREAD bank((kBuildData / platform::ToSlashes(BankOf(c.bank).Path)).string().c_str());
    void* entry = bank.GetEntry(c.entry, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> frames = Frames(entry);
    ASSERT_GE(frames.size(), c.frames);
    std::vector<std::vector<uint16_t>> drawn;
    for (uint32_t f = 0; f < c.frames; ++f) {
      drawn.push_back(sDrawnPicture(frames[f]).pixels);
      std::vector<uint16_t> colours = drawn.back();
      std::sort(colours.begin(), colours.end());
      EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 3) << "frame " << f;
      for (uint32_t g = 0; g < f; ++g) EXPECT_NE(drawn[g], drawn[f]) << "frames " << g << " and " << f;
    }
    engine::FreeBankEntry(entry);
  }
}

// Entries that stand for different things: the first frame of each differs from that of every other as
// drawn, and none is a plain shape of one colour on the ground.
TEST(DrawnPictures, EntriesThatStandForDifferentThingsLookDifferent) {
  struct sCase {
    const char* what;
    engine::cBANKREAD** bank;
    std::vector<uint32_t> entries;
  };
  const auto range = [](uint32_t first, uint32_t count, std::vector<uint32_t> more = {}) {
    for (uint32_t e = first; e < first + count; ++e) more.push_back(e);
    return more;
  };
  const sCase kCases[] = {
      {"the card faces over their users by kind", &client::gInterfaceBank,
       range(client::kCardPicturesEntry, 25)},
      // Every event animation the board shows: the items', the cards' and tools' results, the skills' (24 +
      // skill), the hit and coma stars.
      {"the event animations", &client::gEventAnimBank,
       range(24, 47, {0, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 16, 17, 18, 19, 20, 71, 72, 74, 75})},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    engine::cBANKREAD bank((kBuildData / platform::ToSlashes(BankOf(c.bank).Path)).string().c_str());
    std::vector<std::pair<uint32_t, std::vector<uint16_t>>> drawn;
    for (const uint32_t e : c.entries) {
      void* entry = bank.GetEntry(e, engine::kBankUnpack, 0);
      const std::vector<engine::cPICDATA*> frames = Frames(entry);
      ASSERT_FALSE(frames.empty()) << "entry " << e;
      std::vector<uint16_t> pixels = sDrawnPicture(frames.front()).pixels;
      engine::FreeBankEntry(entry);
      std::vector<uint16_t> colours = pixels;
      std::sort(colours.begin(), colours.end());
      EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 2) << "entry " << e;
      for (const auto& [other, looks] : drawn)
        EXPECT_NE(looks, pixels) << "entries " << other << " and " << e;
      drawn.emplace_back(e, std::move(pixels));
    }
  }
}

}  // namespace
