// The new-map dialog.
#include "mapeditor/dialogs/new_map.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

// Both sides run from 24 to 100; both ends are even.
constexpr int kSideMin = 24;
constexpr int kSideMax = 100;
// Limits the typed name to 16 characters; the byte length after the Big5 conversion can differ.
constexpr int kNameChars = 16;

// Both single steps are even (4 for width, 6 for height), as is the page step of 10, so arrows and
// page clicks keep an even side.
QScrollBar* MakeBar(QWidget* parent, const char* name, int smallStep) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(kSideMin, kSideMax);
  bar->setValue(kSideMin);
  bar->setSingleStep(smallStep);
  bar->setPageStep(10);
  return bar;
}

QLineEdit* MakeSideText(QWidget* parent, const char* name) {
  auto* text = new QLineEdit(QString::number(kSideMin), parent);
  text->setObjectName(name);
  text->setReadOnly(true);
  // Three characters fit the widest side, "100".
  text->setMaxLength(3);
  return text;
}

// Dragging to 37 sets 36, which raises the change once more; that second pass finds an even value
// and shows "36". Because both ends are even, the value never drops below 24.
void KeepEven(QScrollBar* bar, QLineEdit* text) {
  // An odd position moves to the even one below (which raises the change again).
  if (bar->value() & 1) {
    bar->setValue(bar->value() - 1);
    return;
  }
  text->setText(QString::number(bar->value()));
}

}  // namespace

TNewMap::TNewMap(TZqMain* frame, const mapdoc::cTHEME& theme) : QDialog(frame), frame_(frame) {
  setObjectName("NewMap");
  // The dialog is freed after close, so nothing may keep a pointer to it.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                 Qt::WindowTitleHint);
  setWindowTitle(UiText(kTextNewMapTitle));
  QFont face(kFormFace);
  face.setPixelSize(16);
  face.setBold(true);
  setFont(face);

  widthText_ = MakeSideText(this, "MapWidthText");
  heightText_ = MakeSideText(this, "MapHeightText");
  widthBar_ = MakeBar(this, "MapWidthScrollBar", 4);
  heightBar_ = MakeBar(this, "MapHeightScrollBar", 6);
  nameText_ = new QLineEdit("test", this);
  nameText_->setObjectName("MapNameText");
  nameText_->setMaxLength(kNameChars);
  grounds_ = new QComboBox(this);
  grounds_->setObjectName("CBDefBase");
  grounds_->setEditable(false);
  // Entry 0 of FaceIndex is the list's title.
  const auto& faces = theme.indexLists[mapdoc::kFaceIndex];
  // Combo index n shows face entry n + 1, and the combo index is what OK stores as the terrain.
  for (size_t i = 1; i < faces.size(); ++i) grounds_->addItem(FromBig5(faces[i]));
  // An empty face list leaves no selection, and OK then stores terrain 0.
  if (grounds_->count() > 0) grounds_->setCurrentIndex(0);
  auto* ok = new QPushButton(UiText(kTextOk), this);
  ok->setObjectName("Button1");
  auto* cancel = new QPushButton(UiText(kTextCancel), this);
  cancel->setObjectName("Button2");

  auto* grid = new QGridLayout(this);
  auto label = [this](uint32_t entry) { return new QLabel(UiText(entry), this); };
  grid->addWidget(label(kTextMapWidth), 0, 0);
  grid->addWidget(widthText_, 0, 1);
  grid->addWidget(widthBar_, 0, 2);
  grid->addWidget(label(kTextMapHeight), 1, 0);
  grid->addWidget(heightText_, 1, 1);
  grid->addWidget(heightBar_, 1, 2);
  grid->addWidget(label(kTextMapName), 2, 0);
  grid->addWidget(nameText_, 2, 1, 1, 2);
  grid->addWidget(label(kTextGround), 3, 0);
  grid->addWidget(grounds_, 3, 1, 1, 2);
  grid->addWidget(ok, 4, 1);
  grid->addWidget(cancel, 4, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);

  connect(widthBar_, &QScrollBar::valueChanged, this, &TNewMap::MapWidthScrollBarChange);
  connect(heightBar_, &QScrollBar::valueChanged, this, &TNewMap::MapHeightScrollBarChange);
  connect(ok, &QPushButton::clicked, this, &TNewMap::Button1Click);
  connect(cancel, &QPushButton::clicked, this, &TNewMap::Button2Click);
  // Modal without a loop of its own: the frame takes no input while the dialog is open.
  setWindowModality(Qt::ApplicationModal);
  // show() returns at once; the choice is made later through the button slots.
  show();
}

void TNewMap::MapWidthScrollBarChange() {
  KeepEven(widthBar_, widthText_);
}

void TNewMap::MapHeightScrollBarChange() {
  KeepEven(heightBar_, heightText_);
}

void TNewMap::Button1Click() {
  // Both sides are even, because KeepEven never leaves an odd value on a bar.
  gNewMapWidth = widthBar_->value();
  gNewMapHeight = heightBar_->value();
  // The name is stored in Big5, and characters Big5 cannot hold become "?".
  gNewMapName = platform::ConvertTextLossy(nameText_->text().toStdString(), platform::Encoding::kUtf8,
                                           platform::Encoding::kBig5, "?");
  // Index -1 (no selection) is stored as 0.
  gNewMapTerrain = grounds_->currentIndex() < 0 ? 0 : grounds_->currentIndex();
  // The globals are set before the frame builds the new map window, which reads them. The close
  // only schedules the deletion, so frame_ is still readable here.
  close();
  frame_->CreateNewChildWin();
}

void TNewMap::Button2Click() {
  close();
}

}  // namespace mapeditor
