// The real message boxes and file choosers of the editor.
#include "mapeditor/dialogs/editor_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "mapeditor/core/ui_texts.h"
#include "platform/text_encoding.h"

namespace mapeditor {
namespace {

// The icon comes from kIcons indexed by the enum value, so the array must keep the order kError,
// kWarning, kInformation, kQuestion. Only a question without okOnly gets Yes and No. Any other box
// reports kAnswerOk however it was closed, and a Yes/No box reports kAnswerNo for anything but
// Yes.
int RealMessageBox(eBoxKind kind, const QString& text, bool okOnly) {
  static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Critical, QMessageBox::Warning,
                                                 QMessageBox::Information, QMessageBox::Question};
  const bool yesNo = kind == eBoxKind::kQuestion && !okOnly;
  QMessageBox box(kIcons[static_cast<int>(kind)], QApplication::applicationName(), text,
                  yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, QApplication::activeWindow());
  const int answer = box.exec();
  if (!yesNo) return kAnswerOk;
  return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

// The save flag sets both modes: a save accepts a name that does not exist yet, and an open
// accepts only an existing file. Cancel, or an accept with nothing selected, gives an empty
// string.
QString RealChooseFile(const sFileChoice& choice) {
  QFileDialog dialog(QApplication::activeWindow(), choice.title, choice.folder, choice.filter);
  dialog.setAcceptMode(choice.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(choice.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Save as asks nothing about an existing file.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt adds this suffix to a typed name that has none; an empty suffix leaves names as typed.
  if (!choice.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(choice.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

// This is always an open of existing files; the save flag and the default suffix of the choice are
// not used.
QStringList RealChooseFiles(const sFileChoice& choice) {
  QFileDialog dialog(QApplication::activeWindow(), choice.title, choice.folder, choice.filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return QStringList();
  return dialog.selectedFiles();
}

// One static set is built on first use with the real dialogs. Callers get a reference, so a test
// can replace single members, and a reset assigns a whole new set.
sEditorDialogs& Dialogs() {
  static sEditorDialogs dialogs{RealMessageBox, RealChooseFile, RealChooseFiles};
  return dialogs;
}

}  // namespace

sEditorDialogs& EditorDialogs() {
  return Dialogs();
}

void ResetEditorDialogs() {
  Dialogs() = sEditorDialogs{RealMessageBox, RealChooseFile, RealChooseFiles};
}

void OpenOverFrame(QDialog* dialog, QWidget* frame) {
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
  frame->setEnabled(false);
  // Accept, reject and close all end in finished, which enables the frame again; with the frame as
  // context the connection goes away with the frame.
  QObject::connect(dialog, &QDialog::finished, frame, [frame] { frame->setEnabled(true); });
  dialog->open();
}

void ShowBox(eBoxKind kind, const QString& text) {
  EditorDialogs().messageBox(kind, text, true);
}

bool AskYesNo(const QString& text) {
  return EditorDialogs().messageBox(eBoxKind::kQuestion, text, false) == kAnswerYes;
}

int32_t NumberOf(const QString& text) {
  bool ok = false;
  // toInt fails on empty text, on non-digits or on a value beyond int, and each failure reads as
  // 0: "-7" gives -7, while "12a" and "3000000000" give 0.
  const int value = text.toInt(&ok, 10);
  return ok ? value : 0;
}

void ApplyNumberRule(QLineEdit* box) {
  const QString shown = QString::number(NumberOf(box->text()));
  // Writing only on a difference ends the loop with a textChanged handler that calls this again:
  // "007" becomes "7", "" becomes "0", and the second pass sees no change.
  if (shown != box->text()) box->setText(shown);
}

QString FromGbk(const std::string& text) {
  return QString::fromStdString(
      platform::ConvertTextLossy(text, platform::Encoding::kGbk, platform::Encoding::kUtf8, "?"));
}

QString FromBig5(const std::string& text) {
  return QString::fromStdString(
      platform::ConvertTextLossy(text, platform::Encoding::kBig5, platform::Encoding::kUtf8, "?"));
}

QString UiText(uint32_t entry) {
  // An entry at or past kUiTextCount gives an empty string instead of reading outside gUiText.
  return entry < kUiTextCount ? FromGbk(gUiText[entry]) : QString();
}

}  // namespace mapeditor
