// The eighteen characters told apart at a glance: no two of the figures the game loads for them from the
// sample world, nor two of their portraits, look alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/startup_banks.h"
#include "client/players/character_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "platform/path_map.h"
#include "tools/tests/drawn_picture_fixture.h"

namespace {

namespace fs = std::filesystem;
using tools::test::BankOf;
using tools::test::Frames;
using tools::test::kBuildData;
using tools::test::kGround;
using tools::test::sDrawnPicture;

constexpr uint32_t kCharacters = client::kLastCharacter;
constexpr int32_t kBlock = 4;  // the side of the blocks a picture is seen in

// A picture as the eye takes it in at a glance: the share of each colour off the ground (four levels a
// channel) and the mean colour of each block of kBlock x kBlock pixels.
struct sGlance {
  std::array<double, 64> Colours{};
  std::vector<std::array<double, 3>> Blocks;
};

std::array<int32_t, 3> Channels(uint16_t pixel) {
  return {(pixel >> 11 & 0x1F) * 255 / 31, (pixel >> 5 & 0x3F) * 255 / 63, (pixel & 0x1F) * 255 / 31};
}

sGlance GlanceAt(engine::cPICDATA* picture) {
  const sDrawnPicture drawn(picture);
  const auto width = static_cast<uint32_t>(drawn.width), height = picture->Height;
  sGlance glance;
  uint32_t shown = 0;
  for (const uint16_t pixel : drawn.pixels) {
    if (pixel == kGround) continue;
    const std::array<int32_t, 3> c = Channels(pixel);
    glance.Colours[static_cast<size_t>(c[0] / 64 * 16 + c[1] / 64 * 4 + c[2] / 64)] += 1;
    ++shown;
  }
  for (double& share : glance.Colours) share /= shown ? shown : 1;
  for (uint32_t by = 0; by + kBlock <= height; by += kBlock) {
    for (uint32_t bx = 0; bx + kBlock <= width; bx += kBlock) {
      std::array<double, 3> mean{};
      for (uint32_t y = by; y < by + kBlock; ++y) {
        for (uint32_t x = bx; x < bx + kBlock; ++x) {
          const std::array<int32_t, 3> c = Channels(drawn.At(x, y));
          for (size_t k = 0; k < 3; ++k) mean[k] += c[k] / double{kBlock * kBlock};
        }
      }
      glance.Blocks.push_back(mean);
    }
  }
  return glance;
}

// How far apart two glances are, from 0 (the same) to 1: half the colour shares' differences, and the
// blocks' mean difference of a channel over its range; the smaller counts, since two pictures are told apart
// by their colours or by their shapes.
double Distance(const sGlance& a, const sGlance& b) {
  double colours = 0;
  for (size_t k = 0; k < a.Colours.size(); ++k) colours += std::abs(a.Colours[k] - b.Colours[k]);
  double blocks = 0;
  for (size_t i = 0; i < a.Blocks.size() && i < b.Blocks.size(); ++i) {
    for (size_t k = 0; k < 3; ++k) blocks += std::abs(a.Blocks[i][k] - b.Blocks[i][k]);
  }
  blocks /= 3 * 255.0 * static_cast<double>(std::max<size_t>(a.Blocks.size(), 1));
  return std::max(colours / 2, blocks);
}

// The glances of each character's portrait in a bank: frame `frame` of the entry `first` + character, or
// with `step` 0 frame `frame` + character of the entry `first`.
std::vector<sGlance> Glances(const fs::path& bankPath, uint32_t first, uint32_t step, uint32_t frame) {
  engine::cBANKREAD bank(bankPath.string().c_str());
  std::vector<sGlance> glances;
  for (uint32_t character = 0; character < kCharacters; ++character) {
    void* entry = bank.GetEntry(first + step * character, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> frames = Frames(entry);
    const uint32_t shown = step ? frame : frame + character;
    if (frames.size() > shown) glances.push_back(GlanceAt(frames[shown]));
    engine::FreeBankEntry(entry);
  }
  return glances;
}

// Every pair of characters whose glances lie closer than the distance, as "3 and 15 (0.04)".
std::vector<std::string> LookAlikes(const std::vector<sGlance>& glances, double apart) {
  std::vector<std::string> pairs;
  for (size_t a = 0; a < glances.size(); ++a) {
    for (size_t b = a + 1; b < glances.size(); ++b) {
      const double distance = Distance(glances[a], glances[b]);
      if (getenv("LIKENESS_DEBUG")) printf("DBG %zu %zu %.3f\n", a + 1, b + 1, distance);
      if (distance < apart) {
        pairs.push_back(std::to_string(a + 1) + " and " + std::to_string(b + 1) + " (" +
                        std::to_string(distance).substr(0, 4) + ")");
      }
    }
  }
  return pairs;
}

// The figure the game program takes for each character in the sample world (the standard edition): the
// first step of walking towards the viewer, from the bank the character's picture base chooses.
std::vector<sGlance> FigureGlances() {
  const fs::path before = fs::current_path();
  fs::current_path(kBuildData);
  std::vector<sGlance> glances;
  for (uint32_t character = 0; character < kCharacters; ++character) {
    const std::string path = client::ChooseCharacterBank(static_cast<int32_t>(character * 4));
    engine::cBANKREAD bank(platform::ToSlashes(path.c_str()).c_str());
    void* walking = bank.GetEntry(client::kWalkLists + 1, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> steps = Frames(walking);
    if (!steps.empty()) glances.push_back(GlanceAt(steps[0]));
    engine::FreeBankEntry(walking);
  }
  fs::current_path(before);
  return glances;
}

TEST(CharacterLikeness, NoTwoCharactersFiguresOrPortraitsLookAlike) {
  const fs::path hud = kBuildData / platform::ToSlashes(BankOf(&client::gInterfaceBank).Path);
  const fs::path base = kBuildData / platform::ToSlashes(BankOf(&client::gBasePicBank).Path);
  const struct {
    const char* what;
    std::vector<sGlance> glances;
  } kPictures[] = {
      {"the figures on the board", FigureGlances()},
      {"the portraits in the HUD", Glances(hud, client::kPortraitsEntry, 0, 0)},
      {"the ready screen's portraits", Glances(base, client::kPortraitEntryBase, 1, 1)},
  };
  for (const auto& pictures : kPictures) {
    SCOPED_TRACE(pictures.what);
    ASSERT_EQ(pictures.glances.size(), kCharacters);
    const std::vector<std::string> alike = LookAlikes(pictures.glances, 0.25);
    std::string list;
    for (const std::string& pair : alike) list += "\n  " + pair;
    EXPECT_TRUE(alike.empty()) << "characters alike:" << list;
  }
}

}  // namespace
