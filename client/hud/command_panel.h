// The command panel at the bottom of the board: the local character's three move cards, the go button and
// the buttons of the card panel, the skill dialog, the stock panel and the chat; and the move indicator that
// blinks the played cards while the character starts and hands them back for new ones.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cCommandPanel {
 public:
  // Registers the panel's task (the pictures come from the bank).
  explicit cCommandPanel(engine::cBANKREAD* bank);
  ~cCommandPanel();
  cCommandPanel(const cCommandPanel&) = delete;
  cCommandPanel& operator=(const cCommandPanel&) = delete;

  // The three cards shown (-1 none), none selected; the indicator back to idle.
  void SetCards(int32_t first, int32_t second, int32_t third);
  // SetCards with the local character's move cards or with the panel's own; the panel takes input again.
  void ResetFromPlayer();
  void ResetFromStored();
  // Selects or deselects a card within the most that may be selected; a direct or fate card is played
  // alone. With forceOff the card counts as selected (it is deselected).
  void ToggleCard(int index, bool forceOff);
  // Sends the move with the selected cards (card 0 when none is) and waits for the indicator.
  void Go();
  // 1 normal (go and the tool buttons), 0 while walking (the cards as the walk shows them), -1 toggles.
  void SetMode(int mode);

  engine::cBANKREAD* Bank;
  engine::cPICLINK* PanelPictures = nullptr;
  engine::cPICLINK* CardPictures = nullptr;
  std::array<engine::cLAYER*, 4> ToolButtons{};
  std::array<engine::cLAYER*, 3> CardLayers{};
  std::array<int32_t, 3> Values{-1, -1, -1};
  std::array<int32_t, 3> Selected{};
  engine::cLAYER* Highlight = nullptr;
  engine::cLAYER* GoButton = nullptr;
  int32_t SelectedCount = 0;
  int32_t MostSelectable = 1;
  int32_t LastSelected = -1;
  int32_t Mode = 1;
  int32_t Cursor = 0;
  int32_t TakesInput = 1;

 private:
  void ShowCards();
};

// The move indicator: idle (0), blinking the played cards (5), cards handed back (10).
class cMoveIndicator {
 public:
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kBlinking = 5;
  static constexpr int32_t kDone = 10;
  cMoveIndicator();
  ~cMoveIndicator();
  cMoveIndicator(const cMoveIndicator&) = delete;
  cMoveIndicator& operator=(const cMoveIndicator&) = delete;

  int32_t State = kIdle;
  int32_t Waiting = 0;
  uint32_t LastBlink = 0;
  int32_t Blinks = 0;
  int32_t NotFromSave = 1;
  // The walk that the move started has been seen (and logged).
  int32_t WalkSeen = 0;
};

extern cCommandPanel* gCommandPanel;
extern engine::cTASK* gCommandPanelTask;
extern cMoveIndicator* gMoveIndicator;
extern engine::cTASK* gMoveIndicatorTask;

// Control ids.
constexpr uint32_t kGoButtonId = 6910;
constexpr uint32_t kCardPanelButtonId = 6920;
constexpr uint32_t kSkillButtonId = 6921;
constexpr uint32_t kStockButtonId = 6922;
constexpr uint32_t kChatButtonId = 6923;
constexpr uint32_t kFirstCardId = 6930;
constexpr uint32_t kFirstWalkingCardId = 6935;
constexpr uint32_t kCommandPanelDragId = 6945;

// A deal of the local seat's move cards: the card bar shows them and the panel takes input again.
void RedrawCardBar();
// True while the move indicator blinks the cards that were played.
bool LocalPlayBusy();
// The command panel's frame and the indicator's, for the tests.
void RunCommandPanel(engine::cTASK* task);
void RunMoveIndicator();

}  // namespace client
