// The frame on the offscreen platform: settings file, message file, initial command states, the command
// stages and the second start.
#include "mapeditor/frame/zq_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>

#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/frame/single_instance.h"
#include "mapeditor/tests/editor_fixture.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

using testing::EditorFolder;
using ::testing::ElementsAre;
using testing::ScriptedDialogs;

// Converts UTF-8 test text to the GBK bytes the message file holds; characters GBK lacks become
// "?".
std::string Gbk(const char* utf8) {
  return platform::ConvertTextLossy(utf8, platform::Encoding::kUtf8, platform::Encoding::kGbk, "?");
}

// Each test gets its own work folder and scripted dialogs; SetUp makes sure the application object
// exists before any widget is built.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::EnsureApplication(); }

  // The frame made and shown at a fixed size; the theme dialog chooses `theme` (empty: cancelled).
  std::unique_ptr<TZqMain> MakeFrame(const QString& theme) {
    // The scripted file dialog answers from this queue in order; nothing queued means the theme
    // dialog gets no file.
    if (!theme.isEmpty()) dialogs_.files.push_back(theme);
    auto frame = std::make_unique<TZqMain>();
    frame->resize(1280, 1000);
    frame->FormCreate();
    frame->show();
    // Pumping events after show lets the layout settle before the tests measure widget sizes.
    QApplication::processEvents();
    return frame;
  }
  // The sample theme inside this test's work folder, as the path the theme dialog would return.
  QString Theme() const { return QString::fromStdString(testing::SampleThemePath(folder_.Work())); }

  EditorFolder folder_;
  ScriptedDialogs dialogs_;
};

struct SettingsCase {
  const char* name;
  const char* file;  // null: no settings file
  const char* chosenFolder;
  int treeHeight;
  int panelWidth;
  const char* written;
};

class SettingsTest : public FrameTest, public ::testing::WithParamInterface<SettingsCase> {};

// The settings are read when the frame is made and written when it closes, so the file is checked
// only after close().
TEST_P(SettingsTest, ReadClampedAndWrittenBack) {
  const SettingsCase& c = GetParam();
  if (c.file) folder_.Write("PicData/MapEdit.Set", c.file);
  auto frame = MakeFrame(Theme());
  EXPECT_EQ(frame->findChild<QWidget*>("BankTreeView")->height(), c.treeHeight);
  EXPECT_EQ(frame->findChild<QWidget*>("Panel1")->width(), c.panelWidth);
  frame->SetChosenAnimationFolder(c.chosenFolder);
  frame->close();
  EXPECT_EQ(folder_.Read("PicData/MapEdit.Set"), c.written);
}

// The cases show the kept ranges: tree height 300 to 475 and panel width 200 to 400, so 900 and
// 999 become 475 and 400, and 100 and 50 become 300 and 200. Unreadable or missing numbers fall
// back to 300 and 200, a missing file gives folder "C:", and CRLF lines are written back with LF
// alone.
INSTANTIATE_TEST_SUITE_P(
    Frame, SettingsTest,
    ::testing::Values(SettingsCase{"Kept", "D:\\anm\\\n350\n310\n", "", 350, 310, "D:\\anm\\\n350\n310\n"},
                      SettingsCase{"WindowsLineEnds", "D:\\anm\\\r\n420\r\n380\r\n", "", 420, 380,
                                   "D:\\anm\\\n420\n380\n"},
                      SettingsCase{"ClampedHigh", "C:\n900\n999\n", "", 475, 400, "C:\n475\n400\n"},
                      SettingsCase{"ClampedLow", "C:\n100\n50\n", "", 300, 200, "C:\n300\n200\n"},
                      SettingsCase{"NotNumbersKeepTheForm", "C:\n4x0\n\n", "", 300, 200, "C:\n300\n200\n"},
                      SettingsCase{"Short", "E:\\pictures\\\n", "", 300, 200, "E:\\pictures\\\n300\n200\n"},
                      SettingsCase{"Missing", nullptr, "", 300, 200, "C:\n300\n200\n"},
                      SettingsCase{"ChosenFolderReplacesLine1", "D:\\anm\\\n350\n310\n", "F:\\new\\", 350,
                                   310, "F:\\new\\\n350\n310\n"}),
    [](const ::testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.name); });

