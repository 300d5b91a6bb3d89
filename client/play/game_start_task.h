// The game-start task: the start picture at the chosen resolution, the clock synchronised with a LAN or
// Internet server, then the board screen, the board-event queue, the news and the HUD.
#pragma once

namespace client {

// The game-start task is gGameStartTask (core/shell_state.h) while it is open.
// Clears the world's clock-synchronisation block and opens the task.
void OpenGameStartTask();
// The room's start enters the game here.
void EnterGameStart();
// The news database the world's scenario names (".\News\news.ndb" when it names none that opens) into the
// world's tables; false, the tables left empty, when neither opens or the file is damaged.
bool LoadNewsDatabase();

}  // namespace client
