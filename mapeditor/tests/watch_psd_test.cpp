// The animation viewer, ticked by the test: frame rates, the facing runs of a nine-frame file, the frame bar
// at 0, play kept within start and end, stop and pause; and the frame's command that opens viewers, which
// refuses files it cannot read.
#include "mapeditor/viewers/watch_psd.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/display/page.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/tests/editor_fixture.h"
#include "tools/psd_writer.h"

namespace mapeditor {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kFrames = 9;
constexpr uint32_t kSide = 16;
// An animation file's header, palette and page table.
constexpr size_t kAnimationHeader = 2816;

// Frame f's colour (red in the low byte) and that colour as an RGB565 pixel.
uint32_t FrameColour(uint32_t f) {
  return (20 + 25 * f) | (240 - 25 * f) << 8 | 100u << 16;
}
uint16_t FramePixel(uint32_t f) {
  const uint32_t c = FrameColour(f);
  return static_cast<uint16_t>((c & 0xFF) >> 3 << 11 | ((c >> 8) & 0xFF) >> 2 << 5 | ((c >> 16) & 0xFF) >> 3);
}

class WatchPsdTest : public testing::StartedFrameTest {
 protected:
  void SetUp() override {
    StartedFrameTest::SetUp();
    dialogs_.choices.clear();
    std::vector<tools::sPsdLayerImage> layers;
    for (uint32_t f = 0; f < kFrames; ++f) {
      tools::sPsdLayerImage layer{"frame" + std::to_string(f), tools::sRgbaImage(kSide, kSide)};
      for (uint32_t& pixel : layer.image.pixels) pixel = FrameColour(f) | 0xFF000000u;
      layers.push_back(layer);
    }
    ASSERT_TRUE(tools::WritePsd(folder_.Path("nine.psd"), kSide, kSide, layers));
  }
  TWatchPSD* Open(const std::string& relative) {
    viewer_ = TWatchPSD::Create(QString::fromStdString(folder_.Path(relative)));
    return viewer_;
  }
  template <class T>
  T* Control(const char* name) {
    T* control = viewer_->findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  QScrollBar* Bar(const char* name) { return Control<QScrollBar>(name); }
  // The frame the page shows, by its colour; -1 for none.
  int Shown() {
    const engine::cPAGE& page = viewer_->Page();
    uint16_t pixel;
    std::memcpy(&pixel, page.Memory + 4 * page.Pitch + 4 * 2, 2);
    for (uint32_t f = 0; f < kFrames; ++f) {
      if (pixel == FramePixel(f)) return static_cast<int>(f);
    }
    return -1;
  }
  // The frames shown by n ticks of the timer.
  std::vector<int> Ticks(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      viewer_->Timer1Timer();
      shown.push_back(Shown());
      // The counter and the frame bar follow the frame shown.
      EXPECT_EQ(Control<QLabel>("PageText")->text(), QString("%1/8").arg(shown.back()));
      EXPECT_EQ(Bar("ScrollBar1")->value(), shown.back());
    }
    return shown;
  }
  void TearDown() override {
    delete viewer_;
    StartedFrameTest::TearDown();
  }

  TWatchPSD* viewer_ = nullptr;
};

TEST_F(WatchPsdTest, OpensOnFrameZeroAndPlaysEveryFrame) {
  ASSERT_NE(Open("nine.psd"), nullptr);
  EXPECT_EQ(viewer_->FrameCount(), kFrames);
  EXPECT_EQ(viewer_->FacingRunLength(), 2u);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Control<QLabel>("PageText")->text(), "0/8");
  EXPECT_EQ(Control<QLineEdit>("Edit3")->text(), "8");
  EXPECT_EQ(Bar("ScrollBar4")->value(), 8);
  EXPECT_FALSE(viewer_->Timer1()->isActive());
  EXPECT_EQ(viewer_->Timer1()->interval(), 100);
  EXPECT_EQ(Ticks(10), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0, 1}));
}

TEST_F(WatchPsdTest, FrameRateGivesTheTimerInterval) {
  ASSERT_NE(Open("nine.psd"), nullptr);
  const std::pair<int, int> cases[] = {{30, 33}, {7, 142}, {1, 1000}, {10, 100}};
  for (const auto& [rate, interval] : cases) {
    Bar("ScrollBar2")->setValue(rate);
    EXPECT_EQ(viewer_->Timer1()->interval(), interval) << rate;
    EXPECT_EQ(Control<QLineEdit>("Edit1")->text(), QString::number(rate));
  }
}

TEST_F(WatchPsdTest, FacingButtonsOfNineFramesGiveRunsOfTwo) {
  ASSERT_NE(Open("nine.psd"), nullptr);
  for (int q = 0; q < 4; ++q) {
    SCOPED_TRACE(q);
    Control<QAction>(("ToolButton" + std::to_string(4 + q)).c_str())->trigger();
    const int first = 2 * q + 1, last = 2 * q + 2;
    EXPECT_EQ(Control<QLineEdit>("Edit2")->text(), QString::number(first));
    EXPECT_EQ(Control<QLineEdit>("Edit3")->text(), QString::number(last));
    EXPECT_EQ(Shown(), first);
    EXPECT_EQ(Ticks(4), (std::vector<int>{last, first, last, first}));
  }
}

