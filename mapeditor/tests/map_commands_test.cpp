// The new-map dialog and the map commands on the frame: new, load with its questions, terrain load, save,
// save as, failed writes, undo and redo through the frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <cstring>
#include <filesystem>

#include "engine/files/save_stream.h"
#include "mapdoc/list_objects.h"
#include "mapdoc/map_document.h"
#include "mapdoc/placed_objects.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/new_map.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/tests/editor_fixture.h"
#include "platform/text_encoding.h"
#include "tools/sample_editor_files.h"
#include "tools/sample_maps.h"

namespace mapeditor {
namespace {

using testing::EditorFolder;
using ::testing::ElementsAre;
using testing::ScriptedDialogs;

// Fixture for the frame's map commands: its helpers drive the started frame, the tests read back
// the boxes recorded in dialogs_, and they check the globals gCurrentMap and gMapOpen that the
// commands set.
class MapCommandsTest : public testing::StartedFrameTest {
 protected:
  // The new-map dialog of the new command.
  TNewMap* OpenNewMap() {
    // The dialog is looked up by its object name after the click, so this is nullptr when the
    // command shows no dialog.
    frame_->CreateChildWinClick();
    return frame_->findChild<TNewMap*>("NewMap");
  }
  // A new map of the given size and name, through the dialog.
  void NewMap(int width, int height, const QString& name) {
    // Fills the dialog and confirms with Button1; Button2 cancels, as the dialog test shows.
    TNewMap* dialog = OpenNewMap();
    ASSERT_NE(dialog, nullptr);
    // The width takes only even values and stops at 100, as the dialog test shows, so an odd width
    // here ends one lower.
    dialog->findChild<QScrollBar*>("MapWidthScrollBar")->setValue(width);
    dialog->findChild<QScrollBar*>("MapHeightScrollBar")->setValue(height);
    dialog->findChild<QLineEdit*>("MapNameText")->setText(name);
    dialog->findChild<QPushButton*>("Button1")->click();
    // Lets the queued work of the click run before gCurrentMap is checked.
    QApplication::processEvents();
    // A failed ASSERT here ends only this helper, not the calling test.
    ASSERT_NE(gCurrentMap, nullptr);
  }
  void CloseMap() {
    // Closing needs an open map window; the MDI subwindow around the child is what gets closed.
    TMapChild* child = frame_->ActiveMapChild();
    ASSERT_NE(child, nullptr);
    child->parentWidget()->close();
    QApplication::processEvents();
    // Runs the deferred deletions, so the child is gone and gCurrentMap and the window count are
    // updated before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Returns the texts of the boxes shown since index first; tests take first from
  // dialogs_.boxes.size() before a command, so boxes and Texts() are read as one sequence, and
  // first must not pass its end.
  std::vector<QString> TextsSince(size_t first) const {
    const auto texts = dialogs_.Texts();
    return std::vector<QString>(texts.begin() + static_cast<long>(first), texts.end());
  }
};

// The dialog's size bars, name field and ground list, then Cancel, which leaves no map open.
TEST_F(MapCommandsTest, NewMapDialogSidesNameAndGrounds) {
  TNewMap* dialog = OpenNewMap();
  ASSERT_NE(dialog, nullptr);
  auto* width = dialog->findChild<QScrollBar*>("MapWidthScrollBar");
  auto* height = dialog->findChild<QScrollBar*>("MapHeightScrollBar");
  // One single step on each bar shows 28 and 30 in the text fields, which follow the bars.
  width->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  height->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapWidthText")->text(), "28");
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapHeightText")->text(), "30");
  // An odd width is stored one lower: 37 becomes 36.
  width->setValue(37);
  EXPECT_EQ(width->value(), 36);
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapWidthText")->text(), "36");
  // 1000 is held to the largest size, which the text field shows as 100.
  width->setValue(1000);
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapWidthText")->text(), "100");
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapNameText")->text(), "test");
  EXPECT_EQ(dialog->findChild<QLineEdit*>("MapNameText")->maxLength(), 16);
  // The grounds without the list's title, FaceIndex entry 0.
  auto* grounds = dialog->findChild<QComboBox*>("CBDefBase");
  const auto& faces = frame_->ThemeBanks().theme.indexLists[mapdoc::kFaceIndex];
  // Entry 0 of the face list is left out, so the combo has size - 1 items and item 0 is entry 1,
  // converted from Big5.
  ASSERT_EQ(grounds->count(), static_cast<int>(faces.size()) - 1);
  EXPECT_EQ(grounds->itemText(0), FromBig5(faces[1]));
  EXPECT_EQ(grounds->currentIndex(), 0);
  // Button2 closes the dialog without making a map.
  dialog->findChild<QPushButton*>("Button2")->click();
  QApplication::processEvents();
  EXPECT_EQ(gMapOpen, 0);
  EXPECT_EQ(frame_->MdiWindowCount(), 0);
}

// A 100 x 100 map, the largest the dialog allows; each listed command turns on once it is open.
TEST_F(MapCommandsTest, NewMapOpensOneWindowAndEnablesItsCommands) {
  NewMap(100, 100, "largest");
  EXPECT_EQ(gMapOpen, 1);
  EXPECT_EQ(gCurrentMap->grid.width, 100);
  EXPECT_EQ(gCurrentMap->grid.height, 100);
  EXPECT_STREQ(gCurrentMap->name, "largest");
  for (const char* name : {"MapSave", "MapSaveAs", "MapGrid", "RoadLevel", "TBSave", "TBGrid"})
    EXPECT_TRUE(frame_->Action(name)->isEnabled()) << name;
  const size_t before = dialogs_.boxes.size();
  // A second new command while a map is open only shows kTextOneMapOnly, and the window count
  // stays 1.
  frame_->CreateChildWinClick();
  EXPECT_THAT(TextsSince(before), ElementsAre(UiText(kTextOneMapOnly)));
  EXPECT_EQ(frame_->MdiWindowCount(), 1);
  CloseMap();
  // Closing the only window clears both globals and turns the toolbar commands off again, undo and
  // redo included.
  EXPECT_EQ(gMapOpen, 0);
  EXPECT_EQ(gCurrentMap, nullptr);
  for (const char* name : {"TBSave", "TBGrid", "TBUndo", "TBRedo"})
    EXPECT_FALSE(frame_->Action(name)->isEnabled()) << name;
}

// The first save of a new map writes MapData/<name>.YMD with no overwrite question; the second
// save finds the file and asks.
TEST_F(MapCommandsTest, SaveAsksOnlyWhenTheTargetExists) {
  NewMap(24, 24, "first");
  const std::string target = folder_.Path("MapData/first.YMD");
  ASSERT_FALSE(std::filesystem::exists(target));
  size_t before = dialogs_.boxes.size();
  frame_->MapSaveClick();
  // The new map breaks rules: the problem list, then "saved".
  const auto texts = TextsSince(before);
  // Two boxes: a question box with the problem list, then kTextSaved; the file now exists and
  // MapValid is 0 for this map.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(dialogs_.boxes[before].first, eBoxKind::kQuestion);
  EXPECT_EQ(texts[1], UiText(kTextSaved));
  ASSERT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(gCurrentMap->scenario.MapValid, 0u);

  const std::string saved = folder_.Read("MapData/first.YMD");
  // Flipping bit 0x100 of cell 0 makes the document differ from the file, so a write would show in
  // its bytes.
  gCurrentMap->mapData[0] ^= 0x100;
  before = dialogs_.boxes.size();
  // The scripted box takes this answer, so the overwrite question gets No.
  dialogs_.answers.push_back(kAnswerNo);
  frame_->MapSaveClick();
  EXPECT_THAT(TextsSince(before), ElementsAre(UiText(kTextOverwrite)));
  // Answering No leaves the file byte for byte as the first save wrote it.
  EXPECT_EQ(folder_.Read("MapData/first.YMD"), saved);
}

// Save as takes its path from the scripted file dialog and overwrites an existing file without a
// question.
TEST_F(MapCommandsTest, SaveAsNeverAsksAndKeepsTheFolder) {
  NewMap(24, 24, "first");
  std::filesystem::create_directories(folder_.Path("elsewhere"));
  folder_.Write("elsewhere/other.YMD", "old");
  // The file dialog returns this queued path.
  dialogs_.files.push_back(QString::fromStdString(folder_.Path("elsewhere/other.YMD")));
  size_t before = dialogs_.boxes.size();
  frame_->MapSaveAsClick();
  const auto texts = TextsSince(before);
  ASSERT_EQ(texts.size(), 2u);  // the problem list and "saved"; no overwrite question
  EXPECT_EQ(texts[1], UiText(kTextSaved));
  // The old content "old" is replaced by the map.
  EXPECT_NE(folder_.Read("elsewhere/other.YMD"), "old");
  // The map's name becomes the chosen file's stem, "other", and the window title the full chosen
  // path.
  EXPECT_STREQ(gCurrentMap->name, "other");
  EXPECT_EQ(frame_->ActiveMapChild()->parentWidget()->windowTitle(),
            QString::fromStdString(folder_.Path("elsewhere/other.YMD")));
  // A later plain save writes the new name into the old folder.
  frame_->MapSaveClick();
  // After save as, a plain save targets MapData/other.YMD, not elsewhere/other.YMD.
  EXPECT_TRUE(folder_.Exists("MapData/other.YMD"));
}

// A save as into a folder that does not exist must neither clear editedMark nor take the new name.
TEST_F(MapCommandsTest, FailedWriteKeepsTheUnsavedMarkAndTheOldFile) {
  NewMap(24, 24, "first");
  // Set by hand so the check shows the failed write leaves it at 1.
  gCurrentMap->editedMark = 1;
  dialogs_.files.push_back(QString::fromStdString(folder_.Path("no such folder/x.YMD")));
  const size_t before = dialogs_.boxes.size();
  frame_->MapSaveAsClick();
  const auto texts = TextsSince(before);
  // The problem list, then an error box for the failed write.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(dialogs_.boxes.back().first, eBoxKind::kError);
  EXPECT_EQ(gCurrentMap->editedMark, 1u);
  EXPECT_STREQ(gCurrentMap->name, "first");
  // No file appears, since the folder is never created.
  EXPECT_FALSE(folder_.Exists("no such folder/x.YMD"));
}

// Round trip: what the editor saves equals what a fresh document loads from the file.
TEST_F(MapCommandsTest, MadeAndSavedEqualsWhatTheDocumentReadsBack) {
  NewMap(30, 26, "fields");
  mapdoc::cZANDMAP& map = *gCurrentMap;
  // Cell (4,4) gets the road bit and bits 0x3000, so a non-zero cell word takes part in the
  // comparison.
  map.mapData[map.grid.CellIndex(4, 4)] |= mapdoc::sMapDataCell::kRoadBit | 0x3000;
  ASSERT_EQ(
      map.PlaceObject(std::make_unique<mapdoc::cBUILDIN>(0, 5, 5, 0, 0, 900, 90, 300, -1, "lot", "tip")), 1);
  map.scenario.Description[0] = 'd';
  frame_->MapSaveClick();
  // The copies are taken after the save, so they include anything the save itself stored in the
  // document.
  const std::vector<uint32_t> data = map.mapData, sym = map.mapSym;
  std::vector<uint8_t> scenario(sizeof map.scenario);
  // The scenario is compared as raw bytes with memcmp over its whole size, padding included.
  std::memcpy(scenario.data(), &map.scenario, scenario.size());
  const mapdoc::sMapGrid grid = map.grid;
  // The map is closed first, so the read below goes by the file alone.
  CloseMap();

  mapdoc::cZANDMAP read;
  // The read document is given the frame's theme before Load.
  read.SetTheme(&frame_->ThemeBanks().theme);
  ASSERT_EQ(read.Load(folder_.Path("MapData/fields.YMD").c_str()), 1);
  EXPECT_EQ(read.grid.width, grid.width);
  EXPECT_EQ(read.grid.height, grid.height);
  EXPECT_EQ(read.mapData, data);
  EXPECT_EQ(read.mapSym, sym);
  EXPECT_EQ(std::memcmp(&read.scenario, scenario.data(), scenario.size()), 0);
  // ObjectAt returns the base type; the dynamic_cast checks the object came back as a cBUILDIN.
  auto* lot = dynamic_cast<mapdoc::cBUILDIN*>(read.ObjectAt(5, 5));
  ASSERT_NE(lot, nullptr);
  EXPECT_EQ(lot->baseFine, 90);
  EXPECT_STREQ(lot->name, "lot");
}

// A map file with another theme and version asks about the theme, then the version; No to either
// stops the load.
TEST_F(MapCommandsTest, LoadAsksThemeThenVersionAndNoStops) {
  NewMap(24, 24, "quest");
  mapdoc::cZANDMAP& map = *gCurrentMap;
  // The command's save writes the file; the direct SaveAs below rewrites it with the changed theme
  // and version and shows no box.
  frame_->MapSaveClick();
  // Another theme name and version in the file.
  std::strcpy(map.scenario.ThemeName, "Other");
  // Any text other than gEditorVersion brings up the version question.
  std::strcpy(map.scenario.EditorVersion, "old\n");
  ASSERT_EQ(map.SaveAs(folder_.Path("MapData/quest.YMD").c_str()), 1);
  CloseMap();
  const QString path = QString::fromStdString(folder_.Path("MapData/quest.YMD"));

  // One load: the answers queued, the texts expected in order, and whether a map opens.
  struct Step {
    std::vector<int> answers;
    std::vector<uint32_t> asked;
    bool opened;
  };
  // No to the theme asks nothing more; Yes then No stops at the version; two Yes answers open the
  // map.
  for (const Step& step : {Step{{kAnswerNo}, {kTextThemeDiffers}, false},
                           Step{{kAnswerYes, kAnswerNo}, {kTextThemeDiffers, kTextVersionDiffers}, false},
                           Step{{kAnswerYes, kAnswerYes}, {kTextThemeDiffers, kTextVersionDiffers}, true}}) {
    // Each load takes one queued path, so one is pushed per step.
    dialogs_.files.push_back(path);
    // assign replaces any answers left from the step before.
    dialogs_.answers.assign(step.answers.begin(), step.answers.end());
    const size_t before = dialogs_.boxes.size();
    frame_->MapLoadClick();
    std::vector<QString> asked;
    for (uint32_t entry : step.asked) asked.push_back(UiText(entry));
    EXPECT_EQ(TextsSince(before), asked);
    EXPECT_EQ(gMapOpen, step.opened ? 1 : 0);
    // Only the last step opens a window; the stopped loads leave none behind.
    EXPECT_EQ(frame_->MdiWindowCount(), step.opened ? 1 : 0);
  }
}

// The sample world's maps carry the version the editor reads from the sample message file, and its theme.
class SampleMapLoadTest : public MapCommandsTest,
                          public ::testing::WithParamInterface<tools::sSampleMapPlan> {};

// No box at all, and the loaded EditorVersion equals gEditorVersion, which is the text
// EditorVersionText makes of kSampleEditorVersion.
TEST_P(SampleMapLoadTest, OpensWithNoQuestion) {
  const std::string path = folder_.Path(std::string("MapData/") + GetParam().name + ".YMD");
  dialogs_.files.push_back(QString::fromStdString(path));
  const size_t before = dialogs_.boxes.size();
  frame_->MapLoadClick();
  EXPECT_TRUE(TextsSince(before).empty());
  EXPECT_EQ(gMapOpen, 1);
  EXPECT_EQ(frame_->MdiWindowCount(), 1);
  ASSERT_NE(gCurrentMap, nullptr);
  EXPECT_EQ(std::string(gCurrentMap->scenario.EditorVersion), gEditorVersion);
  EXPECT_EQ(gEditorVersion, EditorVersionText(tools::kSampleEditorVersion));
}

// Each instance is named after its plan's name, which gtest accepts only as letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(SampleWorld, SampleMapLoadTest, ::testing::ValuesIn(tools::kSampleMaps),
                         [](const ::testing::TestParamInfo<tools::sSampleMapPlan>& param) {
                           return std::string(param.param.name);
                         });

// The terrain load, ToolButton3Click, asks nothing and brings in no list objects; the full load of
// the same file asks both questions and brings them.
TEST_F(MapCommandsTest, TerrainLoadAsksNothingAndTakesNoLists) {
  NewMap(24, 24, "terrain");
  // The special item is built with new and not kept; the later full load finds it in the saved
  // file.
  new mapdoc::cSPEITEM(0, 2, 2, 0, mapdoc::kSpeItemStartFlag, "");
  // Another theme name and version in the file: the terrain load asks nothing about them.
  std::strcpy(gCurrentMap->scenario.ThemeName, "Other");
  std::strcpy(gCurrentMap->scenario.EditorVersion, "old\n");
  ASSERT_EQ(gCurrentMap->SaveAs(folder_.Path("MapData/terrain.YMD").c_str()), 1);
  CloseMap();
  // Closing empties the list, so each later count shows only what a load brought in.
  ASSERT_EQ(mapdoc::gSpeItemList.Count(), 0u);
  dialogs_.files.push_back(QString::fromStdString(folder_.Path("MapData/terrain.YMD")));
  const size_t before = dialogs_.boxes.size();
  frame_->ToolButton3Click();
  EXPECT_TRUE(TextsSince(before).empty());
  EXPECT_EQ(gMapOpen, 1);
  EXPECT_EQ(mapdoc::gSpeItemList.Count(), 0u);
  // The frame's LoadFull reads 1 after the terrain load.
  EXPECT_EQ(frame_->LoadFull(), 1u);
  CloseMap();
  dialogs_.files.push_back(QString::fromStdString(folder_.Path("MapData/terrain.YMD")));
  frame_->MapLoadClick();
  // before was taken ahead of the terrain load, which added no texts, so exactly the full load's
  // two questions follow it; with no answers queued the load still completes and the special item
  // returns.
  EXPECT_EQ(TextsSince(before),
            (std::vector<QString>{UiText(kTextThemeDiffers), UiText(kTextVersionDiffers)}));
  EXPECT_EQ(mapdoc::gSpeItemList.Count(), 1u);
}

// A file that is not a map gives one error box from either load command and opens nothing.
TEST_F(MapCommandsTest, UnreadableMapChangesNothing) {
  folder_.Write("MapData/broken.YMD", "QP_ not a map");
  // Both commands run through a member function pointer, so each meets the same checks.
  for (auto command : {&TZqMain::MapLoadClick, &TZqMain::ToolButton3Click}) {
    dialogs_.files.push_back(QString::fromStdString(folder_.Path("MapData/broken.YMD")));
    const size_t before = dialogs_.boxes.size();
    (frame_.get()->*command)();
    // Exactly one box per command, and it is an error box.
    ASSERT_EQ(dialogs_.boxes.size(), before + 1);
    EXPECT_EQ(dialogs_.boxes.back().first, eBoxKind::kError);
    EXPECT_EQ(gMapOpen, 0);
    EXPECT_EQ(frame_->MdiWindowCount(), 0);
  }
}

// The frame's undo and redo commands act on the active map window's history.
TEST_F(MapCommandsTest, UndoAndRedoThroughTheFrame) {
  NewMap(24, 24, "steps");
  TMapChild* child = frame_->ActiveMapChild();
  const uint32_t first = gCurrentMap->mapData[0];
  // The step is recorded before the edit: it keeps the state that undo returns to.
  child->RecordStep();
  // Bit 0x800 flipped in cell 0 gives a value that differs from first.
  gCurrentMap->mapData[0] = first ^ 0x800;
  EXPECT_TRUE(frame_->Action("TBUndo")->isEnabled());
  EXPECT_FALSE(frame_->Action("TBRedo")->isEnabled());
  frame_->MenuUndoClick();
  EXPECT_EQ(gCurrentMap->mapData[0], first);
  // With the one step undone, undo is off and redo on.
  EXPECT_FALSE(frame_->Action("MenuUndo")->isEnabled());
  EXPECT_TRUE(frame_->Action("MenuReDo")->isEnabled());
  frame_->MenuReDoClick();
  EXPECT_EQ(gCurrentMap->mapData[0], first ^ 0x800);
  EXPECT_FALSE(frame_->Action("TBRedo")->isEnabled());
  CloseMap();
  // Without a map window the commands do nothing.
  frame_->MenuUndoClick();
  frame_->MenuReDoClick();
  EXPECT_EQ(gCurrentMap, nullptr);
}

// The Big5-to-GB rename of a lot name, and the messages when a code index file is removed.
TEST_F(MapCommandsTest, LotRenamingWithTheSampleLists) {
  NewMap(24, 24, "names");
  // The lot name is stored as Big5 bytes, converted from UTF-8 text.
  const std::string big5 =
      *platform::ConvertText("電影院", platform::Encoding::kUtf8, platform::Encoding::kBig5);
  ASSERT_EQ(gCurrentMap->PlaceObject(
                std::make_unique<mapdoc::cBUILDIN>(0, 3, 3, 0, 0, 0, 0, 0, -1, big5.c_str(), "")),
            1);
  const size_t before = dialogs_.boxes.size();
  // With both index files present, one kTextRenamed box, and the name is now GBK bytes.
  frame_->MenuBIGS2GBClick();
  EXPECT_THAT(TextsSince(before), ElementsAre(UiText(kTextRenamed)));
  // The static_cast holds because (3,3) is the lot just placed.
  EXPECT_EQ(std::string(static_cast<mapdoc::cBUILDIN*>(gCurrentMap->ObjectAt(3, 3))->name),
            *platform::ConvertText("电影院", platform::Encoding::kUtf8, platform::Encoding::kGbk));
  // Without the GB list the command reports kTextNoGbNameList.
  std::filesystem::remove(folder_.Path("CodeIndex/GB_index.txt"));
  frame_->MenuBIGS2GBClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextNoGbNameList));
  // With both lists gone the Big5 message comes, so the Big5 list is checked before the GB list.
  std::filesystem::remove(folder_.Path("CodeIndex/Big5_index.txt"));
  frame_->MenuBIGS2GBClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextNoBig5List));
}

}  // namespace
}  // namespace mapeditor
