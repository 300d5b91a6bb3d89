// TZqMain: the editor's frame: menus, tool bars, status bar, the left panel and the MDI area with the map
// window; the engine objects, the editor bank, the theme and the map commands.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "mapeditor/core/editor_settings.h"
#include "mapeditor/core/element_picture.h"
#include "mapeditor/dialogs/editor_dialogs.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace engine {
class cBANKREAD;
class cDISPLAY;
class cFONT;
class cPAGE;
class cSYSEVENT;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace mapeditor {

class TMapChild;
class TPreviewBox;
class cThemeBanks;

// The face of the forms' texts.
constexpr char kFormFace[] = "SimSun";
// At most this many MDI windows are open.
constexpr int kMaxMdiWindows = 10;

// A tool-bar image: a small coloured square with its number.
QIcon ToolImage(int image);
// Frame `frame` of a list of marks; null when the list is missing or shorter.
engine::cPICDATA* MarkFrame(engine::cPICLINK* marks, uint32_t frame);

class TZqMain : public QMainWindow {
  Q_OBJECT

 public:
  TZqMain();
  ~TZqMain() override;

  // The frame's creation: working folder, settings, engine objects, editor bank, UI texts and captions, the
  // welcome notice and the theme dialog; then the hidden commands are hidden.
  void FormCreate();
  // Writes the settings file and releases the engine objects, theme and banks (once).
  void FormClose();
  // Restores, raises and activates the frame (a second start asked for it).
  void BringToFront();

  void MapMenuClick();
  void MapToolClick();
  void ExitClick();
  void AboutClick();
  void MenutoolBar1Click();
  void MenutoolBar2Click();
  void MenutoolBar3Click();
  void MenuShowCaptionClick();
  void MenulListClick();
  void MapGridClick();
  void RoadLevelClick();
  void TBRightClickClick();
  void ToolButton2Click();
  void MenuMapInfoClick();
  void ToolButton4Click();
  // The element browser, and an animation viewer per chosen file while fewer than ten windows are open.
  void MenuMapUnitClick();
  void MenuAnmClick();
  // Opens the theme-import dialog while no theme is loaded.
  void ImportPSDClick();
  void LoadThemeClick();
  // The theme of a name that the import wrote into PicData\themes becomes the frame's.
  void ThemeImported(const std::string& name);

  // The bank tree: its nodes from the theme's index lists, the element a node chooses, and the keys 1 to 6
  // (true when the key was one of them).
  void BuildTreeView();
  void BankTreeViewChange(QTreeWidgetItem* node);
  // Draws the chosen element's picture on the brush page (cells with every odd row black) while a map is
  // open, and moves the cursor markers' origins with it.
  void DrawBrush();
  // The map cursor where the chosen element may (or may not) be placed; null without the editor bank's.
  engine::cPICDATA* CursorMarker(bool allowed) const;
  engine::cPAGE* BrushPage() const { return brushPage_.get(); }
  // The chosen element's picture as drawn on the brush page: its right and bottom ends (0 without one).
  QSize BrushExtent() const;
  TPreviewBox* PreviewBox() const { return previewBox_; }
  // Rebuilds the map's small map for the preview panel and centres the box in it (undo and redo disabled
  // meanwhile: their counts stay).
  void Panel2Resize();
  bool BankTreeViewKeyDown(QKeyEvent* event);

  // Map commands.
  void CreateChildWinClick();
  void CreateNewChildWin();
  void MapLoadClick();
  void ToolButton3Click();
  void MapSaveClick();
  void MapSaveAsClick();
  // Checks the current map and fills its summary; a problem list is shown. 1 (never stops a save).
  int MapSaveCheck();
  void MenuUndoClick();
  void MenuReDoClick();
  void MenuBIGS2GBClick();

  // The map window tells the frame it became active, closed or that its history changed.
  void MapChildActivated();
  void MapChildClosed(TMapChild* child);
  void UndoStateChanged();
  void SetStatusText(int panel, const QString& text);
  // Writes the current map to path (empty: its folder and name); false after an error box.
  bool WriteMap(const QString& path);

  QAction* Action(const char* name) const;
  TMapChild* ActiveMapChild() const;
  int MdiWindowCount() const;
  cThemeBanks& ThemeBanks() { return *themeBanks_; }
  const sEditorSettings& Settings() const { return settings_; }
  // The animation chooser's chosen folder (empty while none was chosen).
  void SetChosenAnimationFolder(const std::string& folder) { chosenAnimationFolder_ = folder; }
  // Adds a window to the MDI area and shows it at its own size.
  void AddMdiWindow(QWidget* window);
  uint32_t LoadFull() const { return loadFull_; }

  engine::cPICLINK* MapPicMarks = nullptr;
  engine::cPICLINK* HighlightMarks = nullptr;
  engine::cPICLINK* LotFacingMarks = nullptr;
  engine::cPICLINK* RoadMarks = nullptr;
  int32_t MarkValue = 0;
  uint32_t MarkKind = 0;
  // The element chosen in the bank tree: its kind (0-13), the variant a map stores and its picture.
  uint32_t SelKind = 0;
  uint32_t SelVariant = 0;
  uint32_t SelPicture = 0;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(QMenu* menu, const char* name, void (TZqMain::*handler)());
  QAction* AddButton(QToolBar* bar, const char* name, int image, void (TZqMain::*handler)());
  void BuildMenus();
  void BuildToolBars();
  void BuildPanels();
  // The form's, menus' and controls' captions from the texts by entry.
  void SetCaptions(QString (*text)(uint32_t entry));
  void SizeToolBars();
  void EnableMapCommands();
  void SetEnabled(std::initializer_list<const char*> names, bool enabled);
  // Loads a theme file and its banks, shows its name and tree, and offers the map commands; an error box
  // when it does not read.
  void OpenTheme(const std::string& path);
  // Opens the map window on a path, or on "0" for a new map; the window shows an error when the map does
  // not read.
  bool OpenMapChild(const QString& path);
  // The element a tree node chooses; roots and unknown nodes keep the choice.
  void ChooseElement(QTreeWidgetItem* node);
  sFileChoice MapFileChoice(bool save) const;

  std::unique_ptr<cThemeBanks> themeBanks_;
  std::unique_ptr<engine::cSYSEVENT> clock_;
  std::unique_ptr<engine::cDISPLAY> display_;
  std::unique_ptr<engine::cBANKREAD> mapPicBank_;
  std::unique_ptr<engine::cFONT> editorFont_;
  std::unique_ptr<engine::cPAGE> brushPage_;
  cElementPicture brushPicture_;
  QTimer* clockTimer_ = nullptr;
  sEditorSettings settings_;
  std::string chosenAnimationFolder_;
  bool created_ = false;
  uint32_t loadFull_ = 1;

  QMdiArea* mdiArea_ = nullptr;
  QSplitter* mainSplitter_ = nullptr;
  QSplitter* panelSplitter_ = nullptr;
  QWidget* panel1_ = nullptr;
  QTreeWidget* bankTree_ = nullptr;
  QTreeWidgetItem* themeRoot_ = nullptr;
  QWidget* panel2_ = nullptr;
  TPreviewBox* previewBox_ = nullptr;
  QToolBar* toolBars_[3] = {};
  QLabel* statusPanels_[5] = {};
  QMenu* mapMenu_ = nullptr;
  QMenu* mapTool_ = nullptr;
};

}  // namespace mapeditor
