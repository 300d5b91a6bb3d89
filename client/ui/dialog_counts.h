// The counts and answer the popups keep for the whole program.
#pragma once

#include <cstdint>

namespace client {

// Open message boxes, question boxes and popup notes (and play dialogs that count themselves, and the game
// start's hold): the board's hot keys and other game input wait while it is above 0.
extern int32_t gOpenDialogCount;
// Open popup notes: the next note's cascade place.
extern int32_t gPopupNoteCount;
// 1 while the expansion's missions are chosen on the single-player screen.
extern int32_t gExpansionMissions;
// The last question box's answer: -1 while one is open, then 1 (confirmed) or 0 (cancelled).
extern int32_t gQuestionAnswer;

// The game start's hold on game input: one count of gOpenDialogCount from the start task's opening until the
// ready screen closes (on the local server, until the start record). Taken once; given back once, by
// whichever comes first of those and the reset between games (a game torn down before its ready screen).
void TakeStartHold();
void ReleaseStartHold();

// The counts, the answer, the start's hold, the mouse-button latch and the tooltip's rest to their start
// values.
void ResetUiState();

}  // namespace client
