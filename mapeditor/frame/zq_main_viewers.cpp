// The frame's commands that open the element browser and the animation viewers.
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "mapeditor/core/ui_texts.h"
#include "mapeditor/dialogs/editor_dialogs.h"
#include "mapeditor/frame/zq_main.h"
#include "mapeditor/viewers/map_element.h"
#include "mapeditor/viewers/watch_psd.h"

namespace mapeditor {

// The subwindow deletes itself when closed, takes the widget's own title and is sized to the
// widget before it is shown.
void TZqMain::AddMdiWindow(QWidget* widget) {
  QMdiSubWindow* window = mdiArea_->addSubWindow(widget);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(widget->windowTitle());
  window->adjustSize();
  window->show();
}

void TZqMain::MenuMapUnitClick() {
  if (MdiWindowCount() >= kMaxMdiWindows) {
    ShowBox(eBoxKind::kError, UiText(kTextWindowLimit));
    return;
  }
  AddMdiWindow(new TMapElement(this));
}

void TZqMain::MenuAnmClick() {
  if (MdiWindowCount() >= kMaxMdiWindows) {
    ShowBox(eBoxKind::kError, UiText(kTextWindowLimit));
    return;
  }
  sFileChoice choice;
  choice.filter = "PSD (*.psd *.PSD)";
  // The next choice starts in the folder of the files chosen last.
  choice.folder = QString::fromStdString(chosenAnimationFolder_.empty() ? settings_.animationFolder
                                                                        : chosenAnimationFolder_);
  const QStringList files = EditorDialogs().chooseFiles(choice);
  // The limit is checked again before each chosen file. Choosing more files than there are free
  // windows opens what fits and then stops after one box. A file for which TWatchPSD::Create
  // returns null is skipped without a box.
  for (const QString& file : files) {
    if (MdiWindowCount() >= kMaxMdiWindows) {
      ShowBox(eBoxKind::kError, UiText(kTextWindowLimit));
      break;
    }
    if (TWatchPSD* viewer = TWatchPSD::Create(file)) AddMdiWindow(viewer);
  }
  // The remembered folder is the last chosen file's folder with a trailing slash, even when none
  // of the viewers opened.
  if (!files.isEmpty()) chosenAnimationFolder_ = (QFileInfo(files.last()).absolutePath() + "/").toStdString();
}

}  // namespace mapeditor
