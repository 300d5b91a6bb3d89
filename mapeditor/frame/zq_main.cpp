// The frame: its controls, creation and closing, and the handlers that belong to no other window.
#include "mapeditor/frame/zq_main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "engine/banks/bank_read.h"
#include "engine/base/sys_event.h"
#include "engine/display/display.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/map_document.h"
#include "mapdoc/object_drawing.h"
#include "mapdoc/small_map.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/theme_banks.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/stag_set.h"
#include "mapeditor/dialogs/zq_map_info.h"
#include "mapeditor/frame/preview_box.h"
#include "mapeditor/map_window/map_child.h"
#include "mapeditor/map_window/undo_history.h"
#include "mapeditor/theme_import/import_theme.h"

namespace mapeditor {
namespace {

// The face that draws the forms' face here.
constexpr char kFormFaceHere[] = "AR PL UMing CN";
// The engine clock's tick.
constexpr int kClockTickMs = 5;
// The brush page is this much larger than the frame.
constexpr uint32_t kBrushExtraWidth = 160;
constexpr uint32_t kBrushExtraHeight = 82;
// The frame's size before it is laid out may be small: the brush holds the largest hover marker at least.
constexpr int kBrushMinWidth = 480;
// In FormCreate each side is first raised to its minimum and then the extra is added. A 300 by 900
// frame gives a page of max(300, 480) + 160 = 640 by max(900, 800) + 82 = 982.
constexpr int kBrushMinHeight = 800;
// Editor bank entries: the marks of the map window.
constexpr uint32_t kEntryMapPicMarks = 1;
// FormCreate reads each of these entries once into the frame's public mark pointers. FormClose
// frees them with FreeBankEntry.
constexpr uint32_t kEntryLotFacingMarks = 3;
constexpr uint32_t kEntryHighlightMarks = 4;
constexpr uint32_t kEntryRoadMarks = 5;

// Pairs a control's object name, as set by AddAction or AddButton, with the UI text entry that
// SetCaptions looks up. SetCaptions finds the control with findChild, so a name without a matching
// action is skipped.
struct sControlCaption {
  const char* name;
  uint32_t entry;
};
// Controls and the UI text entries of their captions.
constexpr sControlCaption kCaptions[] = {
    {"CreateChildWin", 300}, {"MapLoad", 301},      {"MapSave", 302},
    {"MapSaveAs", 303},      {"Exit", 298},         {"MenutoolBar1", 305},
    {"MenutoolBar2", 306},   {"MenutoolBar3", 307}, {"MenuShowCaption", 308},
    {"MenulList", 309},      {"MapGrid", 310},      {"MenuUndo", 311},
    {"MenuReDo", 312},       {"RoadLevel", 313},    {"MenuMapInfo", 314},
    {"MenuAnm", 315},        {"MenuMapUnit", 316},  {"MenuBIGS2GB", 317},
    {"About", 326},          {"TBMap", 297},        {"TBLoadTheme", 296},
    {"TBNew", 281},          {"TBLoad", 283},       {"TBSave", 284},
    {"ToolButton3", 285},    {"ToolButton1", 286},  {"TbMapInfo", 287},
    {"TBUndo", 288},         {"TBRedo", 289},       {"TBGrid", 290},
    {"TBRoadLevel", 291},    {"TBRightClick", 292}, {"ToolButton2", 293},
    {"ToolButton4", 294}};
// The two menus are QMenu objects rather than actions, so SetCaptions sets their titles directly
// instead of through kCaptions.
constexpr uint32_t kMapMenuCaption = 299;
constexpr uint32_t kToolMenuCaption = 304;

// The cast treats the entry as a picture list. Frames are read from it through MarkFrame, which
// accepts a null list.
engine::cPICLINK* TakeMarks(engine::cBANKREAD& bank, uint32_t entry) {
  return static_cast<engine::cPICLINK*>(bank.GetEntry(entry, engine::kBankUnpack | engine::kBankConvert));
}

// A panel of the status bar: its own width while the bar has room, less when the bar is narrower than all
// panels together, so that the panels' texts are cut at their edges instead of drawn over each other.
class cStatusPanel : public QLabel {
 public:
  cStatusPanel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), width_(width) {}
  // The status bar is offered the panel's own width from kPanelWidths. The zero minimum width lets
  // the layout shrink a panel to nothing rather than widen the bar.
  QSize sizeHint() const override { return {width_, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 private:
  int width_;
};

}  // namespace

// The icon is built from the number alone. The hue steps 37 degrees per number, wrapped at 360:
// image 10 gives 370 % 360 = 10, and image 11 gives 47.
QIcon ToolImage(int image) {
  QPixmap pixmap(16, 16);
  pixmap.fill(QColor::fromHsv((image * 37) % 360, 160, 200));
  QPainter painter(&pixmap);
  painter.setPen(Qt::black);
  // The rectangle from 0 to 15 outlines the outermost ring of pixels of the 16 by 16 pixmap.
  painter.drawRect(0, 0, 15, 15);
  // The face is named outright: the application's own face differs from machine to machine.
  QFont font(kFormFaceHere);
  font.setPixelSize(10);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString::number(image));
  return QIcon(pixmap);
}

// Frames count from 0 to FrameCount - 1. CursorMarker asks for frames 1 and 2, so a list of two
// frames yields a marker for the forbidden cursor but null for the allowed one.
engine::cPICDATA* MarkFrame(engine::cPICLINK* marks, uint32_t frame) {
  return marks && frame < marks->FrameCount ? marks->Frame(frame) : nullptr;
}

// The theme banks exist from construction because ImportPSDClick and OpenTheme read them. The
// engine objects and the editor bank are made later, in FormCreate.
TZqMain::TZqMain() : themeBanks_(std::make_unique<cThemeBanks>()) {
  setObjectName("ZqMain");
  BuildMenus();
  BuildToolBars();
  BuildPanels();
  // The form's own captions: the built-in texts.
  SetCaptions([](uint32_t entry) { return QString::fromUtf8(DefaultUiText(entry)); });
}

TZqMain::~TZqMain() {
  // created_ is cleared on the first call, so FormClose does nothing here when closeEvent has
  // already run it or FormCreate never ran.
  FormClose();
}

// The object name is the key that Action, SetEnabled and SetCaptions use. It also serves as the
// action's text until SetCaptions replaces it. A null handler leaves the action unconnected.
QAction* TZqMain::AddAction(QMenu* menu, const char* name, void (TZqMain::*handler)()) {
  auto* action = menu->addAction(QString::fromLatin1(name));
  action->setObjectName(name);
  if (handler) connect(action, &QAction::triggered, this, handler);
  return action;
}

QAction* TZqMain::AddButton(QToolBar* bar, const char* name, int image, void (TZqMain::*handler)()) {
  auto* action = bar->addAction(ToolImage(image), QString::fromLatin1(name));
  action->setObjectName(name);
  connect(action, &QAction::triggered, this, handler);
  return action;
}

void TZqMain::BuildMenus() {
  mapMenu_ = menuBar()->addMenu("MapMenu");
  mapMenu_->setObjectName("MapMenu");
  // aboutToShow runs MapMenuClick each time the menu opens, so the save commands are refreshed
  // from gMapOpen only when the menu is shown.
  connect(mapMenu_, &QMenu::aboutToShow, this, &TZqMain::MapMenuClick);
  AddAction(mapMenu_, "CreateChildWin", &TZqMain::CreateChildWinClick)->setEnabled(false);
  AddAction(mapMenu_, "MapLoad", &TZqMain::MapLoadClick)->setEnabled(false);
  AddAction(mapMenu_, "MapSave", &TZqMain::MapSaveClick)->setEnabled(false);
  AddAction(mapMenu_, "MapSaveAs", &TZqMain::MapSaveAsClick)->setEnabled(false);
  AddAction(mapMenu_, "Exit", &TZqMain::ExitClick);

  mapTool_ = menuBar()->addMenu("MapTool");
  mapTool_->setObjectName("MapTool");
  connect(mapTool_, &QMenu::aboutToShow, this, &TZqMain::MapToolClick);
  // Every toggle starts checked; only the enabled state differs per item.
  auto checked = [](QAction* action, bool enabled) {
    action->setCheckable(true);
    action->setChecked(true);
    action->setEnabled(enabled);
    return action;
  };
  QAction* bar1 = checked(AddAction(mapTool_, "MenutoolBar1", &TZqMain::MenutoolBar1Click), false);
  // ToolBar1's toggle is both disabled and hidden, so that bar's visibility cannot be changed from
  // the menu.
  bar1->setVisible(false);
  checked(AddAction(mapTool_, "MenutoolBar2", &TZqMain::MenutoolBar2Click), true);
  checked(AddAction(mapTool_, "MenutoolBar3", &TZqMain::MenutoolBar3Click), true);
  checked(AddAction(mapTool_, "MenuShowCaption", &TZqMain::MenuShowCaptionClick), true);
  // MenulList starts checked but disabled. MenuShowCaptionClick flips its enabled state, and its
  // checked state chooses between text beside and text under the icon.
  checked(AddAction(mapTool_, "MenulList", &TZqMain::MenulListClick), false);
  QAction* n1 = mapTool_->addSeparator();
  n1->setObjectName("N1");
  n1->setEnabled(false);
  AddAction(mapTool_, "MapGrid", &TZqMain::MapGridClick)->setEnabled(false);
  AddAction(mapTool_, "MenuUndo", &TZqMain::MenuUndoClick)->setEnabled(false);
  AddAction(mapTool_, "MenuReDo", &TZqMain::MenuReDoClick)->setEnabled(false);
  checked(AddAction(mapTool_, "RoadLevel", &TZqMain::RoadLevelClick), true);
  AddAction(mapTool_, "MenuMapInfo", &TZqMain::MenuMapInfoClick);
  QAction* n2 = mapTool_->addSeparator();
  n2->setObjectName("N2");
  AddAction(mapTool_, "MenuAnm", &TZqMain::MenuAnmClick);
  AddAction(mapTool_, "MenuMapUnit", &TZqMain::MenuMapUnitClick)->setEnabled(false);
  AddAction(mapTool_, "MenuBIGS2GB", &TZqMain::MenuBIGS2GBClick);

  // About is an action placed straight on the menu bar, so it runs on a click without opening a
  // menu.
  QAction* about = menuBar()->addAction("About");
  about->setObjectName("About");
  connect(about, &QAction::triggered, this, &TZqMain::AboutClick);
}

void TZqMain::BuildToolBars() {
  static constexpr const char* kBarNames[3] = {"ToolBar1", "ToolBar2", "ToolBar3"};
  for (int i = 0; i < 3; ++i) {
    toolBars_[i] = new QToolBar(this);
    toolBars_[i]->setObjectName(kBarNames[i]);
    toolBars_[i]->setMovable(false);
    toolBars_[i]->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
  // ToolBar2 on the first row; ToolBar3 and ToolBar1 side by side below.
  addToolBar(Qt::TopToolBarArea, toolBars_[1]);
  // The break ends the first row. The order of the two calls after it sets ToolBar3 left of
  // ToolBar1.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, toolBars_[2]);
  addToolBar(Qt::TopToolBarArea, toolBars_[0]);

  // TBMap opens the theme dialog again. FormCreate hides it, leaving TBLoadTheme as the theme
  // bar's only visible button.
  AddButton(toolBars_[0], "TBMap", 6, &TZqMain::LoadThemeClick);
  AddButton(toolBars_[0], "TBLoadTheme", 15, &TZqMain::ImportPSDClick);
  // TBNew, TBLoad and ToolButton3 stay disabled until OpenTheme enables them. TBSave and TBGrid
  // are enabled by MapChildActivated, TBUndo and TBRedo by UndoStateChanged.
  AddButton(toolBars_[1], "TBNew", 2, &TZqMain::CreateChildWinClick)->setEnabled(false);
  AddButton(toolBars_[1], "TBLoad", 1, &TZqMain::MapLoadClick)->setEnabled(false);
  AddButton(toolBars_[1], "TBSave", 0, &TZqMain::MapSaveClick)->setEnabled(false);
  AddButton(toolBars_[1], "ToolButton3", 7, &TZqMain::ToolButton3Click)->setEnabled(false);
  AddButton(toolBars_[1], "ToolButton1", 9, &TZqMain::MenuAnmClick);
  AddButton(toolBars_[1], "TbMapInfo", 14, &TZqMain::MenuMapInfoClick);
  AddButton(toolBars_[2], "TBUndo", 3, &TZqMain::MenuUndoClick)->setEnabled(false);
  AddButton(toolBars_[2], "TBRedo", 4, &TZqMain::MenuReDoClick)->setEnabled(false);
  AddButton(toolBars_[2], "TBGrid", 13, &TZqMain::MapGridClick)->setEnabled(false);
  // The button starts unchecked while the menu's RoadLevel starts checked. RoadLevelClick copies
  // the menu item's state onto the button on every click.
  QAction* roadLevel = AddButton(toolBars_[2], "TBRoadLevel", 8, &TZqMain::RoadLevelClick);
  roadLevel->setEnabled(false);
  roadLevel->setCheckable(true);
  // TBRightClick and ToolButton2 act as a pair: their handlers set gEditMode to 0 or 1 and set
  // both check marks so that only the chosen button stays checked.
  QAction* draw = AddButton(toolBars_[2], "TBRightClick", 10, &TZqMain::TBRightClickClick);
  draw->setCheckable(true);
  draw->setChecked(true);
  AddButton(toolBars_[2], "ToolButton2", 11, &TZqMain::ToolButton2Click)->setCheckable(true);
  AddButton(toolBars_[2], "ToolButton4", 12, &TZqMain::ToolButton4Click);
}

void TZqMain::BuildPanels() {
  mainSplitter_ = new QSplitter(Qt::Horizontal, this);
  mainSplitter_->setObjectName("Splitter1");
  panel1_ = new QWidget(mainSplitter_);
  panel1_->setObjectName("Panel1");
  panel1_->setMinimumWidth(kPanelWidthMin);
  panel1_->setMaximumWidth(kPanelWidthMax);
  auto* panelLayout = new QVBoxLayout(panel1_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelSplitter_ = new QSplitter(Qt::Vertical, panel1_);
  panelSplitter_->setObjectName("Splitter2");
  panelLayout->addWidget(panelSplitter_);
  bankTree_ = new QTreeWidget(panelSplitter_);
  bankTree_->setObjectName("BankTreeView");
  bankTree_->setHeaderHidden(true);
  bankTree_->setIndentation(19);
  bankTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bankTree_->setMinimumHeight(kTreeHeightMin);
  bankTree_->setMaximumHeight(kTreeHeightMax);
  // The filter lets BankTreeViewKeyDown take the keys 1 to 6 before the tree's own key handling.
  bankTree_->installEventFilter(this);
  // currentItemChanged fires for mouse choices and also for setCurrentItem from
  // BankTreeViewKeyDown, so both paths choose an element and redraw the brush.
  connect(bankTree_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { BankTreeViewChange(current); });
  panel2_ = new QWidget(panelSplitter_);
  panel2_->setObjectName("Panel2");
  // The frame watches the panel's resize events and calls Panel2Resize from eventFilter, because
  // the preview box has no layout.
  panel2_->installEventFilter(this);
  // The box is placed by hand: sized to the small map and centred in the panel.
  previewBox_ = new TPreviewBox(this, panel2_);
  mdiArea_ = new QMdiArea(mainSplitter_);
  mdiArea_->setObjectName("MdiArea");
  // The panel and the tree keep their sizes when the frame is resized.
  mainSplitter_->setStretchFactor(0, 0);
  mainSplitter_->setStretchFactor(1, 1);
  panelSplitter_->setStretchFactor(0, 0);
  panelSplitter_->setStretchFactor(1, 1);
  // With collapsing off, a splitter cannot drag the panel, the tree or the MDI area down to zero
  // size.
  mainSplitter_->setChildrenCollapsible(false);
  panelSplitter_->setChildrenCollapsible(false);
  setCentralWidget(mainSplitter_);
  // The signal passes null when no window is active. Windows whose widget is not a TMapChild are
  // ignored.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* window) {
    if (auto* child = window ? qobject_cast<TMapChild*>(window->widget()) : nullptr) child->Activate();
  });

  // These are starting texts. OpenTheme writes the theme name into panel 1, and SetStatusText
  // writes any panel by index.
  static constexpr const char* kPanelTexts[5] = {"X : Y", "Now Active Bank Name", "Now Edit Mode",
                                                 "Now Edit Units", "Version 1.0 "};
  static constexpr int kPanelWidths[5] = {200, 150, 500, 100, 50};
  statusBar()->setObjectName("StatusBar1");
  for (int i = 0; i < 5; ++i) {
    statusPanels_[i] = new cStatusPanel(kPanelTexts[i], kPanelWidths[i], this);
    statusPanels_[i]->setObjectName(QString("StatusPanel%1").arg(i));
    if (i == 2) statusPanels_[i]->setAlignment(Qt::AlignCenter);
    // The last panel takes the rest of the bar.
    statusBar()->addWidget(statusPanels_[i], i == 4 ? 1 : 0);
  }
}

QAction* TZqMain::Action(const char* name) const {
  // findChild searches all descendants and returns null when no action has the name. Callers that
  // dereference the result directly rely on the names set in BuildMenus and BuildToolBars.
  return findChild<QAction*>(name);
}

void TZqMain::SetEnabled(std::initializer_list<const char*> names, bool enabled) {
  for (const char* name : names) {
    // Names with no action are skipped silently.
    if (QAction* action = Action(name)) action->setEnabled(enabled);
  }
}

void TZqMain::FormCreate() {
  // The form's face, drawn with the simplified face of AR PL UMing.
  QFont::insertSubstitution(kFormFace, kFormFaceHere);
  QFont::insertSubstitution(kDialogFace, kFormFaceHere);
  setFont(QFont(kFormFace));
  // gWorkDir is set before any WorkPath call below, since those paths are built from it.
  gWorkDir = QDir::currentPath().toStdString();
  // These defaults are set first; ReadEditorSettings may overwrite them.
  settings_.treeHeight = bankTree_->minimumHeight();
  settings_.panelWidth = kPanelWidthMin;
  ReadEditorSettings(WorkPath("PicData\\MapEdit.Set"), &settings_);
  // With a panel width of 200 and a frame 1000 wide, the sizes are {200, 800}. The max keeps the
  // second size positive when the frame is narrower than the panel.
  mainSplitter_->setSizes({settings_.panelWidth, std::max(1, width() - settings_.panelWidth)});
  panelSplitter_->setSizes({settings_.treeHeight, std::max(1, height() - settings_.treeHeight)});

  clock_ = std::make_unique<engine::cSYSEVENT>();
  clock_->Start();
  clockTimer_ = new QTimer(this);
  // The Qt timer drives the engine clock's Tick every kClockTickMs, so the clock advances only
  // while the event loop runs.
  connect(clockTimer_, &QTimer::timeout, this, [this] { clock_->Tick(); });
  clockTimer_->start(kClockTickMs);
  // The MDI area may not be laid out yet, so each side of the display is held to at least 4.
  const QSize client = mdiArea_->size();
  // The engine's pages and pixel format without a window of its own: the map window paints through Qt.
  display_ = std::make_unique<engine::cDISPLAY>(nullptr, static_cast<uint32_t>(std::max(client.width(), 4)),
                                                static_cast<uint32_t>(std::max(client.height(), 4)), 16,
                                                engine::kDisplaySurfaceless, nullptr);
  editorFont_ = std::make_unique<engine::cFONT>(kFormFace, nullptr);
  // The global pointer shares the frame-owned font. FormClose clears it before freeing the font.
  mapdoc::gEditorFont = editorFont_.get();

  mapPicBank_ = std::make_unique<engine::cBANKREAD>(WorkPath("PicData\\MapPic.QRX").c_str());
  MapPicMarks = TakeMarks(*mapPicBank_, kEntryMapPicMarks);
  HighlightMarks = TakeMarks(*mapPicBank_, kEntryHighlightMarks);
  RoadMarks = TakeMarks(*mapPicBank_, kEntryRoadMarks);
  LotFacingMarks = TakeMarks(*mapPicBank_, kEntryLotFacingMarks);

  brushPage_.reset(engine::cPAGE::CreateOffscreen(
      static_cast<uint32_t>(std::max(width(), kBrushMinWidth)) + kBrushExtraWidth,
      static_cast<uint32_t>(std::max(height(), kBrushMinHeight)) + kBrushExtraHeight, 0, nullptr));
  gCurrentMap = nullptr;
  MarkValue = 0;
  MarkKind = 0;
  loadFull_ = 1;
  created_ = true;

  // When the message file cannot be read, the built-in captions from the constructor stay and only
  // the error box is shown. On success every caption is replaced by the loaded texts.
  ResetUiTexts();
  if (!LoadMessageFile(WorkPath("CodeIndex\\ZqSysMsg.Txt"))) {
    ShowBox(eBoxKind::kError, UiText(kTextNoGbList));
  } else {
    SetCaptions(UiText);
  }
  ShowBox(eBoxKind::kWarning, UiText(kTextWelcome));
  // The theme dialog opens straight after the welcome box. If it is cancelled, the map commands
  // stay disabled.
  LoadThemeClick();

  // Commands reached through no control in this state. The game settings button, the animation viewer, the
  // element browser and, on the theme bar, the theme import stay offered; the theme bar's second theme load
  // does not.
  for (const char* name : {"TBRoadLevel", "ToolButton3", "MenuBIGS2GB", "TBMap"}) {
    Action(name)->setVisible(false);
  }
}

// A plain function pointer is taken, so the constructor's captureless lambda converts to it.
// UiText is passed the same way.
void TZqMain::SetCaptions(QString (*text)(uint32_t entry)) {
  setWindowTitle(text(kTextFrameCaption));
  mapMenu_->setTitle(text(kMapMenuCaption));
  mapTool_->setTitle(text(kToolMenuCaption));
  for (const sControlCaption& caption : kCaptions) {
    if (QAction* action = Action(caption.name)) action->setText(text(caption.entry));
  }
}

void TZqMain::FormClose() {
  if (!created_) return;
  created_ = false;
  // The sizes are read before any teardown and clamped to the splitters' limits, so the settings
  // file always holds values that FormCreate can apply.
  const int treeHeight = bankTree_->height();
  const int panelWidth = panel1_->width();
  WriteEditorSettings(WorkPath("PicData\\MapEdit.Set"), chosenAnimationFolder_,
                      std::clamp(treeHeight, kTreeHeightMin, kTreeHeightMax),
                      std::clamp(panelWidth, kPanelWidthMin, kPanelWidthMax));
  // Map windows go before the theme and banks their objects draw from.
  mdiArea_->closeAllSubWindows();
  // Any window still listed after closeAllSubWindows is deleted outright, before the banks its
  // objects draw from are released.
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) delete window;
  // The timer stops before clock_ is reset at the end, so no Tick runs on a freed clock.
  clockTimer_->stop();
  themeBanks_->ReleaseBanks();
  themeBanks_->theme.Clear();
  mapdoc::gEditorFont = nullptr;
  editorFont_.reset();
  // Each pointer is nulled after freeing, so MarkFrame and CursorMarker return null from then on.
  for (engine::cPICLINK** marks : {&MapPicMarks, &HighlightMarks, &RoadMarks, &LotFacingMarks}) {
    engine::FreeBankEntry(*marks);
    *marks = nullptr;
  }
  mapPicBank_.reset();
  brushPage_.reset();
  display_.reset();
  clock_.reset();
}