TEST_F(FrameTest, MessageFileFillsTextsAndCaptions) {
  // The version line ends in CRLF and is stored with a single LF, as the gEditorVersion check
  // shows; later lines end in LF alone, so both line ends are read.
  std::string file = "V2.5\r\n" + Gbk("第零") + "\r\n";
  // Entry 1 is longer than a line holds: it is cut between characters, entry 2 keeps its line.
  std::string longLine;
  // 150 two-byte GBK characters make 300 bytes; the expected entry keeps the first 252, which is
  // 126 whole characters.
  for (int i = 0; i < 150; ++i) longLine += Gbk("長");
  file += longLine + "\n" + Gbk("第二") + "\n\n";  // entry 3 empty; the file ends there
  folder_.Write("CodeIndex/ZqSysMsg.TXT", file);
  auto frame = MakeFrame(QString());
  EXPECT_EQ(gEditorVersion, "V2.5\n");
  EXPECT_EQ(gUiText[0], Gbk("第零"));
  EXPECT_EQ(gUiText[1], longLine.substr(0, 252));
  EXPECT_EQ(gUiText[2], Gbk("第二"));
  // Every entry past the file's last line reads as empty.
  for (uint32_t entry : {3u, 4u, 279u, 351u, 363u}) EXPECT_EQ(gUiText[entry], "") << entry;
  // The caption comes from the file too, so its empty entry leaves the title empty.
  EXPECT_EQ(frame->windowTitle(), "");
  // The welcome notice is the file's entry 351, empty here.
  ASSERT_FALSE(dialogs_.boxes.empty());
  EXPECT_EQ(dialogs_.boxes[0], std::make_pair(eBoxKind::kWarning, QString()));
}

TEST_F(FrameTest, VersionLineIsCutToItsField) {
  // Only the first seven characters of the version line are kept, and the LF is put back after
  // them.
  folder_.Write("CodeIndex/ZqSysMsg.TXT", "ABCDEFGHIJKL\n");
  auto frame = MakeFrame(QString());
  EXPECT_EQ(gEditorVersion, "ABCDEFG\n");
}

TEST_F(FrameTest, SampleMessageFileGivesTheBuiltInTexts) {
  auto frame = MakeFrame(QString());
  // With no message file written by the test, the work folder's sample file is read; its caption
  // and action labels match the built-in texts.
  EXPECT_EQ(frame->windowTitle(), QString::fromUtf8(DefaultUiText(kTextFrameCaption)));
  EXPECT_EQ(frame->Action("MapSaveAs")->text(), QString::fromUtf8(DefaultUiText(303)));
  EXPECT_EQ(frame->Action("TBNew")->text(), QString::fromUtf8(DefaultUiText(281)));
  // A built-in text's line end cannot stand in a line of the file.
  EXPECT_EQ(gUiText[kTextFewRoads] + "\n", Gbk(DefaultUiText(kTextFewRoads)));
  EXPECT_THAT(dialogs_.Texts(), ElementsAre(QString::fromUtf8(DefaultUiText(kTextWelcome))));
}

TEST_F(FrameTest, MissingMessageFileShowsEntry0AndKeepsBuiltInTexts) {
  std::filesystem::remove(folder_.Path("CodeIndex/ZqSysMsg.TXT"));
  auto frame = MakeFrame(QString());
  // With the file gone, an error box with the built-in missing-list text comes first, then the
  // welcome notice, and the actions keep their built-in labels.
  EXPECT_THAT(dialogs_.Texts(), ElementsAre(QString::fromUtf8(DefaultUiText(kTextNoGbList)),
                                            QString::fromUtf8(DefaultUiText(kTextWelcome))));
  EXPECT_EQ(dialogs_.boxes[0].first, eBoxKind::kError);
  EXPECT_EQ(frame->Action("MapLoad")->text(), QString::fromUtf8(DefaultUiText(301)));
}

