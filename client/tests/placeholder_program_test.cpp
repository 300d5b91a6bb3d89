// The built program on the sample world shows no placeholder's name on any screen: the title, the options,
// the running board with its status bar and panels, and a dialog over it. Each screen is captured and
// searched for the name of every start-up bank picture that has no art of its own, in the sample pictures'
// block letters at any size they use and in any one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "program_run_fixture.h"
#include "testing/sample_world.h"
#include "tools/psd_writer.h"
#include "tools/sample_startup_banks.h"
#include "tools/tile_art.h"

namespace client::test {
namespace {

struct sScreen {
  std::vector<uint8_t> rgb;
  int32_t width = 0;
  int32_t height = 0;
  uint32_t At(int32_t x, int32_t y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return uint32_t{rgb[i]} | uint32_t{rgb[i + 1]} << 8 | uint32_t{rgb[i + 2]} << 16;
  }
};

struct sLetters {
  std::vector<std::pair<int32_t, int32_t>> on, off;
  int32_t width = 0, height = 0;
};

// The pixels the block letters of the text set, and those they leave, at a scale.
sLetters LettersOf(const std::string& text, int32_t scale) {
  const auto width = static_cast<uint32_t>(text.size()) * 4 * static_cast<uint32_t>(scale);
  tools::sRgbaImage image(width, static_cast<uint32_t>(5 * scale));
  tools::DrawLabel(image, 0, 0, text, 0xFFFFFF, scale);
  sLetters letters;
  letters.width = static_cast<int32_t>(image.width);
  letters.height = static_cast<int32_t>(image.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) (image.At(x, y) ? letters.on : letters.off).emplace_back(x, y);
  }
  return letters;
}

// Where the text stands on the screen in one colour with none of its gaps in that colour; (-1, -1) when
// nowhere.
std::pair<int32_t, int32_t> Find(const sScreen& screen, const std::string& text) {
  for (int32_t scale = 1; scale <= 4; ++scale) {
    const sLetters letters = LettersOf(text, scale);
    for (int32_t top = 0; top + letters.height <= screen.height; ++top) {
      for (int32_t left = 0; left + letters.width <= screen.width; ++left) {
        const uint32_t ink = screen.At(left + letters.on[0].first, top + letters.on[0].second);
        const auto inked = [&](const std::pair<int32_t, int32_t>& p) {
          return screen.At(left + p.first, top + p.second) == ink;
        };
        // The gaps first: on a plain ground they fail at once.
        if (std::none_of(letters.off.begin(), letters.off.end(), inked) &&
            std::all_of(letters.on.begin(), letters.on.end(), inked))
          return {left, top};
      }
    }
  }
  return {-1, -1};
}

// The names on the screen that are placeholders' (a name's bank part is enough: every name begins so).
std::vector<std::string> NamesShown(const sScreen& screen) {
  std::set<std::string> stems;
  for (const tools::sPlaceholder& placeholder : tools::StartupPlaceholders(true)) {
    std::string stem = placeholder.Name;
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
    if (stem.size() >= 3) stems.insert(stem);
  }
  std::vector<std::string> shown;
  for (const std::string& stem : stems) {
    const auto [x, y] = Find(screen, stem);
    if (x >= 0) shown.push_back(stem + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  return shown;
}

class PlaceholderProgramTest : public cProgramTest {
 protected:
  PlaceholderProgramTest() : cProgramTest("placeholder_program") {
    testing_support::CopySampleWorld(".", testing_support::kSampleGameParts);
  }
};

// The search itself: a name drawn as the old placeholders drew theirs is found, a screen without it is not.
TEST(PlaceholderNames, AreFoundWhereTheyAreDrawnInAnyColour) {
  tools::sRgbaImage image(200, 80);
  tools::FillBox(image, 0, 0, 200, 80, 0x406080);
  tools::DrawLabel(image, 37, 21, "INTERF12", 0x30C0F0, 3);
  sScreen screen{{}, 200, 80};
  for (uint32_t pixel : image.pixels) {
    for (int shift = 0; shift < 24; shift += 8) screen.rgb.push_back(static_cast<uint8_t>(pixel >> shift));
  }
  EXPECT_EQ(Find(screen, "INTERF"), std::make_pair(37, 21));
  EXPECT_EQ(Find(screen, "EVENTA"), std::make_pair(-1, -1));
  EXPECT_FALSE(NamesShown(screen).empty());
}

TEST_F(PlaceholderProgramTest, NoScreenShowsAPlaceholdersName) {
  struct sCase {
    const char* what;
    const char* arguments;
    cInputScript input;
    int shotAt;
  };
  const sCase kCases[] = {
      {"title", "M", {}, 2500},
      {"options", "M", cInputScript().Click(1500, "320 308"), 3000},
      {"board", "--local-game Harbour --seats 4", {}, 9000},
      // The system menu's save dialog over the board.
      {"dialog", "--local-game Harbour --seats 4",
       cInputScript().Click(6000, "320 20").Click(6500, "320 20").Click(7000, "26 464").Click(7500, "89 312"),
       9000},
  };
  for (const sCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string shot = (folder_.path() / (std::string(c.what) + ".png")).string();
    const sProgramRun run = Run(c.arguments, c.shotAt + 200, c.input, true, "recording",
                                "ZANDOR_SHOT=" + std::to_string(c.shotAt) + ":'" + shot + "'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    sScreen screen;
    screen.rgb = ReadPicturePixels(shot, &screen.width, &screen.height);
    ASSERT_FALSE(screen.rgb.empty()) << shot;
    const std::vector<std::string> shown = NamesShown(screen);
    EXPECT_TRUE(shown.empty()) << shown.front();
  }
}

}  // namespace
}  // namespace client::test
