// The frame after start-up with the sample theme and a sample map, against its golden image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <algorithm>
#include <cstdlib>

#include "mapeditor/editor_state.h"
#include "mapeditor/tests/editor_fixture.h"
#include "mapeditor/zq_main.h"
#include "testing/update_expected.h"

namespace mapeditor {
namespace {

// Offscreen drawing blends with the processor's own code paths, which may round a channel differently.
constexpr int kChannelTolerance = 2;

// The largest channel difference of two images of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      largest =
          std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                    std::abs(qGreen(rowA[x]) - qGreen(rowB[x])), std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
    }
  }
  return largest;
}

TEST(FrameGolden, StartUpWithASampleMapMatchesTheGoldenImage) {
  testing::EnsureApplication();
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  testing::EditorFolder folder;
  testing::ScriptedDialogs dialogs;
  dialogs.files.push_back(QString::fromStdString(testing::SampleThemePath(folder.Work())));
  // A path under the working folder: the map window's caption shows it.
  dialogs.files.push_back("MapData/Harbour.YMD");
  TZqMain frame;
  frame.resize(1024, 768);
  frame.FormCreate();
  frame.show();
  QApplication::processEvents();
  frame.MapLoadClick();
  ASSERT_EQ(gMapOpen, 1);
  QApplication::processEvents();

  const QImage drawn = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString golden = ZANDOR_SOURCE_DIR "/mapeditor/tests/data/frame_golden.png";
  ASSERT_TRUE(drawn.save(ZANDOR_BINARY_DIR "/frame_actual.png"));
  if (testing_support::UpdateExpected()) {
    ASSERT_TRUE(drawn.save(golden));
    return;
  }
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull()) << golden.toStdString();
  ASSERT_EQ(drawn.size(), expected.size());
  EXPECT_LE(LargestDifference(drawn, expected), kChannelTolerance)
      << "differs from " << golden.toStdString() << "; see frame_actual.png in the build folder";
}

}  // namespace
}  // namespace mapeditor
