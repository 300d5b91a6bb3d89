// The frame's map commands: new, load, terrain load, save, save as, the save check, undo and redo, and the
// renaming of lots.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstring>

#include "engine/files/file_sup.h"
#include "engine/files/save_stream.h"
#include "mapdoc/map_document.h"
#include "mapdoc/scenario_block.h"
#include "mapeditor/core/code_tables.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/save_check.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/new_map.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/map_window/map_child.h"

namespace mapeditor {
namespace {

// A zero-terminated text of a fixed field.
std::string FieldText(const char* field, size_t size) {
  // strnlen stops at the first zero or at the field's size, whichever comes first, so a field
  // filled to its end with no terminator still yields at most size characters; an 8-byte field
  // holding "ABC" and zeros gives "ABC".
  return std::string(field, strnlen(field, size));
}

// The scenario block at the head of a map file; false when the file does not read.
bool ReadScenarioBlock(const std::string& path, sMapScenario* block) {
  // A failed open returns false before anything is read into the block.
  if (!engine::SaveLoadOpen(path.c_str(), 0)) return false;
  engine::SaveLoadBlock(block, sizeof *block);
  // The block read itself is not checked, so success is judged by the value SaveLoadClose returns.
  return engine::SaveLoadClose() != 0;
}

}  // namespace

// Load and save both start in the work path's mapdata folder and differ only in the filter text
// and the save flag.
sFileChoice TZqMain::MapFileChoice(bool save) const {
  sFileChoice choice;
  choice.folder = QString::fromStdString(WorkPath("mapdata"));
  choice.filter = save ? "(*.YMD) (*.ymd *.YMD)" : "*.YMD (*.ymd *.YMD)";
  choice.defaultSuffix = "YMD";
  choice.save = save;
  return choice;
}

void TZqMain::EnableMapCommands() {
  // These commands stay disabled until a map window has opened; both the new-map and load paths
  // call this only after OpenMapChild succeeded.
  SetEnabled({"MapSave", "MapSaveAs", "MapGrid", "RoadLevel", "TBRoadLevel", "TBSave", "TBGrid"}, true);
}

// The path "0" asks Create for a new map built from the new-map parameters. A null from Create
// means it already showed its own box, so nothing more is shown here.
bool TZqMain::OpenMapChild(const QString& path) {
  TMapChild* child = TMapChild::Create(this, &themeBanks_->theme, path.toStdString(), loadFull_);
  if (!child) return false;
  QMdiSubWindow* window = findChild<QMdiArea*>("MdiArea")->addSubWindow(child);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(path == "0" ? FromBig5(gNewMapName) : path);
  window->showMaximized();
  Panel2Resize();
  // The window was already made current by its constructor; activating again after it is shown in
  // the MDI area keeps it the current map.
  child->Activate();
  return true;
}

// Only one map may be open, so the new-map dialog is refused while gMapOpen is set.
void TZqMain::CreateChildWinClick() {
  if (gMapOpen) {
    ShowBox(eBoxKind::kError, UiText(kTextOneMapOnly));
    return;
  }
  new TNewMap(this, themeBanks_->theme);
}

void TZqMain::CreateNewChildWin() {
  if (MdiWindowCount() >= kMaxMdiWindows) {
    ShowBox(eBoxKind::kError, UiText(kTextWindowLimit));
    return;
  }
  // The map counts as open once its window exists, so a refused window leaves the commands usable.
  if (!OpenMapChild("0")) return;
  EnableMapCommands();
  gMapOpen = 1;
}

void TZqMain::MapLoadClick() {
  if (gMapOpen) {
    ShowBox(eBoxKind::kError, UiText(kTextOneMapOnly));
    return;
  }
  // Both refusals come before the file dialog, so the user is never asked for a file that could
  // not be opened.
  if (MdiWindowCount() >= kMaxMdiWindows) {
    ShowBox(eBoxKind::kError, UiText(kTextWindowLimit));
    return;
  }
  const QString path = EditorDialogs().chooseFile(MapFileChoice(false));
  // An empty path means the file dialog was cancelled.
  if (path.isEmpty()) return;
  // Only the scenario block is read here, for the theme and version questions; the whole map is
  // read again by TMapChild::Create inside OpenMapChild.
  auto block = std::make_unique<sMapScenario>();
  if (!ReadScenarioBlock(path.toStdString(), block.get())) {
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path.toStdString())));
    return;
  }
  const mapdoc::cTHEME& theme = themeBanks_->theme;
  // The questions are asked only in a full load. The theme check compares the block's theme name
  // with the current theme's header name, each cut at its own field size. Answering no to either
  // question stops the load before any window is made.
  if (loadFull_ &&
      FieldText(block->ThemeName, sizeof block->ThemeName) !=
          FieldText(theme.header.name, sizeof theme.header.name) &&
      !AskYesNo(UiText(kTextThemeDiffers))) {
    return;
  }
  if (loadFull_ && FieldText(block->EditorVersion, sizeof block->EditorVersion) != gEditorVersion &&
      !AskYesNo(UiText(kTextVersionDiffers))) {
    return;
  }
  if (!OpenMapChild(path)) return;
  EnableMapCommands();
  gMapOpen = 1;
}

