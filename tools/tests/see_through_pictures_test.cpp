// The sample world's pictures drawn as the board's layers draw them (no key flag) over a ground: where their
// art is see-through the ground shows, elsewhere their own colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "client/core/hud_panel_pictures.h"
#include "client/core/info_pictures.h"
#include "client/core/single_pictures.h"
#include "client/core/startup_banks.h"
#include "client/core/system_pictures.h"
#include "client/map/theme_banks.h"
#include "client/players/character_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "platform/path_map.h"
#include "tools/face_art.h"
#include "tools/sample_banks.h"
#include "tools/startup_bank_plans.h"
#include "tools/status_bar_art.h"
#include "tools/tests/drawn_picture_fixture.h"
#include "tools/tile_art.h"

namespace {

namespace fs = std::filesystem;

using tools::test::BankOf;
using tools::test::Frames;
using tools::test::kBuildData;
using tools::test::kGround;
using tools::test::sDrawnPicture;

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
      {"a portrait waiting, ready and gone", &client::gBasePicBank, client::kPortraitEntryBase, 3},
      {"team mates' colours and faces", &client::gInterfaceBank, client::kTeamMatesEntry, 12 + 2 * 18},
      {"state icons", &client::gInterfaceBank, client::kStateIconsEntry, 24},
      {"the status bar and its colour marks", &client::gInterfaceBank, client::kStatusBarEntry, 13},
      {"the stock windows' colours and faces", &client::gRezadoZarivoBank, 2, 12 + 2 * 18},
      {"the auction rows' badges", &client::gBulletinBank, 1, 12 + 12},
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

// The status bar's figures each have a picture of their own on the bar, left of where the figure is printed
// on its row: a shape of more than one colour with the bar's ground around it, not a box filling its place.
TEST(DrawnPictures, TheStatusBarShowsAPictureBeforeEachFigure) {
  struct sCase {
    const char* what;
    int32_t textX, textY;  // where the figure is printed
  };
  const sCase kCases[] = {{"cash", 207, 7},       {"deposit", 207, 29},
                          {"time left", 112, 29}, {"points", 349, 29},
                          {"stamina", 443, 7},    {"price index", 443, 29},
                          {"level", 498, 7},      {"steps to the next level", 498, 29}};
  engine::cBANKREAD hud(
      (kBuildData / platform::ToSlashes(BankOf(&client::gInterfaceBank).Path)).string().c_str());
  void* bar = hud.GetEntry(client::kStatusBarEntry, engine::kBankUnpack, 0);
  const std::vector<engine::cPICDATA*> frames = Frames(bar);
  ASSERT_FALSE(frames.empty());
  const sDrawnPicture drawn(frames[0]);
  // The bar's own ground by row, from its right end, where nothing is drawn over it.
  const uint32_t groundX = frames[0]->Width - 4;
  std::vector<std::vector<uint16_t>> seen;
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto place =
        std::find_if(tools::kBarPictures.begin(), tools::kBarPictures.end(),
                     [&c](const tools::sBarPicture& p) { return std::string(p.What) == c.what; });
    ASSERT_NE(place, tools::kBarPictures.end());
    EXPECT_LE(place->X + place->Width, c.textX);
    EXPECT_LT(place->Y, c.textY + 15);
    EXPECT_GT(place->Y + place->Height, c.textY);
    std::vector<uint16_t> own;
    for (uint32_t y = 0; y < place->Height; ++y) {
      const uint32_t row = static_cast<uint32_t>(place->Y) + y;
      for (uint32_t x = 0; x < place->Width; ++x) {
        const uint16_t pixel = drawn.At(static_cast<uint32_t>(place->X) + x, row);
        if (pixel != drawn.At(groundX, row)) own.push_back(pixel);
      }
    }
    const size_t area = size_t{place->Width} * place->Height;
    EXPECT_GT(own.size() * 4, area) << "mostly the bar's ground";
    EXPECT_LT(own.size(), area) << "a box filling its place";
    for (const std::vector<uint16_t>& other : seen) EXPECT_NE(other, own);
    seen.push_back(own);
    std::sort(own.begin(), own.end());
    EXPECT_GT(std::unique(own.begin(), own.end()) - own.begin(), 1);
  }
  engine::FreeBankEntry(bar);
}

