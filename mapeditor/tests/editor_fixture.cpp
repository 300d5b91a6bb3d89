// The editor's test folders and scripted dialogs.
#include "mapeditor/tests/editor_fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/hand_editing_fixture.h"
#include "testing/sample_world.h"
#include "testing/update_expected.h"
#include "tools/sample_theme.h"

namespace mapeditor::testing {
namespace fs = std::filesystem;
namespace {

// mkdtemp fills in the six trailing X's in place, so the pattern string itself becomes the path of
// the created folder. A null return throws, so no caller gets a path that was never made.
std::string MakeTemporary(const char* stem) {
  std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
  return pattern;
}

// Offscreen drawing blends with the processor's own code paths, which may round a channel differently.
constexpr int kChannelTolerance = 2;
// The top folder of the theme sources (PicSou\MapData).
constexpr const char* kThemeSourceRoot = "PicSou";

// The largest channel difference of two images of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    // Reading each row as QRgb depends on ExpectGolden having converted both images to
    // Format_RGB32. The loop bounds come from `a` alone, which is why ExpectGolden asserts equal
    // sizes before calling.
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      // Alpha is ignored; red, green and blue are compared. For example, (10,20,30) against
      // (12,19,30) gives 2, which still passes at kChannelTolerance.
      largest =
          std::max({largest, std::abs(qRed(rowA[x]) - qRed(rowB[x])),
                    std::abs(qGreen(rowA[x]) - qGreen(rowB[x])), std::abs(qBlue(rowA[x]) - qBlue(rowB[x]))});
    }
  }
  return largest;
}

}  // namespace

void ExpectGolden(const QImage& image, const std::string& name) {
  // Converting both sides to RGB32 gives LargestDifference one pixel layout to read, whatever
  // format the grab came in.
  const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
  const QString golden = QString::fromStdString(ZANDOR_SOURCE_DIR "/mapeditor/tests/data/" + name);
  const QString actual = QString::fromStdString(ZANDOR_BINARY_DIR "/" + name);
  // The drawn image is saved before any check, so a failing comparison still leaves a file to
  // inspect. A failed save stops the test.
  ASSERT_TRUE(drawn.save(actual));
  // In update mode the golden file is overwritten and nothing is compared, so the test cannot fail
  // past this point.
  if (testing_support::UpdateExpected()) {
    ASSERT_TRUE(drawn.save(golden));
    return;
  }
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  // A missing or unreadable golden file loads as a null image. The assert stops the test here and
  // reports the golden path.
  ASSERT_FALSE(expected.isNull()) << golden.toStdString();
  // This must hold before LargestDifference runs, because that function walks `a`'s dimensions
  // over both images.
  ASSERT_EQ(drawn.size(), expected.size()) << name;
  EXPECT_LE(LargestDifference(drawn, expected), kChannelTolerance)
      << "differs from " << golden.toStdString() << "; see " << actual.toStdString();
}

const std::string& SampleWorld() {
  // This function-local static computes the path on the first call only. Every later test in the
  // process shares it.
  static const std::string world = testing_support::SampleWorld().string();
  return world;
}

std::string SampleThemePath(const std::string& work) {
  return work + "/PicData/Themes/" + tools::kSampleThemeName + ".YTD";
}

EditorFolder::EditorFolder() {
  const std::string& world = SampleWorld();
  // The root lives under the system temporary folder. It is removed whole by the destructor,
  // working folder included.
  root_ = MakeTemporary("zqmapedit-test");
  // A working folder with a space and a dot in its path.
  work_ = root_ + "/data .work";
  // create_directories makes the root's child folder. The space and dot in its name get exercised
  // by every path the editor builds under it.
  fs::create_directories(work_);
  // The theme's source pictures are copied by the tests that import them.
  std::vector<std::string> parts;
  // Every top-level entry of the sample world is copied except the theme source folder.
  // ImportFrameTest copies that folder itself when it needs it.
  for (const auto& entry : fs::directory_iterator(world)) {
    if (entry.path().filename() != kThemeSourceRoot) parts.push_back(entry.path().filename().string());
  }
  testing_support::CopySampleWorld(work_, parts);
  // The previous current folder is kept so the destructor can return to it. Relative paths handed
  // to the editor, such as a queued "MapData/Harbour.YMD", then resolve inside the working folder.
  oldDirectory_ = fs::current_path().string();
  fs::current_path(work_);
  // The reset comes after the folder change, so global editor state and texts left by an earlier
  // test do not carry over.
  ResetEditorState();
  ResetUiTexts();
}

EditorFolder::~EditorFolder() {
  // The old folder is restored before root_ is removed, because the folder being deleted is the
  // current one until then.
  fs::current_path(oldDirectory_);
  ResetEditorState();
  ResetUiTexts();
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  fs::remove_all(root_, ignored);
}

void EditorFolder::Write(const std::string& relative, const std::string& content) const {
  // Parent folders are made first, so a nested relative path such as "MapData/x" can be written
  // into a fresh folder.
  fs::create_directories(fs::path(Path(relative)).parent_path());
  std::ofstream file(Path(relative), std::ios::binary | std::ios::trunc);
  file << content;
  // The stream state is checked after the write, which catches a failed open as well as a failed
  // write.
  if (!file) throw std::runtime_error("cannot write " + relative);
}