void TZqMain::ToolButton3Click() {
  // The load without lists, and without the theme and version questions.
  loadFull_ = 0;
  MapLoadClick();
  loadFull_ = 1;
}

bool TZqMain::WriteMap(const QString& path) {
  mapdoc::cZANDMAP& map = *gCurrentMap;
  // An empty path writes to the map's own folder and name through Save; any other path goes
  // through SaveAs. A zero return from either counts as failure.
  const int written = path.isEmpty() ? map.Save() : map.SaveAs(path.toStdString().c_str());
  if (!written) {
    // The old file stays and the map stays marked unsaved.
    const std::string target =
        path.isEmpty() ? engine::MakePathName(map.folder, map.name, ".YMD") : path.toStdString();
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(target)));
    return false;
  }
  // editedMark is cleared only after a successful write, so a map that failed to save still asks
  // before its window closes.
  map.editedMark = 0;
  return true;
}

void TZqMain::MapSaveClick() {
  if (!gMapOpen || !gCurrentMap) return;
  mapdoc::cZANDMAP& map = *gCurrentMap;
  // Save asks only when a file already exists at folder + name + ".YMD"; no file dialog is shown.
  if (engine::FileExists(engine::MakePathName(map.folder, map.name, ".YMD")) &&
      !AskYesNo(UiText(kTextOverwrite))) {
    return;
  }
  // The check only reports problems and its result is ignored, so the map is written whatever it
  // found.
  MapSaveCheck();
  if (WriteMap(QString())) ShowBox(eBoxKind::kInformation, UiText(kTextSaved));
}

void TZqMain::MapSaveAsClick() {
  if (!gMapOpen || !gCurrentMap) return;
  const QString path = EditorDialogs().chooseFile(MapFileChoice(true));
  if (path.isEmpty()) return;
  MapSaveCheck();
  mapdoc::cZANDMAP& map = *gCurrentMap;
  char oldName[sizeof map.name];
  // The old name is kept so that a failed write can restore it. In that case the map keeps the
  // name it had before the Save As.
  std::memcpy(oldName, map.name, sizeof oldName);
  // The name changes, the folder stays: a later save writes the new name into the old folder.
  mapdoc::CopyName(map.name, sizeof map.name, QFileInfo(path).completeBaseName().toStdString().c_str());
  if (!WriteMap(path)) {
    std::memcpy(map.name, oldName, sizeof oldName);
    return;
  }
  // The window title follows the new path only after the write succeeded.
  if (TMapChild* child = ActiveMapChild()) child->parentWidget()->setWindowTitle(path);
  ShowBox(eBoxKind::kInformation, UiText(kTextSaved));
}

int TZqMain::MapSaveCheck() {
  if (!gCurrentMap) return 1;
  // The frame is disabled while the check runs, so no command can change the map during it. This
  // method returns 1 on every path, including when no map is open.
  setEnabled(false);
  const std::string problems = mapeditor::MapSaveCheck(*gCurrentMap, themeBanks_->theme);
  setEnabled(true);
  // The problems text is converted from GBK and shown in a question box.
  if (!problems.empty()) EditorDialogs().messageBox(eBoxKind::kQuestion, FromGbk(problems), true);
  return 1;
}

void TZqMain::MenuUndoClick() {
  TMapChild* child = ActiveMapChild();
  // Undo changes the state only when a map is current, a map window is active and its ring
  // actually undid a step; otherwise the undo state is left alone.
  if (!gCurrentMap || !child || !child->Undo()) return;
  UndoStateChanged();
}

void TZqMain::MenuReDoClick() {
  TMapChild* child = ActiveMapChild();
  if (!gCurrentMap || !child || !child->Redo()) return;
  UndoStateChanged();
}

void TZqMain::MenuBIGS2GBClick() {
  if (!gCurrentMap) {
    ShowBox(eBoxKind::kError, UiText(kTextNeedMap));
    return;
  }
  std::vector<std::string> big5Lines;
  std::vector<std::string> gbLines;
  // Both name lists must read before anything is renamed; if either is missing, the method stops
  // with that list's own box and the map is unchanged.
  if (!ReadNameList(WorkPath("CodeIndex\\Big5_index.txt"), &big5Lines)) {
    ShowBox(eBoxKind::kError, UiText(kTextNoBig5List));
    return;
  }
  if (!ReadNameList(WorkPath("CodeIndex\\GB_index.txt"), &gbLines)) {
    ShowBox(eBoxKind::kError, UiText(kTextNoGbNameList));
    return;
  }
  RenameLots(*gCurrentMap, big5Lines, gbLines);
  ShowBox(eBoxKind::kInformation, UiText(kTextRenamed));
}

}  // namespace mapeditor
