// TNewMap: the new-map dialog: width and height (even, 24 to 100), name and initial ground.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QScrollBar;

namespace mapdoc {
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {

class TZqMain;

class TNewMap : public QDialog {
  Q_OBJECT

 public:
  // Shown at once, modal; the dialog frees itself when closed.
  TNewMap(TZqMain* frame, const mapdoc::cTHEME& theme);

  void MapWidthScrollBarChange();
  void MapHeightScrollBarChange();
  void Button1Click();
  void Button2Click();

 private:
  TZqMain* frame_;
  QScrollBar* widthBar_;
  QScrollBar* heightBar_;
  QLineEdit* widthText_;
  QLineEdit* heightText_;
  QLineEdit* nameText_;
  QComboBox* grounds_;
};

}  // namespace mapeditor
