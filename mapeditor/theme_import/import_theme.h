// TImportTheme: the theme-import dialog: a folder of PicSou\MapData chosen (or typed), then the theme and
// its eight object banks made from it, and the frame given the new theme.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QLabel;
class QPushButton;

namespace mapeditor {

class TZqMain;

class TImportTheme : public QDialog {
  Q_OBJECT

 public:
  // Shown at once over the disabled frame; frees itself when closed.
  explicit TImportTheme(TZqMain* frame);

  void Button3Click();
  void Button4Click();

 private:
  // The folder list: every entry of the source folder but "." and "..", by name.
  void FillFolders();

  QPointer<TZqMain> frame_;
  QComboBox* folders_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* loading_;
  QLabel* loadingFinish_;
};

}  // namespace mapeditor
