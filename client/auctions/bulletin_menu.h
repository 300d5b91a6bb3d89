// The bulletin-board menu: the way to the auction board and to the kick vote.
#pragma once

namespace engine {
class cTASK;
}

namespace client {

// Opens the menu beside the function menu, unless it is open.
void OpenBulletinBoardMenu();
// The menu closes when it is open.
void CloseBulletinBoardMenu();
engine::cTASK* BulletinBoardMenuTask();
// The keyboard selection: 255 none, 0 the auction board, 1 the kick vote.
int BulletinBoardMenuSelection();
void ResetBulletinBoardMenu();

}  // namespace client
