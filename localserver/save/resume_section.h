// The resume section of a server save slot: state that the slot's layout leaves out and a restored game
// needs to go on as the saved one would have. Written after the world tail; a slot without it still loads.
#pragma once

#include "localserver/save/slot_stream.h"

namespace localserver {

// Saving writes the section; loading reads it when the stream holds more after the tail, and refuses a
// section that is cut or not marked as one.
void SaveResumeState(cSlotStream* stream);

}  // namespace localserver
