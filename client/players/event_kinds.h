// What each character event kind does when its node plays, by kind 0-115, and the kinds the executor
// treats apart (dialog prompts, urgent heads, the kinds a character out of play still keeps).
#pragma once

#include <cstdint>

namespace client {

class cPLAYER;
struct sCharacterEvent;

// The kinds of a character's list that the program makes of other records than the board orders; every
// other kind is the code of the board order it came from (localserver/protocol/board_order_codes.h).
enum eEventKind : uint8_t {
  kEventWalkWithCards = 60,
  kEventWalkSteps = 61,
  kEventBuild = 62,
  kEventChainStore = 64,
  kEventAmusementPark = 65,
  kEventHouse = 66,
  kEventMoveCards = 67,
  kEventToolUse = 72,
  kEventTeamLoss = 106,  // the losing side of a result by teams; the winning side keeps the order's code
};

// Plays the node's kind on the character; true leaves the node in place for a later frame, false has the
// caller finish it. Kinds outside 0-115 play nothing and stay.
bool PlayEventKind(cPLAYER& character, sCharacterEvent& node);

// Dialog prompts and the walk's end wait for the character's dialog-free flag.
bool WaitsForDialogs(uint8_t kind);
// Kinds the first pass plays at once when they are due at the head; 67 only for computer players.
bool IsUrgentKind(uint8_t kind, bool computer);
// Urgent kinds that take the frame's walk step.
bool UrgentKindSkipsWalk(uint8_t kind);
// What a character out of play keeps of its due head when it is drained: the pose refresh, the seat's
// move cards, the removal of an item, the end of an alliance or of the insurance.
void PlayDrainedKind(cPLAYER& character, sCharacterEvent& node);

// Effects the cut of stale nodes shows on the way: the level-up points and a notice to the local seat.
void AddLevelUpPoints(cPLAYER& character);
void ShowEventNotice(cPLAYER& character, const sCharacterEvent& node);
// The computer player's turn state starts again from the game clock.
void ResetComputerTurn(cPLAYER& character);

}  // namespace client
