// The chat panel: one line typed (Big5, through the input method) and sent to a chosen set of the other
// players; it shows the last chat lines of the game, the player's own and those received while it was
// closed too. A line beginning with "!" goes to the chat commands first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cChatPanel {
 public:
  static constexpr int kSeats = 12;
  static constexpr size_t kHistoryLines = 12;
  static constexpr int32_t kVisibleLines = 3;
  static constexpr uint32_t kInputLimit = 41;
  static constexpr uint32_t kAllId = 6500, kTeamId = 6501, kOpponentsId = 6502, kToggleIds = 6510,
                            kCloseId = 6540, kScrollUpId = 6550, kScrollDownId = 6551, kScrollUpOffId = 6555,
                            kScrollDownOffId = 6556, kSendId = 6560, kBackgroundId = 6590, kDragBarId = 6595;

  // Registers the panel's task (layer value 0), in front, with the HUD's focus.
  explicit cChatPanel(engine::cBANKREAD* bank);
  ~cChatPanel();
  cChatPanel(const cChatPanel&) = delete;
  cChatPanel& operator=(const cChatPanel&) = delete;

  // A received line into the history; a view on the newest lines follows the new one.
  void AddLine(const char* text);
  // 1 selects, 0 deselects, -1 flips a candidate seat's selection.
  void SetSelected(int seat, int state);
  // The candidates of the local player's team (team 1) or of the other teams (team 0) are selected, the
  // others deselected; all (-1) selects every candidate.
  void SelectGroup(int team);
  // Sends the input line (a handled command sends nothing) and empties it; false for an empty line.
  bool SendInput();
  void Redraw();

  engine::cBANKREAD* Bank;
  engine::cTASK* Task = nullptr;
  engine::cLAYER* Highlight = nullptr;
  engine::cLAYER* InputText = nullptr;
  engine::cLAYER* Caret = nullptr;
  engine::cLAYER* ScrollUp = nullptr;
  engine::cLAYER* ScrollDown = nullptr;
  std::array<engine::cLAYER*, kVisibleLines> HistoryLayers{};
  std::array<engine::cLAYER*, kSeats> Toggles{};
  std::array<engine::cLAYER*, kSeats> Faces{};
  std::array<int32_t, kSeats> Selected{};
  // 2 x colour + the toggles' first frame, or -1 for a seat that is no candidate.
  std::array<int32_t, kSeats> ToggleBase{};
  int32_t FirstVisible = 0;
  engine::sTextStyle Style{};
  std::string DrawnInput;
};

extern cChatPanel* gChatPanel;
extern engine::cTASK* gChatPanelTask;

// The panel unless it is open.
void OpenChatPanel();
// A chat line into the history, shown by the open panel or by the panel opened next.
void AddChatPanelLine(const char* text);
// The game's chat lines, oldest first: at most twelve, the oldest going first. Emptied by the reset.
const std::vector<std::string>& ChatHistory();
void CloseChatPanel();
void ResetChatPanel();

}  // namespace client
