// The timed-effect section of a server save slot: lottery, timed effects, mode, connections, lot marks and
// free items.
#pragma once

#include "localserver/save/slot_stream.h"

namespace localserver {

// Fire and end times are stored as time left (0 when already due) and read back as now + time left.
void SaveTimedEffects(cSlotStream* stream);
inline void RestoreTimedEffects(cSlotStream* stream) {
  SaveTimedEffects(stream);
}

}  // namespace localserver