TEST_F(FrameTest, InitialCommandStates) {
  auto frame = MakeFrame(QString());
  struct State {
    const char* name;
    bool enabled;
    bool visible;
  };
  // Commands that need a theme or a map start disabled; MenutoolBar1, MenuBIGS2GB, ToolButton3,
  // TBRoadLevel and TBMap start hidden.
  const State states[] = {
      {"CreateChildWin", false, true}, {"MapLoad", false, true},     {"MapSave", false, true},
      {"MapSaveAs", false, true},      {"Exit", true, true},         {"MenutoolBar1", false, false},
      {"MenulList", false, true},      {"MapGrid", false, true},     {"MenuUndo", false, true},
      {"MenuReDo", false, true},       {"MenuMapInfo", true, true},  {"N2", true, true},
      {"MenuAnm", true, true},         {"MenuMapUnit", false, true}, {"MenuBIGS2GB", true, false},
      {"TBNew", false, true},          {"TBLoad", false, true},      {"TBSave", false, true},
      {"ToolButton3", false, false},   {"ToolButton1", true, true},  {"TbMapInfo", true, true},
      {"TBUndo", false, true},         {"TBRedo", false, true},      {"TBGrid", false, true},
      {"TBRoadLevel", false, false},   {"TBRightClick", true, true}, {"ToolButton2", true, true},
      {"ToolButton4", true, true},     {"TBMap", true, false},       {"TBLoadTheme", true, true},
  };
  for (const State& state : states) {
    QAction* action = frame->Action(state.name);
    ASSERT_NE(action, nullptr) << state.name;
    EXPECT_EQ(action->isVisible(), state.visible) << state.name;
    // A hidden action reports itself disabled whatever it holds.
    if (state.visible) {
      EXPECT_EQ(action->isEnabled(), state.enabled) << state.name;
    }
  }
  // Right-click mode and road level start checked.
  EXPECT_TRUE(frame->Action("TBRightClick")->isChecked());
  EXPECT_TRUE(frame->Action("RoadLevel")->isChecked());
  // The theme bar is shown for its import button.
  EXPECT_TRUE(frame->findChild<QWidget*>("ToolBar1")->isVisible());
  EXPECT_TRUE(frame->findChild<QWidget*>("ToolBar2")->isVisible());
  // The version panel holds its text with a trailing space.
  EXPECT_EQ(frame->findChild<QLabel*>("StatusPanel4")->text(), "Version 1.0 ");
}

TEST_F(FrameTest, CommandStagesFollowTheThemeAndTheOpenMap) {
  auto frame = MakeFrame(QString());
  // No theme: map information is refused, new and load stay disabled.
  frame->MenuMapInfoClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextOpenMapFirst));
  EXPECT_FALSE(frame->Action("TBNew")->isEnabled());

  // Queuing the sample theme lets LoadThemeClick open it with no real dialog; the commands that
  // need a theme become enabled and panel 1 shows the theme's name.
  dialogs_.files.push_back(Theme());
  frame->LoadThemeClick();
  for (const char* name : {"CreateChildWin", "MapLoad", "TBNew", "TBLoad", "MenuMapUnit"})
    EXPECT_TRUE(frame->Action(name)->isEnabled()) << name;
  EXPECT_EQ(frame->findChild<QLabel*>("StatusPanel1")->text(), "Normal");
  auto* tree = frame->findChild<QTreeWidget*>("BankTreeView");
  // The theme's name, then the roots of its lists.
  ASSERT_EQ(tree->topLevelItemCount(), 5);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Normal");
  // A theme holds pictures now: the import refuses.
  frame->ImportPSDClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextImportAfterTheme));

  // Setting gMapOpen by hand stands for an open map; each of the three commands then refuses with
  // the same one-map text.
  gMapOpen = 1;
  // Only boxes after this point are compared, so earlier notices do not count.
  const size_t before = dialogs_.boxes.size();
  frame->CreateChildWinClick();
  frame->MapLoadClick();
  frame->ToolButton3Click();
  const std::vector<QString> texts = dialogs_.Texts();
  EXPECT_THAT(std::vector<QString>(texts.begin() + static_cast<long>(before), texts.end()),
              ElementsAre(UiText(kTextOneMapOnly), UiText(kTextOneMapOnly), UiText(kTextOneMapOnly)));
  // The queued theme path was used by the load, and no later command asked the file dialog for
  // another.
  EXPECT_TRUE(dialogs_.files.empty());
}

TEST_F(FrameTest, UnreadableThemeChangesNothing) {
  // A file with the theme extension but arbitrary content: opening it shows an error box, leaves
  // the banks unloaded and keeps new disabled.
  folder_.Write("PicData/Themes/Broken.YTD", "not a theme");
  auto frame = MakeFrame(QString::fromStdString(folder_.Path("PicData/Themes/Broken.YTD")));
  EXPECT_EQ(dialogs_.boxes.back().first, eBoxKind::kError);
  EXPECT_FALSE(frame->Action("TBNew")->isEnabled());
  EXPECT_FALSE(frame->ThemeBanks().Loaded());
}

TEST_F(FrameTest, ValueModeWarningOnlyOnce) {
  auto frame = MakeFrame(QString());
  // Boxes are counted from here, so only those from the mode switches count.
  const size_t before = dialogs_.boxes.size();
  frame->ToolButton2Click();
  EXPECT_EQ(gEditMode, 1u);
  EXPECT_TRUE(frame->Action("ToolButton2")->isChecked());
  EXPECT_FALSE(frame->Action("TBRightClick")->isChecked());
  frame->TBRightClickClick();
  EXPECT_EQ(gEditMode, 0u);
  // The second switch to value mode adds no box, so one warning is seen across both switches.
  frame->ToolButton2Click();
  ASSERT_EQ(dialogs_.boxes.size(), before + 1);
  EXPECT_EQ(dialogs_.boxes.back(), std::make_pair(eBoxKind::kWarning, UiText(kTextValueModeWarning)));
}

