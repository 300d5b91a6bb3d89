// The eighteen characters told apart at a glance: no two of the figures the game loads for them from the
// sample world, nor two of their portraits, look alike.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "client/players/character_banks.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "platform/path_map.h"
#include "tools/face_art.h"
#include "tools/psd_writer.h"
#include "tools/tests/drawn_picture_fixture.h"

namespace {

namespace fs = std::filesystem;
using tools::test::Frames;
using tools::test::kBuildData;
using tools::test::kGround;
using tools::test::sDrawnPicture;

constexpr uint32_t kCharacters = client::kLastCharacter;
constexpr int32_t kBlock = 4;  // the side of the blocks a picture is seen in

// A picture as the eye takes it in at a glance: the share of each colour of the character (four levels a
// channel) and the mean colour of each block of kBlock x kBlock pixels, the ground black.
struct sGlance {
  std::array<double, 64> Colours{};
  std::vector<std::array<double, 3>> Blocks;
};

// The pixels of a picture as red, green and blue, or -1 where the ground shows.
struct sSeen {
  uint32_t Width = 0, Height = 0;
  std::vector<std::array<int32_t, 3>> Pixels;
};

sSeen Seen(const sDrawnPicture& drawn) {
  sSeen seen{static_cast<uint32_t>(drawn.width),
             static_cast<uint32_t>(drawn.pixels.size()) / static_cast<uint32_t>(drawn.width),
             {}};
  for (const uint16_t pixel : drawn.pixels) {
    seen.Pixels.push_back(pixel == kGround ? std::array<int32_t, 3>{-1, -1, -1}
                                           : std::array<int32_t, 3>{(pixel >> 11 & 0x1F) * 255 / 31,
                                                                    (pixel >> 5 & 0x3F) * 255 / 63,
                                                                    (pixel & 0x1F) * 255 / 31});
  }
  return seen;
}

sSeen Seen(const tools::sRgbaImage& image) {
  sSeen seen{image.width, image.height, {}};
  for (const uint32_t pixel : image.pixels) {
    seen.Pixels.push_back(pixel >> 24 ? std::array<int32_t, 3>{static_cast<int32_t>(pixel & 0xFF),
                                                               static_cast<int32_t>(pixel >> 8 & 0xFF),
                                                               static_cast<int32_t>(pixel >> 16 & 0xFF)}
                                      : std::array<int32_t, 3>{-1, -1, -1});
  }
  return seen;
}

sGlance GlanceAt(const sSeen& seen) {
  sGlance glance;
  uint32_t shown = 0;
  for (const std::array<int32_t, 3>& c : seen.Pixels) {
    if (c[0] < 0) continue;
    glance.Colours[static_cast<size_t>(c[0] / 64 * 16 + c[1] / 64 * 4 + c[2] / 64)] += 1;
    ++shown;
  }
  for (double& share : glance.Colours) share /= shown ? shown : 1;
  for (uint32_t by = 0; by + kBlock <= seen.Height; by += kBlock) {
    for (uint32_t bx = 0; bx + kBlock <= seen.Width; bx += kBlock) {
      std::array<double, 3> mean{};
      for (uint32_t y = by; y < by + kBlock; ++y) {
        for (uint32_t x = bx; x < bx + kBlock; ++x) {
          const std::array<int32_t, 3>& c = seen.Pixels[size_t{y} * seen.Width + x];
          for (size_t k = 0; k < 3; ++k) mean[k] += std::max(c[k], 0) / double{kBlock * kBlock};
        }
      }
      glance.Blocks.push_back(mean);
    }
  }
  return glance;
}

// How far apart two glances are, from 0 (the same) to 1: the larger of half the colour shares' differences
// and the blocks' mean difference of a channel over its range, since two pictures are told apart by their
// colours or by their shapes.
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

// Every pair of characters whose glances lie closer than the distance, as "4 and 16 (0.03)" (numbered from
// 1).
std::vector<std::string> LookAlikes(const std::vector<sGlance>& glances, double apart) {
  std::vector<std::string> pairs;
  for (size_t a = 0; a < glances.size(); ++a) {
    for (size_t b = a + 1; b < glances.size(); ++b) {
      const double distance = Distance(glances[a], glances[b]);
      if (distance < apart) {
        pairs.push_back(std::to_string(a + 1) + " and " + std::to_string(b + 1) + " (" +
                        std::to_string(distance).substr(0, 4) + ")");
      }
    }
  }
  return pairs;
}

// The figure each character shows in the sample world's banks: the first step of walking towards the viewer,
// from the bank the character's picture base chooses in the expansion edition (which seats all eighteen).
std::vector<sGlance> FigureGlances() {
  const fs::path before = fs::current_path();
  fs::current_path(kBuildData);
  std::vector<sGlance> glances;
  for (uint32_t character = 0; character < kCharacters; ++character) {
    const std::string path = client::ChooseCharacterBank(static_cast<int32_t>(character * 4), true);
    engine::cBANKREAD bank(platform::ToSlashes(path.c_str()).c_str());
    void* walking = bank.GetEntry(client::kWalkLists + 1, engine::kBankUnpack, 0);
    const std::vector<engine::cPICDATA*> steps = Frames(walking);
    if (!steps.empty()) glances.push_back(GlanceAt(Seen(sDrawnPicture(steps[0]))));
    engine::FreeBankEntry(walking);
  }
  fs::current_path(before);
  return glances;
}

// Each character's head and shoulders as every portrait of it shows them, at a size, without the portrait's
// ground.
std::vector<sGlance> BustGlances(uint32_t width, uint32_t height) {
  std::vector<sGlance> glances;
  for (uint32_t character = 0; character < kCharacters; ++character) {
    tools::sRgbaImage bust(width, height);
    tools::DrawBust(bust, 0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height), character,
                    tools::Mood::kCalm);
    glances.push_back(GlanceAt(Seen(bust)));
  }
  return glances;
}

TEST(CharacterLikeness, NoTwoCharactersFiguresOrPortraitsLookAlike) {
  const struct {
    const char* what;
    std::vector<sGlance> glances;
  } kPictures[] = {
      {"the figures on the board", FigureGlances()},
      {"the portraits in the HUD", BustGlances(36, 36)},
      {"the ready screen's portraits", BustGlances(124, 114)},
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
