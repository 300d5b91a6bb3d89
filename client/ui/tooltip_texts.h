// The tooltip texts by control id: the front end's (10000-12499) and the in-game panels' (6000-7999).
#pragma once

#include <cstdint>

namespace client {

// The Big5 text of the control, or null when it has none now. The tip-box and question-box ids have their
// texts only while those boxes are open; rows of panels come from the panels' hit tests.
const char* TooltipText(uint32_t controlId);

}  // namespace client