TEST_F(FrameTest, MissingNameListsAreRefused) {
  auto frame = MakeFrame(Theme());
  // With a theme but no map, the name-list conversion refuses with kTextNeedMap.
  frame->MenuBIGS2GBClick();
  EXPECT_EQ(dialogs_.Texts().back(), UiText(kTextNeedMap));
}

// A frame width and whether the status bar has room for every panel at its own width.
struct StatusBarCase {
  const char* name;
  int frameWidth;
  bool roomForAll;
};

class StatusBarTest : public FrameTest, public ::testing::WithParamInterface<StatusBarCase> {};

// At any width each panel ends inside the bar and strictly before the next one starts.
TEST_P(StatusBarTest, PanelsSideBySideNeverOverEachOther) {
  auto frame = MakeFrame(Theme());
  // Resizing after MakeFrame and pumping events lets the status bar lay out at the tested width.
  frame->resize(GetParam().frameWidth, 700);
  QApplication::processEvents();
  const int barWidth = frame->statusBar()->width();
  QLabel* panels[5];
  for (int i = 0; i < 5; ++i) {
    panels[i] = frame->findChild<QLabel*>(QString("StatusPanel%1").arg(i));
    ASSERT_NE(panels[i], nullptr) << i;
    EXPECT_LE(panels[i]->geometry().right(), barWidth) << i;
  }
  for (int i = 0; i + 1 < 5; ++i) {
    EXPECT_LT(panels[i]->geometry().right(), panels[i + 1]->geometry().left())
        << panels[i]->text().toStdString() << " runs into " << panels[i + 1]->text().toStdString();
  }
  if (!GetParam().roomForAll) return;
  // These widths add up to 950 pixels before the last panel, more than the 853 or 640 of the
  // narrower cases, which therefore skip this check.
  static constexpr int kWidths[4] = {200, 150, 500, 100};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->width(), kWidths[i]) << i;
  // The last panel takes the rest of the bar: the version shows whole.
  EXPECT_GE(panels[4]->contentsRect().width(), panels[4]->fontMetrics().horizontalAdvance(panels[4]->text()));
}

INSTANTIATE_TEST_SUITE_P(
    Widths, StatusBarTest,
    ::testing::Values(StatusBarCase{"Narrow", 640, false}, StatusBarCase{"SampleScreen", 853, false},
                      StatusBarCase{"Wide", 1280, true}, StatusBarCase{"Wider", 1600, true}),
    [](const ::testing::TestParamInfo<StatusBarCase>& param) { return std::string(param.param.name); });

TEST_F(FrameTest, SecondStartEndsAndRaisesTheFirst) {
  auto frame = MakeFrame(QString());
  // The frame is minimized first so BringToFront has to restore it.
  frame->showMinimized();
  QApplication::processEvents();
  // The channel name holds the process id, so test processes running at once do not share one
  // name.
  const QString name = QString("zqmapedit-test-%1").arg(::getpid());
  cSingleInstance instance;
  int raised = 0;
  // Listen returns true when this process owns the name; the callback runs here when another start
  // connects.
  ASSERT_TRUE(instance.Listen(name, [&] {
    ++raised;
    frame->BringToFront();
  }));
  QProcess second;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The second editor reads the channel name from ZQMAPEDIT_INSTANCE, uses the offscreen platform
  // and starts in the same work folder.
  environment.insert("ZQMAPEDIT_INSTANCE", name);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  second.setProcessEnvironment(environment);
  second.setWorkingDirectory(QString::fromStdString(folder_.Work()));
  second.start(ZQMAPEDIT_PATH, {});
  ASSERT_TRUE(second.waitForStarted(10000));
  // The first editor answers while the second waits.
  for (int i = 0; i < 1000 && second.state() != QProcess::NotRunning; ++i) {
    QApplication::processEvents();
    second.waitForFinished(10);
  }
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  // The child ended with code 0 after raising the first editor exactly once, and the frame is no
  // longer minimized.
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(frame->isMinimized());
  // A second listener under the same name is refused while the first lives.
  cSingleInstance other;
  EXPECT_FALSE(other.Listen(name, [] {}));
}

}  // namespace
}  // namespace mapeditor
