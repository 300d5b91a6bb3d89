// The theme-import dialog.
#include "mapeditor/theme_import/import_theme.h"

#include <dirent.h>

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "mapdoc/theme.h"
#include "mapeditor/core/editor_state.h"
#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/theme_import/theme_import.h"

namespace mapeditor {

namespace {

// Indices of this dialog's captions in the UI texts.
enum : uint32_t {
  kTextTitle = 27,
  kTextFolder = 28,
  kTextLoading = 29,
  kTextFinished = 30,
  kTextDone = 41,
};

}  // namespace

// A top-level dialog with no parent; frame_ is told of a finished import, and OpenOverFrame places
// the dialog over the frame.
TImportTheme::TImportTheme(TZqMain* frame) : QDialog(nullptr), frame_(frame) {
  setObjectName("ImportTheme");
  setWindowTitle(UiText(kTextTitle));
  QFont face(kDialogFace);
  face.setBold(true);
  setFont(face);
  auto* bevel = new QFrame(this);
  bevel->setObjectName("Bevel1");
  bevel->setFrameShape(QFrame::Panel);
  auto* label = new QLabel(UiText(kTextFolder), bevel);
  label->setObjectName("Label1");
  folders_ = new QComboBox(bevel);
  folders_->setObjectName("ComboBox1");
  folders_->setEditable(true);
  auto* row = new QHBoxLayout(bevel);
  row->addWidget(label);
  row->addWidget(folders_, 1);
  ok_ = new QPushButton(UiText(kTextOk), this);
  ok_->setObjectName("Button3");
  cancel_ = new QPushButton(UiText(kTextCancel), this);
  cancel_->setObjectName("Button4");
  loading_ = new QLabel(UiText(kTextLoading), this);
  loading_->setObjectName("Loading");
  loading_->hide();
  loadingFinish_ = new QLabel(UiText(kTextFinished), this);
  loadingFinish_->setObjectName("LoadingFinish");
  loadingFinish_->hide();
  auto* grid = new QGridLayout(this);
  grid->addWidget(bevel, 0, 0, 1, 3);
  // The loading and finished labels share one cell, and only one is shown at a time.
  grid->addWidget(loading_, 1, 0);
  grid->addWidget(loadingFinish_, 1, 0);
  grid->addWidget(ok_, 1, 1);
  grid->addWidget(cancel_, 1, 2);
  // The dialog keeps the size its layout asks for.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok_, &QPushButton::clicked, this, &TImportTheme::Button3Click);
  connect(cancel_, &QPushButton::clicked, this, &TImportTheme::Button4Click);
  FillFolders();
  OpenOverFrame(this, frame);
}

void TImportTheme::FillFolders() {
  std::vector<std::string> names;
  // Lists each entry of the theme source folder except . and .., files as well as folders; on
  // failure the combo stays empty and a message goes to stderr.
  DIR* listing = opendir(WorkPath(kThemeSourceFolder).c_str());
  if (!listing) {
    std::fputs("Unable to open directory\n", stderr);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  if (closedir(listing) != 0) std::fputs("Unable to close directory\n", stderr);
  // readdir gives no order, so the names are sorted before they fill the combo.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) folders_->addItem(QString::fromStdString(name));
  if (!names.empty()) folders_->setCurrentIndex(0);
}

void TImportTheme::Button3Click() {
  // The buttons hide while the import runs so it cannot start twice; repaint draws at once, since
  // the import runs on this thread without returning to the event loop.
  loading_->show();
  ok_->hide();
  cancel_->hide();
  loading_->repaint();
  const std::string folder = folders_->currentText().toStdString();
  mapdoc::cTHEME theme;
  std::string why;
  // The callback shows each stage's caption as the import reaches it.
  const bool imported = ImportTheme(gWorkDir, folder, &theme, &why, [this](uint32_t caption) {
    loading_->setText(UiText(caption));
    loading_->repaint();
  });
  loading_->hide();
  // The caption is reset so that a retry starts from the loading text.
  loading_->setText(UiText(kTextLoading));
  if (!imported) {
    // Nothing was written: the user may pick another folder.
    ShowBox(eBoxKind::kError, FromBig5(why));
    ok_->show();
    cancel_->show();
    return;
  }
  loadingFinish_->show();
  // On success cancel becomes the done button, and the frame is told the new theme's name.
  cancel_->setText(UiText(kTextDone));
  cancel_->show();
  if (frame_) frame_->ThemeImported(std::string(theme.header.name));
}

void TImportTheme::Button4Click() {
  close();
}

}  // namespace mapeditor
