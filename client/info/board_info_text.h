// The information text that follows the pointer over the board's characters, lots, items and NPCs.
#pragma once

#include <string>

namespace engine {
class cLAYER;
}

namespace client {

// The frame's text by the control under the pointer, on the board task's information layer (made on first
// use); hidden over anything else.
void ShowBoardInfoText();
// The text for a control id under the pointer ("" when it names nothing), for the layer and the tests.
std::string BoardInfoTextOf(uint32_t controlId);
// The board task's information layer, or null before the first frame.
engine::cLAYER* BoardInfoLayer();
void ResetBoardInfoText();

}  // namespace client
