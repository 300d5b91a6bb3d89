// The waiting room's seat choice panels: team, seat option (the host's actions on a seat, a team leader's on
// a member), character and colour. One behaviour for the three transports: a panel reads the room of the
// current transport and sends through the send layer, which routes by the transport; only its trace name
// ("cLocalChoiceTeam", "cLanIDOption", ...) says which transport it serves. Each is modal, draws frames of
// the room's picture list, sends one request for its seat and closes.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

class cWaitingRoom;

enum class eChoicePanel : int32_t { kTeam, kSeatOption, kCharacter, kColour };

// Control ids.
constexpr uint32_t kChoiceTeamId = 10550;  // + team
constexpr uint32_t kKickSeatId = 10601;
constexpr uint32_t kSeatNewTeamId = 10602;
constexpr uint32_t kAddComputerId = 10603;
constexpr uint32_t kCloseSeatId = 10604;
constexpr uint32_t kOpenSeatId = 10605;
constexpr uint32_t kClearSeatId = 10606;
constexpr uint32_t kChoiceRoleId = 10650;  // + button
constexpr uint32_t kRoleUpId = 10670;
constexpr uint32_t kRoleDownId = 10671;
constexpr uint32_t kRoleThumbId = 10672;
constexpr uint32_t kChoiceColourId = 10700;  // + colour

// A team holds at most three players.
constexpr int32_t kTeamCapacity = 3;

class cChoicePanel {
 public:
  // Opens the panel of the kind for the seat over the room's picture list (owner: the address of the room's
  // list) unless a choice panel is open; returns the open one. The team and colour panels ask for their
  // table at once, their buttons hidden until it comes.
  static cChoicePanel* New(eChoicePanel kind, void* owner, int seat);
  // Closes the open panel, whichever it is.
  static void Delete();
  static cChoicePanel* Current();
  static engine::cTASK* Task();
  // The open team panel after the room stored the team table: a team below the room's seat count is shown
  // when it has room and is not the seat's own team. The open colour panel after the colour table: the free
  // colours are shown.
  static void UpdateSeatButtons();
  static void UpdateColorButtons();
  // The character buttons captioned from the first shown character on, each offered whatever the other seats
  // hold.
  void SetRoleCaptions(int32_t first);
  // The create callback: the panel's background and buttons over the room's list.
  void Build(engine::cTASK* task, const cWaitingRoom& room);
  // The run callback's click (a choice sent, then closed) or cancel (closed). True when it closed.
  bool Act(uint32_t events, uint32_t clickId);

  eChoicePanel Kind = eChoicePanel::kTeam;
  engine::cPICLINK** Owner = nullptr;
  int32_t Seat = 0;
  // Team buttons, character buttons or colour buttons.
  std::array<engine::cLAYER*, 12> Buttons{};
  // Team panel: the member count of each team as last reported (-1 before). Colour panel: 1 for a colour
  // reported taken (all 1 before).
  std::array<int32_t, 12> Members{};
  std::array<int32_t, 12> Taken{};
  // Character panel: the first shown character and its scroll range.
  int32_t FirstShown = 0;
  engine::sScrollRange Range{};
  // Active and inert captions (the character panel's captions use the first).
  engine::sTextStyle ActiveStyle{};
  engine::sTextStyle InertStyle{};
  // The seat option panel's three actions (0: inert), for the tests' eyes.
  std::array<uint32_t, 3> Actions{};

 private:
  void BuildTeams(engine::cTASK* task, const cWaitingRoom& room);
  void BuildSeatOptions(engine::cTASK* task, const cWaitingRoom& room);
  void BuildRoles(engine::cTASK* task);
  void BuildColours(engine::cTASK* task);
};

// The trace name of a panel of the kind for the current transport.
const char* ChoicePanelClassName(eChoicePanel kind);

// The open choice panel closed, when one is open.
void CloseChoicePanel();

}  // namespace client
