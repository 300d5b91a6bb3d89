// A demo screen with a layer of each kind (a caption, a shadow and a tooltip among them), drawn by the task
// list's frame and compared with its golden image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "engine/tests/task_fixture.h"
#include "testing/golden_image.h"

namespace {

using namespace engine;
using engine::test::TaskFixture;

// Builds one screen with every layer kind on the fixture's 160 x 120 page. The image read back is
// compared pixel for pixel with a stored PNG.
class TaskDemoTest : public TaskFixture {
 protected:
  // A picture of a colour with a darker one-pixel frame, so that edges show.
  cPICDATA* Framed(uint32_t width, uint32_t height, uint32_t colour, uint32_t edge) {
    // Solid lays pixels out row by row with no padding, so y * width + x addresses them. For 30 x
    // 14, rows 0 and 13 and columns 0 and 29 get the edge colour.
    cPICDATA* picture = Solid(width, height, colour);
    auto* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
    for (uint32_t y = 0; y < height; ++y) {
      for (uint32_t x = 0; x < width; ++x) {
        if (x == 0 || y == 0 || x + 1 == width || y + 1 == height) pixels[y * width + x] = Packed(edge);
      }
    }
    return picture;
  }

  // Background, then kinds 2-13 in three rows; the pointer rests on the button.
  void BuildDemo() {
    // Made first, so it sits behind the panel task made next. Its varying background makes a
    // misplaced or missing layer change the image.
    cTASK* screen = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    cPICDATA* background = Solid(kWidth, kHeight, 0);
    auto* pixels = reinterpret_cast<uint16_t*>(background->GetPixels());
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        // The colour's top byte rises by one every 4 columns (16 to 55 across 160). The middle
        // byte rises every 3 rows (20 to 59 across 120).
        pixels[y * kWidth + x] = Packed(uint32_t(x / 4 + 16) << 16 | uint32_t(y / 3 + 20) << 8 | 0x30);
      }
    }
    screen->NewLayer()->SetPicture(background);

    cTASK* panel = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    cLAYER* button = panel->NewLayer()->SetButton(1, Framed(30, 14, 0x008000, 0x003000),
                                                  Framed(30, 14, 0x00C000, 0x003000), nullptr);
    button->X = 4, button->Y = 4;
    button->SetCaption(2, 6, 0, "OK");
    button->Tooltip = "Go";
    panel->NewLayer()->SetDragButton(3, Framed(30, 14, 0xC06000, 0x402000), nullptr, nullptr)->X = 40;
    // SetDragButton's result already took the X, so the Y is set by looking the layer up by its
    // id.
    panel->FindLayer(3)->Y = 4;
    cLAYER* flash = panel->NewLayer()->SetFlash(4, 0, Framed(14, 14, 0x0000FF, 0x000040), nullptr);
    flash->X = 76, flash->Y = 4;
    cLAYER* colourFlash =
        panel->NewLayer()->SetColourFlash(4, 0, 0xFFFFFF, Framed(14, 14, 0xFF00FF, 0x400040));
    colourFlash->X = 96, colourFlash->Y = 4;
    cLAYER* cycle = panel->NewLayer()->SetCycle(4, Framed(14, 14, 0xFFFF00, 0x404000),
                                                Framed(14, 14, 0x00FFFF, 0x004040), nullptr);
    cycle->X = 116, cycle->Y = 4;
    cLAYER* shadowed = panel->NewLayer()->SetPicture(Framed(14, 14, 0xFFFFFF, 0x808080));
    shadowed->X = 136, shadowed->Y = 4;
    // The shadow state and the sheared slant drawing are combined on one white square so both
    // effects appear together.
    shadowed->State |= kLayerShadow;
    shadowed->DrawFlags = kDrawSlant;
    shadowed->Effect.Shear = 4;

    std::vector<cPICDATA*> digits;
    // The twelve frames differ by 0x101010 each, so each frame shown can be told apart in the
    // image.
    for (uint32_t i = 0; i < 12; ++i) digits.push_back(Framed(5, 7, 0x203040 + i * 0x101010, 0xFFFFFF));
    panel->NewLayer()->SetDigits(4, 26, 6, List(digits), &digitValue_, nullptr);
    panel->NewLayer()->SetText(70, 24, "Tasks %d");
    cLAYER* number = panel->NewLayer()->SetNumber(120, 40, &numberValue_, "%04d");
    textStyle_ = kDefaultTextStyle;
    textStyle_.Color2 = 0x00FFFF;
    // The layer keeps a pointer to this member, not a copy, so it must live as long as the list.
    // The fixture resets the list in TearDown, before members are destroyed.
    number->NormalStyle = &textStyle_;

    panel->NewLayer()->SetBox(4, 46, 50, 24, 0, 0x2040FF)->Effect.Level = 128;
    panel->NewLayer()->SetStepButton(4, &range_, 1, Framed(12, 12, 0xC0C0C0, 0x404040), nullptr, nullptr)->X =
        60;
    panel->FindLayer(4)->Y = 52;
    panel->NewLayer()->SetBox(78, 56, 76, 4, 0, 0x606060);
    panel->NewLayer()->SetScrollThumb(5, &range_, Framed(8, 12, 0xE0E0E0, 0x202020), nullptr, nullptr);
    panel->NewLayer()
        ->SetCheckBox(6, &checked_, Framed(12, 12, 0x400000, 0xFFFFFF), Framed(12, 12, 0xFF4040, 0xFFFFFF))
        ->Y = 80;
    panel->FindLayer(6)->X = 4;
  }

  // Reads back page 1 (PixelAt) and expands each 565 pixel to three bytes, lowest colour byte
  // first, row by row. That makes 160 * 120 * 3 = 57600 bytes.
  std::vector<uint8_t> ScreenRgb() const {
    std::vector<uint8_t> rgb;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        const uint32_t colour = PixelToColor(PT_RGB_565, PixelAt(x, y), nullptr);
        rgb.insert(rgb.end(), {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                               static_cast<uint8_t>(colour >> 16)});
      }
    }
    return rgb;
  }

  int32_t digitValue_ = 1234567;
  int32_t numberValue_ = 42;
  int32_t checked_ = 1;
  int32_t sliderValue_ = 3;
  // The step button and the scroll thumb share this range, and through it sliderValue_. The layers
  // above also hold pointers to the other members here.
  sScrollRange range_{0, 10, 1, 3, 80, 140, 52, 52, &sliderValue_};
  sTextStyle textStyle_{};
};

TEST_F(TaskDemoTest, EveryLayerKindMatchesTheGoldenImage) {
  BuildDemo();
  // The first frame draws the page so the pointer can find ids. After the move, one frame sees the
  // hover and the next draws its picture.
  Frame();
  Move(10, 8);
  Frame();
  Frame();
  testing_support::ExpectGoldenImage({kWidth, kHeight, ScreenRgb()},
                                     ZANDOR_BINARY_DIR "/task_demo_actual.png",
                                     ZANDOR_SOURCE_DIR "/engine/tests/data/task_demo_golden.png");
}

}  // namespace
