// The editor's test folders and scripted dialogs: a temporary working folder holding a copy of the build's
// sample world, and message boxes and file choosers answered from queues.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QString>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/theme_import/import_theme.h"
#include "testing/qt_application.h"

namespace mapeditor::testing {

using testing_support::EnsureApplication;

// Compares a drawn image with a golden PNG of the tests' data folder (a channel may differ by 2, as offscreen
// blending rounds), or rewrites the PNG when the program runs with --update-expected. The drawn image is also
// saved in the build folder under the same name.
void ExpectGolden(const QImage& drawn, const std::string& name);

// The build's sample world (the sample_data target makes it).
const std::string& SampleWorld();
// The sample theme file in a working folder.
std::string SampleThemePath(const std::string& work);

class EditorFolder {
 public:
  // A fresh working folder with the sample world, made current; the editor's state and texts reset.
  EditorFolder();
  ~EditorFolder();
  EditorFolder(const EditorFolder&) = delete;
  EditorFolder& operator=(const EditorFolder&) = delete;

  const std::string& Work() const { return work_; }
  std::string Path(const std::string& relative) const { return work_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& content) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string root_;
  std::string work_;
  std::string oldDirectory_;
};

// Installs itself as the editor's dialogs; the real ones come back when it goes.
class ScriptedDialogs {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs();
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

  // Boxes shown, in order; questions take their answers from `answers` (Yes when it is empty).
  std::vector<std::pair<eBoxKind, QString>> boxes;
  std::deque<int> answers;
  // Files chosen, in order (empty: cancelled; cancelled when the queue is empty), and the choices offered.
  std::deque<QString> files;
  std::vector<sFileChoice> choices;
  // Files chosen together, in order (cancelled when the queue is empty); their choices go to `choices`.
  std::deque<QStringList> fileLists;

  // The texts of the boxes shown.
  std::vector<QString> Texts() const;
};

// A shown 1024x768 frame started in a fresh working folder with the sample theme chosen; the boxes of its
// start-up forgotten.
class StartedFrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { frame_.reset(); }

  EditorFolder folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TZqMain> frame_;
};

// A shown frame started in a fresh working folder that holds the theme sources (PicSou\MapData) and no theme
// in PicData\Themes, its start-up theme dialog cancelled; with the theme import by hand.
class ImportFrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path Themes() const { return folder_.Path("PicData/Themes"); }
  std::filesystem::path Source(const std::string& name) const {
    return folder_.Path("PicSou/MapData/" + name);
  }
  // The import dialog opened by the frame's command; null when none shows.
  TImportTheme* OpenDialog();
  template <typename T>
  T* Control(const char* name) {
    return dialog_->findChild<T*>(name);
  }
  // Types the folder in the open dialog and presses OK.
  void Import(const std::string& folder);

  EditorFolder folder_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<TZqMain> frame_;
  QPointer<TImportTheme> dialog_;
};

// A started frame with helpers for its map window: new and sample maps, and the pointer over a cell.
class MapWindowTest : public StartedFrameTest {
 protected:
  // A new map as the new-map dialog's OK makes it.
  TMapChild* NewMap(int32_t width, int32_t height, const char* name = "view");
  // A sample map of the working folder ("MapData/Harbour.YMD") through the load command.
  TMapChild* LoadMap(const char* relative);
  // Moves the pointer to the centre of cell (x, y) as the viewport shows it.
  void HoverCell(TMapChild* child, int32_t x, int32_t y);
};

}  // namespace mapeditor::testing
