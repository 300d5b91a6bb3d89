// The aimed weapons (action code 80) on the request in the game's action buffer.
#pragma once

namespace localserver {

// The nuclear bomb, the missile and the freeze missile leave the user's slot and act on the target cell
// (event 80); other tools, empty slots and seats without a player do nothing.
void UseAimedTool();

}  // namespace localserver
