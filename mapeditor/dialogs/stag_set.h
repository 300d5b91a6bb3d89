// TStagSet: the scenario settings dialog: a map's rules, its twelve seats (over a working copy), the cards,
// tools and skills in play and the board NPCs' times. Nothing is stored before OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "mapdoc/scenario_block.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QTabWidget;
class QTableWidget;

namespace mapdoc {
class cZANDMAP;
}  // namespace mapdoc

namespace mapeditor {

class TStagSet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kCardKinds = 25;
  static constexpr int kToolKinds = 15;
  static constexpr int kSkills = 47;
  static constexpr int kSlotLists = 15;
  // A news database name holds this many bytes before its NUL.
  static constexpr size_t kNewsNameBytes = sizeof(sMapScenario::NewsDatabase) - 1;

  // Shown at once over the disabled frame; frees itself when closed. The map must outlive the dialog.
  TStagSet(QWidget* frame, mapdoc::cZANDMAP& map);

  void Button4Click();
  void Button5Click();
  void Edit1Click();
  void Button1Click();
  void ComboBox2Change();
  void ScrollBar1Change();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildGamePage();
  QWidget* BuildSeatPage();
  QWidget* BuildSeatDataPage();
  using tSlotBytes = uint8_t (sMapPlayerSlot::*)[kSlotLists];
  QWidget* BuildSlotPage(QComboBox** lists, tSlotBytes field, const char* name, uint32_t firstName,
                         int names);
  QListWidget* BuildCheckList(const char* name, uint32_t firstName, int names, uint64_t disabled);
  QWidget* BuildNpcPage();
  void LoadGamePage();
  sMapPlayerSlot& Seat();
  void RefreshSeatLabels(uint32_t teamEntry);
  // The news database name as the file system gives it (at most kNewsNameBytes bytes).
  void SetNewsName(const std::string& name);

  mapdoc::cZANDMAP& map_;
  sMapPlayerSlot seats_[kScenarioSlotCount];
  bool finishFlag_ = false;
  std::string newsName_;
  // False while a seat is shown, so that showing it stores nothing.
  bool seatEdits_ = false;

  QTabWidget* pages_;
  QCheckBox* cheats_;
  QCheckBox* usable_;
  QCheckBox* stock_;
  QLineEdit* freeze_;
  QButtonGroup* gameType_;
  QButtonGroup* difficulty_;
  QComboBox* gameTime_;
  QComboBox* victory_;
  QLineEdit* laps_;
  QLineEdit* news_;

  QLabel* seatLabel_;
  QScrollBar* seatBar_;
  QTabWidget* seatPages_;
  QComboBox* seatType_;
  QComboBox* character_;
  QScrollBar* team_;
  QLabel* teamLabel_;
  QScrollBar* level_;
  QLabel* levelLabel_;
  QScrollBar* startFlag_;
  QLabel* startFlagLabel_;
  QLineEdit* money_[4];  // cash, deposit, points, stored points
  QComboBox* cardSlots_[kSlotLists];
  QComboBox* toolSlots_[kSlotLists];

  QListWidget* cards_;
  QListWidget* tools_;
  QListWidget* skills_;
  QTableWidget* npcs_;
};

}  // namespace mapeditor