void TZqMain::closeEvent(QCloseEvent* event) {
  FormClose();
  // The close is always accepted.
  event->accept();
}

bool TZqMain::eventFilter(QObject* watched, QEvent* event) {
  // The resize event is still passed on to the base filter after Panel2Resize.
  if (watched == panel2_ && event->type() == QEvent::Resize) Panel2Resize();
  // A key press is consumed only when BankTreeViewKeyDown reports that it was one of the digit
  // keys 1 to 6 without the keypad modifier.
  if (watched == bankTree_ && event->type() == QEvent::KeyPress &&
      BankTreeViewKeyDown(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TZqMain::BringToFront() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void TZqMain::ExitClick() {
  close();
}

void TZqMain::AboutClick() {
  ShowBox(eBoxKind::kWarning, UiText(kTextWelcome));
}

void TZqMain::MapMenuClick() {
  // While a map is open the menu is left as it is. Otherwise the current map is cleared and saving
  // is disabled.
  if (gMapOpen) return;
  gCurrentMap = nullptr;
  SetEnabled({"MapSave", "MapSaveAs"}, false);
}

void TZqMain::MapToolClick() {
  if (gMapOpen) {
    SetEnabled({"MapGrid", "RoadLevel"}, true);
    // Only enables: resizing the mini map disables the commands without clearing the counts.
    if (gActiveUndo && gActiveUndo->undoCount) Action("MenuUndo")->setEnabled(true);
    if (gActiveUndo && gActiveUndo->redoCount) Action("MenuReDo")->setEnabled(true);
    return;
  }
  // Without a map, the grid marks are switched off and the road layer is reset to 1 before the
  // commands are disabled.
  gCurrentMap = nullptr;
  gGridMarks = 0;
  gRoadLayer = 1;
  SetEnabled({"MapGrid", "RoadLevel"}, false);
}

void TZqMain::MenutoolBar1Click() {
  toolBars_[0]->setVisible(!toolBars_[0]->isVisible());
}

void TZqMain::MenutoolBar2Click() {
  toolBars_[1]->setVisible(!toolBars_[1]->isVisible());
}

void TZqMain::MenutoolBar3Click() {
  toolBars_[2]->setVisible(!toolBars_[2]->isVisible());
}

void TZqMain::MenuShowCaptionClick() {
  // The action's check mark has already turned.
  const bool captions = Action("MenuShowCaption")->isChecked();
  // This flips MenulList's enabled state on each click rather than deriving it from captions.
  Action("MenulList")->setEnabled(!Action("MenulList")->isEnabled());
  const bool list = Action("MenulList")->isChecked();
  for (QToolBar* bar : toolBars_) {
    // With captions unchecked the bars show icons only, whatever MenulList says. With captions on,
    // a checked MenulList gives text beside the icon.
    bar->setToolButtonStyle(!captions ? Qt::ToolButtonIconOnly
                            : list    ? Qt::ToolButtonTextBesideIcon
                                      : Qt::ToolButtonTextUnderIcon);
  }
}

void TZqMain::MenulListClick() {
  const bool list = Action("MenulList")->isChecked();
  for (QToolBar* bar : toolBars_) {
    bar->setToolButtonStyle(list ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
  }
}

void TZqMain::MapGridClick() {
  // The XOR toggles the flag between 0 and 1. Every MDI window repaints, and so does the preview
  // box if a child with that object name exists.
  gGridMarks ^= 1;
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) window->widget()->update();
  if (auto* preview = findChild<QWidget*>("PreviewBox")) preview->update();
}

void TZqMain::RoadLevelClick() {
  // Either control turns both.
  QAction* menu = Action("RoadLevel");
  QAction* button = Action("TBRoadLevel");
  // Qt has already turned the check mark of whichever control was clicked. When it was the button,
  // the menu item is flipped by hand, and then the button copies the menu item, so after either
  // click both show the menu item's state.
  if (sender() == button) menu->setChecked(!menu->isChecked());
  button->setChecked(menu->isChecked());
  gRoadLayer ^= 1;
  if (TMapChild* child = ActiveMapChild()) child->update();
}

void TZqMain::TBRightClickClick() {
  gEditMode = 0;
  Action("TBRightClick")->setChecked(true);
  Action("ToolButton2")->setChecked(false);
}

void TZqMain::ToolButton2Click() {
  // The flag is cleared before the box is shown, so the warning appears only on the first switch
  // into value mode.
  if (gValueModeWarning) {
    gValueModeWarning = 0;
    ShowBox(eBoxKind::kWarning, UiText(kTextValueModeWarning));
  }
  gEditMode = 1;
  Action("TBRightClick")->setChecked(false);
  Action("ToolButton2")->setChecked(true);
}

void TZqMain::MenuMapInfoClick() {
  TMapChild* child = ActiveMapChild();
  // The dialog needs an open map, a current map and a map window. Any missing one gives the same
  // error box.
  if (!gMapOpen || !gCurrentMap || !child) {
    ShowBox(eBoxKind::kError, UiText(kTextOpenMapFirst));
    return;
  }
  new TZqMapInfo(this, child);
}

void TZqMain::ToolButton4Click() {
  if (!gMapOpen || !gCurrentMap) {
    ShowBox(eBoxKind::kError, UiText(kTextOpenMapFirst));
    return;
  }
  new TStagSet(this, *gCurrentMap);
}

void TZqMain::ImportPSDClick() {
  // Import is offered only before any theme has loaded.
  if (themeBanks_->Loaded()) {
    ShowBox(eBoxKind::kError, UiText(kTextImportAfterTheme));
    return;
  }
  new TImportTheme(this);
}

void TZqMain::ThemeImported(const std::string& name) {
  OpenTheme(WorkPath("PicData\\themes\\" + name + ".YTD"));
}

void TZqMain::LoadThemeClick() {
  sFileChoice choice;
  choice.title = UiText(kTextThemeDialogTitle);
  choice.folder = QString::fromStdString(WorkPath("picdata\\themes"));
  choice.filter = "*.YTD (*.ytd *.YTD)";
  const QString path = EditorDialogs().chooseFile(choice);
  // A cancelled dialog returns an empty path, and nothing is opened.
  if (!path.isEmpty()) OpenTheme(path.toStdString());
}

void TZqMain::OpenTheme(const std::string& path) {
  if (!themeBanks_->Load(path)) {
    ShowBox(eBoxKind::kError, QString::fromStdString(CannotReadText(path)));
    return;
  }
  const mapdoc::cTHEME& theme = themeBanks_->theme;
  // The header's name field need not end in a terminator; strnlen stops at the field's size.
  const std::string name(theme.header.name, strnlen(theme.header.name, sizeof theme.header.name));
  statusPanels_[1]->setText(FromBig5(name));
  bankTree_->clear();
  // The theme's own root is the first top-level item. BuildTreeView's roots therefore start at
  // top-level index 1, which is the numbering ChooseElement's cases use.
  themeRoot_ = new QTreeWidgetItem(bankTree_, QStringList(FromBig5(name)));
  BuildTreeView();
  SetEnabled({"CreateChildWin", "MapLoad", "MenuMapUnit", "TBNew", "TBLoad", "ToolButton3"}, true);
}

TMapChild* TZqMain::ActiveMapChild() const {
  // This returns the first map window in the list's order, not necessarily the one Qt reports as
  // active.
  for (QMdiSubWindow* window : mdiArea_->subWindowList()) {
    if (auto* child = qobject_cast<TMapChild*>(window->widget())) return child;
  }
  return nullptr;
}

int TZqMain::MdiWindowCount() const {
  // The count includes every subwindow, including those whose widget is not a TMapChild.
  return static_cast<int>(mdiArea_->subWindowList().size());
}

void TZqMain::Panel2Resize() {
  if (!panel2_ || !previewBox_) return;
  TMapChild* child = ActiveMapChild();
  // Without a map window the box fills the panel.
  if (!child) {
    previewBox_->setGeometry(panel2_->rect());
    return;
  }
  SetEnabled({"MenuUndo", "MenuReDo", "TBUndo", "TBRedo"}, false);
  const QSize panel = panel2_->size();
  // The max keeps each size at least 1 for BuildSmallMap when the panel has collapsed to zero.
  child->SmallMap().BuildSmallMap(static_cast<uint32_t>(std::max(panel.width(), 1)),
                                  static_cast<uint32_t>(std::max(panel.height(), 1)));
  const QSize box(static_cast<int>(child->Map().smallMapWidth),
                  static_cast<int>(child->Map().smallMapHeight));
  // For a 200 by 300 panel and a 180 by 120 small map, the box is placed at (10, 90) with size 180
  // by 120. A small map larger than the panel gives negative offsets.
  previewBox_->setGeometry((panel.width() - box.width()) / 2, (panel.height() - box.height()) / 2,
                           box.width(), box.height());
  previewBox_->update();
}

void TZqMain::MapChildActivated() {
  SetEnabled({"TBGrid", "TBSave", "TBRoadLevel"}, true);
  UndoStateChanged();
}

void TZqMain::SetStatusText(int panel, const QString& text) {
  // panel indexes the five-entry array directly, so it must be 0 to 4.
  statusPanels_[panel]->setText(text);
}

void TZqMain::MapChildClosed(TMapChild* /*child*/) {
  SetEnabled({"TBGrid", "TBUndo", "TBRedo", "TBSave", "TBRoadLevel"}, false);
  // The box goes back to the panel's shadow colour.
  if (previewBox_) {
    // Back at the panel's full size, the box no longer follows a small map.
    previewBox_->setGeometry(panel2_->rect());
    previewBox_->update();
  }
}

void TZqMain::UndoStateChanged() {
  // Without a history the controls keep their current state. A zero count disables a pair and any
  // other count enables it.
  if (!gActiveUndo) return;
  SetEnabled({"MenuUndo", "TBUndo"}, gActiveUndo->undoCount != 0);
  SetEnabled({"MenuReDo", "TBRedo"}, gActiveUndo->redoCount != 0);
}

}  // namespace mapeditor
