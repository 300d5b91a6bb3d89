// TMapAttr: the road-cell dialog: the cell's forbidden directions, whether its special spot acts on a pass
// or a stop, and the settings of its special item (number, treasure box, finish-flag laps, fork gate,
// traffic light). Nothing changes before OK.
#pragma once

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace mapdoc {
class cSPECIAL;
class cSPEITEM;
class cTHEME;
}  // namespace mapdoc

namespace mapeditor {

class TMapAttr : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCardLists = 5;
  static constexpr int kDirections = 4;

  // Shown at once over the disabled frame; frees itself when closed. The item, the spot (either may be
  // null) and the cell word must outlive the dialog.
  TMapAttr(QWidget* frame, mapdoc::cSPEITEM* item, mapdoc::cSPECIAL* spot, uint32_t* cell,
           const mapdoc::cTHEME* theme);

  void Button1Click();
  void Button2Click();
  void ScrollBar6Change();
  void CheckBox4Click();

 private:
  void BuildSpotPanel(const mapdoc::cTHEME* theme);
  void BuildItemPanels();
  QGroupBox* BuildDirectionPanel();

  mapdoc::cSPEITEM* item_;
  mapdoc::cSPECIAL* spot_;
  uint32_t* cell_;
  uint32_t word_;  // the cell word as it was when the dialog opened

  QGroupBox* spotPanel_;
  QLineEdit* spotName_;
  QRadioButton* tread_;
  QRadioButton* pass_;
  QGroupBox* numberPanel_;
  QScrollBar* number_;
  QGroupBox* flagPanel_;
  QScrollBar* laps_;
  QGroupBox* gatePanel_;
  QScrollBar* switchTime_;
  QCheckBox* gateOpen_;
  QGroupBox* lightPanel_;
  QScrollBar* red_;
  QScrollBar* yellow_;
  QScrollBar* green_;
  QGroupBox* boxPanel_;
  QScrollBar* cardCount_;
  QComboBox* cards_[kCardLists];
  QCheckBox* hidden_;
  QCheckBox* directions_[kDirections];
};

}  // namespace mapeditor
