// The bookkeeping every play dialog shares: the table of open dialog tasks, closing and unhiding them all,
// placing a dialog on the board screen, and the shop's draws.
#pragma once

#include <array>
#include <cstdint>

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

// One slot per play dialog (null = closed): 0 number pad, 1 bank, 2 shop, 3 bulletin-board menu, 4 auction
// board, 5 kick vote, 6 house auction list, 7 card panel in auction mode, 8 stock panel, 9 stock market
// window, 10 stock list, 11 stock number pad, 12 gift menu, 13 gift dialog, 14 card panel in gift mode, 15
// card panel in use mode, 16 yes/no prompt, 17 skill dialog, 18 auction list panel, 23 board target picker.
constexpr int kPlayDialogSlots = 26;
extern std::array<engine::cTASK*, kPlayDialogSlots> gPlayDialogTasks;

// Every open dialog's run callback cleared and its task marked to be deleted.
void CloseAllPlayDialogs();
void UnhidePlayDialogs();
// One more open dialog; the task stands at (x, y) from the board screen's position.
void PlaceDialogTask(int32_t x, int32_t y, engine::cTASK* task);
void MoveControlTo(engine::cLAYER* layer, int32_t x, int32_t y);
// A random card or tool kind with shop stock that is enabled (cards 17 and 18 never, 19 and 20 not without
// a stock market); -1 when none qualifies.
int32_t PickRandomShopCard();
int32_t PickRandomShopTool();

}  // namespace client
