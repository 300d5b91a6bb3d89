// The ready screen of a LAN or Internet game: a half-transparent panel over the board with a portrait per
// player that turns as the server's ready marks arrive, closed when the server starts the game clock.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// The ready screen while it is open.
extern engine::cTASK* gReadyScreenTask;

// Opens the screen as a modal task; the board task takes no input until it closes.
void OpenReadyScreen();

// Where the portrait of a seat stands among n players (1-12); (0, 0) outside.
struct sPortraitPlace {
  int32_t X, Y;
};
sPortraitPlace PortraitPlace(int32_t players, int32_t seat);
// Where a name of `length` bytes starts beside a portrait at x.
int32_t PortraitNameX(int32_t x, int32_t length);

}  // namespace client
