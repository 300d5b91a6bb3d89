// The receive entries of the three transports: each record goes by its kind (its length) to its room
// handler, to the queue, or to the world.
#pragma once

#include <cstdint>

#include "client/core/shell_state.h"

namespace client {

// The record holds kind bytes, valid during the call only.
void ReceiveRecord(eTransport from, uint32_t kind, const void* record);

// The world's records: stored in their blocks and run at once.
void OnWorldMessage(uint32_t kind, const void* record);

}  // namespace client
