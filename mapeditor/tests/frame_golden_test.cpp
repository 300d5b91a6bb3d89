// The frame after start-up with the sample theme and a sample map, against its golden image.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "mapeditor/core/editor_state.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/tests/editor_fixture.h"

namespace mapeditor {
namespace {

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

  testing::ExpectGolden(frame.grab().toImage(), "frame_golden.png");
}

}  // namespace
}  // namespace mapeditor