TEST_F(WatchPsdTest, FrameBarAtZeroShowsTheStartFrame) {
  ASSERT_NE(Open("nine.psd"), nullptr);
  Bar("ScrollBar3")->setValue(3);
  EXPECT_EQ(Shown(), 3);
  Bar("ScrollBar1")->setValue(6);
  EXPECT_EQ(Shown(), 6);
  Bar("ScrollBar1")->setValue(0);
  EXPECT_EQ(Shown(), 3);
  EXPECT_EQ(Bar("ScrollBar1")->value(), 3);
  EXPECT_EQ(Control<QLabel>("PageText")->text(), "3/8");
}

TEST_F(WatchPsdTest, PlayStopAndPauseKeepWithinStartAndEnd) {
  ASSERT_NE(Open("nine.psd"), nullptr);
  Bar("ScrollBar4")->setValue(5);
  Bar("ScrollBar3")->setValue(2);
  // A start above the end is lowered to it, an end below the start raised to it.
  Bar("ScrollBar3")->setValue(7);
  EXPECT_EQ(Bar("ScrollBar3")->value(), 5);
  Bar("ScrollBar3")->setValue(2);
  Bar("ScrollBar4")->setValue(1);
  EXPECT_EQ(Bar("ScrollBar4")->value(), 2);
  Bar("ScrollBar4")->setValue(5);
  // The frame bar moved past the end: the start frame is shown.
  Bar("ScrollBar1")->setValue(8);
  EXPECT_EQ(Shown(), 2);

  Control<QAction>("ToolButton1")->trigger();
  EXPECT_TRUE(viewer_->Timer1()->isActive());
  EXPECT_EQ(Ticks(9), (std::vector<int>{3, 4, 5, 2, 3, 4, 5, 2, 3}));
  Control<QAction>("ToolButton2")->trigger();
  EXPECT_FALSE(viewer_->Timer1()->isActive());
  Control<QAction>("ToolButton2")->trigger();
  EXPECT_TRUE(viewer_->Timer1()->isActive());
  Control<QAction>("ToolButton3")->trigger();
  EXPECT_FALSE(viewer_->Timer1()->isActive());
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(viewer_->CurrentFrame(), 2u);
}

TEST_F(WatchPsdTest, CommandOpensAViewerPerFileAndRefusesFilesItCannotRead) {
  folder_.Write("empty.psd", "");
  folder_.Write("text.psd", "not a picture at all");
  // An animation of one record, the one that closes the loop: no frame at all.
  std::string animation(kAnimationHeader, '\0');
  animation.replace(16, 4, "ANIM");
  animation[8] = 1;
  folder_.Write("noframes.anm", animation);
  // A layered file in greyscale, a mode whose frame cannot be read.
  std::vector<uint8_t> grey = tools::PsdBytes(kSide, kSide, {});
  ASSERT_GT(grey.size(), 26u);
  grey[25] = 1;
  folder_.Write("grey.psd", std::string(grey.begin(), grey.end()));
  QAction* command = frame_->Action("MenuAnm");
  ASSERT_TRUE(command->isVisible() && command->isEnabled());
  ASSERT_TRUE(frame_->Action("ToolButton1")->isVisible());
  const char* const refused[] = {"empty.psd", "text.psd", "noframes.anm", "grey.psd", "absent.psd"};
  QStringList chosen = {QString::fromStdString(folder_.Path("nine.psd"))};
  for (const char* name : refused) chosen << QString::fromStdString(folder_.Path(name));
  dialogs_.fileLists.push_back(chosen);
  command->trigger();
  QApplication::processEvents();

  EXPECT_EQ(frame_->findChildren<TWatchPSD*>().size(), 1u);
  EXPECT_EQ(frame_->MdiWindowCount(), 1);
  const std::vector<QString> texts = dialogs_.Texts();
  ASSERT_EQ(texts.size(), std::size(refused));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(dialogs_.boxes[i].first, eBoxKind::kError);
    EXPECT_TRUE(texts[i].contains(refused[i])) << texts[i].toStdString();
  }
  // The next choice starts in the chosen files' folder.
  dialogs_.fileLists.push_back({});
  command->trigger();
  ASSERT_EQ(dialogs_.choices.size(), 2u);
  EXPECT_EQ(fs::path(dialogs_.choices[1].folder.toStdString()), fs::path(folder_.Work() + "/"));
}

TEST_F(WatchPsdTest, CommandStopsAtTenWindows) {
  QStringList chosen;
  for (int i = 0; i < 12; ++i) chosen << QString::fromStdString(folder_.Path("nine.psd"));
  dialogs_.fileLists.push_back(chosen);
  frame_->MenuAnmClick();
  EXPECT_EQ(frame_->MdiWindowCount(), kMaxMdiWindows);
  EXPECT_EQ(dialogs_.Texts(), std::vector<QString>{UiText(kTextWindowLimit)});
  // Full: refused before the chooser opens; the element browser too.
  frame_->MenuAnmClick();
  frame_->MenuMapUnitClick();
  EXPECT_EQ(dialogs_.choices.size(), 1u);
  EXPECT_EQ(dialogs_.Texts().size(), 3u);
  EXPECT_EQ(frame_->MdiWindowCount(), kMaxMdiWindows);
}

}  // namespace
}  // namespace mapeditor
