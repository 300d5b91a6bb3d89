// The tooltips of the play dialogs' controls and of some front-end screens (ids 1000-4999): a table of
// texts by id, and a few ids whose text depends on the pointer's place or on a front-end switch.
#pragma once

#include <cstdint>

namespace client {

// The Big5 text of the control under the pointer, or null when it has none.
const char* PlayDialogTooltipText(uint32_t controlId);
// Shows the text with ShowTooltip, or nothing.
void PlayDialogTooltip(uint32_t controlId);

}  // namespace client