std::string EditorFolder::Read(const std::string& relative) const {
  std::ifstream file(Path(relative), std::ios::binary);
  // A file that cannot be opened yields an empty string rather than an error. Use Exists to tell a
  // missing file from an empty one.
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool EditorFolder::Exists(const std::string& relative) const {
  return fs::exists(Path(relative));
}

ScriptedDialogs::ScriptedDialogs() {
  // Every box is recorded before it is answered. Non-questions and OK-only boxes get Ok. Questions
  // pop the front of `answers`, or get Yes when the queue is empty.
  EditorDialogs().messageBox = [this](eBoxKind kind, const QString& text, bool okOnly) {
    boxes.emplace_back(kind, text);
    if (kind != eBoxKind::kQuestion || okOnly) return static_cast<int>(kAnswerOk);
    if (answers.empty()) return static_cast<int>(kAnswerYes);
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  };
  // An empty QString is returned when nothing is queued, which the editor receives as a cancelled
  // chooser. The offered choice is recorded either way.
  EditorDialogs().chooseFile = [this](const sFileChoice& choice) {
    choices.push_back(choice);
    if (files.empty()) return QString();
    const QString file = files.front();
    files.pop_front();
    return file;
  };
  EditorDialogs().chooseFiles = [this](const sFileChoice& choice) {
    choices.push_back(choice);
    if (fileLists.empty()) return QStringList();
    const QStringList chosen = fileLists.front();
    fileLists.pop_front();
    return chosen;
  };
}

ScriptedDialogs::~ScriptedDialogs() {
  // The real dialogs are restored here, so no editor code may show a dialog after this object is
  // gone. This is why fixtures reset frame_ in TearDown.
  ResetEditorDialogs();
}

std::vector<QString> ScriptedDialogs::Texts() const {
  std::vector<QString> texts;
  for (const auto& box : boxes) texts.push_back(box.second);
  return texts;
}

void StartedFrameTest::SetUp() {
  EnsureApplication();
  // The theme file is queued before the frame exists, so the theme chooser shown during FormCreate
  // picks it up.
  dialogs_.files.push_back(QString::fromStdString(SampleThemePath(folder_.Work())));
  frame_ = std::make_unique<TZqMain>();
  frame_->resize(1024, 768);
  frame_->FormCreate();
  frame_->show();
  QApplication::processEvents();
  // Boxes raised during start-up are dropped, so tests see only the boxes their own steps cause.
  dialogs_.boxes.clear();
}

void ImportFrameTest::SetUp() {
  EnsureApplication();
  testing_support::CopySampleWorld(folder_.Work(), {kThemeSourceRoot});
  // Themes is emptied after the copy, so the frame starts with no theme to load.
  for (const auto& entry : fs::directory_iterator(Themes())) fs::remove(entry.path());
  // No file queued: the start-up theme dialog is cancelled.
  frame_ = std::make_unique<TZqMain>();
  frame_->resize(1280, 1000);
  frame_->FormCreate();
  frame_->show();
  QApplication::processEvents();
  dialogs_.boxes.clear();
}

void ImportFrameTest::TearDown() {
  // dialog_ is a QPointer, so it is null here if the dialog was already deleted. Closing it before
  // the frame goes keeps the dialog from outliving its frame.
  if (dialog_) dialog_->close();
  frame_.reset();
}

TImportTheme* ImportFrameTest::OpenDialog() {
  // The theme bar's import button.
  cHandEditor(frame_.get()).ClickButton("TBLoadTheme");
  // All top-level widgets are scanned, and the last visible import dialog found wins. If none
  // shows, dialog_ keeps its earlier value, which starts null.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<TImportTheme*>(widget); found && found->isVisible()) dialog_ = found;
  }
  return dialog_;
}

void ImportFrameTest::Import(const std::string& folder) {
  Control<QComboBox>("ComboBox1")->setEditText(QString::fromStdString(folder));
  QTest::mouseClick(Control<QPushButton>("Button3"), Qt::LeftButton);
  QApplication::processEvents();
}

}  // namespace mapeditor::testing

namespace mapeditor::testing {

TMapChild* MapWindowTest::NewMap(int32_t width, int32_t height, const char* name) {
  // These globals are set directly in place of the new-map dialog, and CreateNewChildWin reads
  // them to make the map.
  gNewMapWidth = width;
  gNewMapHeight = height;
  gNewMapName = name;
  gMapOpen = 1;
  frame_->CreateNewChildWin();
  QApplication::processEvents();
  return frame_->ActiveMapChild();
}

TMapChild* MapWindowTest::LoadMap(const char* relative) {
  // The relative path is queued for the file chooser that MapLoadClick opens.
  dialogs_.files.push_back(relative);
  frame_->MapLoadClick();
  QApplication::processEvents();
  return frame_->ActiveMapChild();
}

void MapWindowTest::HoverCell(TMapChild* child, int32_t x, int32_t y) {
  // Subtracting the scroll bar values turns map pixels into viewport pixels, so the pointer lands
  // on the cell as currently scrolled.
  const QPoint centre(x * 80 - child->horizontalScrollBar()->value(),
                      y * 41 - child->verticalScrollBar()->value());
  QTest::mouseMove(child->viewport(), centre);
  QApplication::processEvents();
}

}  // namespace mapeditor::testing