// Tabs and buttons show pictures of what they open or do: the normal frame of each differs from the others
// and holds more colours than a letter on a framed box.
TEST(DrawnPictures, TabsAndMenuButtonsShowPicturesOfWhatTheyDo) {
  struct sCase {
    const char* what;
    engine::cBANKREAD** bank;
    uint32_t entry;
    uint32_t first, step, count;  // the normal frames: first, first + step, ...
  };
  const sCase kCases[] = {
      // After the drag bar, normal, hover, pressed and active of each page's tab.
      {"the information window's tabs", &client::gInterfaceBank, client::info_pictures::kTabsEntry, 1, 4, 5},
      // Normal, hover, pressed and inactive of each button.
      {"the system menu's buttons", &client::gExternBank, client::system_pictures::kSystemMenuEntry, 0, 4,
       client::system_pictures::kMenuEntries},
      // After the ground and the drag bar, normal and pressed of each button.
      {"the function menu's buttons", &client::gInterfaceBank, client::hud_panel_pictures::kFunctionMenuEntry,
       2, 2, 5},
      // After the ground, the drag bar and the recipient buttons, close, scroll up and scroll down (enabled,
      // disabled).
      {"the chat panel's close and scroll keys", &client::gInterfaceBank,
       client::hud_panel_pictures::kChatPanelEntry, 8, 2, 3},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    engine::cBANKREAD bank((kBuildData / platform::ToSlashes(BankOf(c.bank).Path)).string().c_str());
    void* entry = bank.GetEntry(c.entry, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> frames = Frames(entry);
    ASSERT_GE(frames.size(), c.first + c.step * (c.count - 1) + 1);
    std::vector<std::vector<uint16_t>> seen;
    for (uint32_t i = 0; i < c.count; ++i) {
      SCOPED_TRACE(i);
      std::vector<uint16_t> pixels = sDrawnPicture(frames[c.first + c.step * i]).pixels;
      for (const std::vector<uint16_t>& other : seen) EXPECT_NE(other, pixels);
      seen.push_back(pixels);
      std::sort(pixels.begin(), pixels.end());
      EXPECT_GT(std::unique(pixels.begin(), pixels.end()) - pixels.begin(), 3);
    }
    engine::FreeBankEntry(entry);
  }
}

// Whether the drawn picture holds the colour (0xBBGGRR) as the bank stores it, each channel within one step
// of 16-bit rounding.
bool Shows(const sDrawnPicture& drawn, uint32_t colour) {
  const auto want =
      engine::PackRgb<engine::PT_RGB_565>(tools::DrawnPixel(colour | tools::kOpaque) & 0xFFFFFF);
  const auto near = [want](uint16_t pixel) {
    for (const auto& [shift, mask] : {std::pair{0, 0x1F}, std::pair{5, 0x3F}, std::pair{11, 0x1F}}) {
      if (std::abs(static_cast<int32_t>(pixel >> shift & mask) - static_cast<int32_t>(want >> shift & mask)) >
          1)
        return false;
    }
    return true;
  };
  return std::any_of(drawn.pixels.begin(), drawn.pixels.end(), near);
}

// Each character's faces look like its figure on the board: its ready screen portrait, the HUD's and a
// team mate's face show the hair and the clothes of the figure in its own character bank.
TEST(DrawnPictures, EachCharactersFacesShowItsFiguresHairAndClothes) {
  engine::cBANKREAD base(
      (kBuildData / platform::ToSlashes(BankOf(&client::gBasePicBank).Path)).string().c_str());
  engine::cBANKREAD hud(
      (kBuildData / platform::ToSlashes(BankOf(&client::gInterfaceBank).Path)).string().c_str());
  void* portraits = hud.GetEntry(client::kPortraitsEntry, engine::kBankUnpack, 0);
  void* mates = hud.GetEntry(client::kTeamMatesEntry, engine::kBankUnpack, 0);
  const std::vector<engine::cPICDATA*> portraitFrames = Frames(portraits), mateFrames = Frames(mates);
  ASSERT_GE(portraitFrames.size(), client::kPortraitEntries);
  ASSERT_GE(mateFrames.size(), 12 + 2 * client::kPortraitEntries);
  for (uint32_t character = 0; character < client::kPortraitEntries; ++character) {
    SCOPED_TRACE(character);
    const tools::sCharacterLook look = tools::LookOf(character);
    engine::cBANKREAD figures(
        (kBuildData / platform::ToSlashes(client::CharacterBankPath(static_cast<int32_t>(character) + 1)))
            .string()
            .c_str());
    void* walking = figures.GetEntry(1, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> steps = Frames(walking);
    ASSERT_FALSE(steps.empty());
    const sDrawnPicture figure(steps[0]);
    ASSERT_TRUE(Shows(figure, look.Hair));
    ASSERT_TRUE(Shows(figure, look.Colour));
    void* moods = base.GetEntry(client::kPortraitEntryBase + character, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> moodFrames = Frames(moods);
    ASSERT_EQ(moodFrames.size(), 3u);
    const struct {
      const char* what;
      engine::cPICDATA* picture;
    } kFaces[] = {{"waiting", moodFrames[0]},
                  {"ready", moodFrames[1]},
                  {"in the HUD", portraitFrames[character]},
                  {"as a team mate", mateFrames[12 + 2 * character]}};
    for (const auto& face : kFaces) {
      const sDrawnPicture drawn(face.picture);
      EXPECT_TRUE(Shows(drawn, look.Hair)) << face.what;
      EXPECT_TRUE(Shows(drawn, look.Colour)) << face.what;
    }
    engine::FreeBankEntry(moods);
    engine::FreeBankEntry(walking);
  }
  engine::FreeBankEntry(mates);
  engine::FreeBankEntry(portraits);
}

// The start picture fills the screen of each resolution; the ready screen's panel covers the board view and
// each portrait stands inside it, centred over its name (written from 130 pixels below the portrait's place
// at 250 pixels right of it, minus half its width) at the places furthest out.
TEST(DrawnPictures, TheGameStartsPicturesFitTheScreensTheyAreShownOn) {
  engine::cBANKREAD base(
      (kBuildData / platform::ToSlashes(BankOf(&client::gBasePicBank).Path)).string().c_str());
  void* start = base.GetEntry(client::kStartPictureEntry, engine::kBankUnpack, 0);
  const std::vector<engine::cPICDATA*> resolutions = Frames(start);
  ASSERT_EQ(resolutions.size(), 3u);
  const std::pair<uint32_t, uint32_t> kScreens[] = {{640, 480}, {800, 600}, {1024, 768}};
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(std::make_pair(resolutions[r]->Width, resolutions[r]->Height), kScreens[r]) << r;
    EXPECT_EQ(resolutions[r]->OffsetX, 0) << r;
    EXPECT_EQ(resolutions[r]->OffsetY, 0) << r;
  }
  void* panel = base.GetEntry(client::kReadyPanelEntry, engine::kBankUnpack, 0);
  const std::vector<engine::cPICDATA*> panelFrames = Frames(panel);
  ASSERT_EQ(panelFrames.size(), 3u);
  EXPECT_EQ(std::make_pair(panelFrames[2]->Width, panelFrames[2]->Height), kScreens[0]);
  for (uint32_t character = 0; character < client::kPortraitEntries; ++character) {
    void* moods = base.GetEntry(client::kPortraitEntryBase + character, engine::kBankUnpack, 0);
    for (const engine::cPICDATA* frame : Frames(moods)) {
      const int32_t width = static_cast<int32_t>(frame->Width), height = static_cast<int32_t>(frame->Height);
      EXPECT_EQ(frame->OffsetX + width / 2, 250) << character;
      EXPECT_GE(-159 + frame->OffsetX, 0) << character;
      EXPECT_LE(320 + frame->OffsetX + width, 640) << character;
      EXPECT_GE(1 + frame->OffsetY, 0) << character;
      EXPECT_LE(frame->OffsetY + height, 130) << character;
    }
    engine::FreeBankEntry(moods);
  }
  engine::FreeBankEntry(panel);
  engine::FreeBankEntry(start);
}

}  // namespace
