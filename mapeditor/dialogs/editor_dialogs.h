// The editor's message boxes and file choosers, behind replaceable functions (tests answer them), and the
// UI texts as Qt strings.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QLineEdit;
class QWidget;

namespace mapeditor {

enum class eBoxKind { kError, kWarning, kInformation, kQuestion };
enum eBoxAnswer : int { kAnswerOk = 1, kAnswerYes = 2, kAnswerNo = 3 };

struct sFileChoice {
  QString title;
  QString folder;
  QString filter;
  QString defaultSuffix;
  bool save = false;
};

struct sEditorDialogs {
  // A box with OK, or for a question with Yes and No unless okOnly; the answer.
  std::function<int(eBoxKind kind, const QString& text, bool okOnly)> messageBox;
  // The chosen path; empty when cancelled.
  std::function<QString(const sFileChoice& choice)> chooseFile;
  // The existing files chosen together, in the chooser's order; empty when cancelled.
  std::function<QStringList(const sFileChoice& choice)> chooseFiles;
};

// The functions in use; ResetEditorDialogs puts back the real dialogs.
sEditorDialogs& EditorDialogs();
void ResetEditorDialogs();

// The face of the lot and road-cell dialogs.
constexpr char kDialogFace[] = "SimHei";
// Shows a dialog that has no parent on top of the other windows, with the frame disabled until it closes;
// the dialog frees itself when closed. It runs no event loop of its own.
void OpenOverFrame(QDialog* dialog, QWidget* frame);

// Shorthands over EditorDialogs().
void ShowBox(eBoxKind kind, const QString& text);
bool AskYesNo(const QString& text);

// The number rule of the editor's number boxes: the text read as a decimal 32-bit integer, 0 for any other
// text, and the box shows that value's decimal form.
int32_t NumberOf(const QString& text);
void ApplyNumberRule(QLineEdit* box);

// Texts for the screen: a GBK text (the UI texts), a Big5 text (map and theme texts).
QString FromGbk(const std::string& text);
QString FromBig5(const std::string& text);
QString UiText(uint32_t entry);

}  // namespace mapeditor
