// Dispatch of client records by kind, shared by the local library and a network host.
#pragma once

#include <cstdint>

namespace localserver {

// 0 in the local library; a network host serving several clients runs the same code with 1.
extern int32_t gNetworkMode;

// Handles one record of the client with `key`; kind is the record's length. Records of unknown kinds, and
// of kinds other than 54 while there is no game, are dropped. Kinds 7 and 19 are answered by overwriting
// the caller's record and sending it back.
void DispatchClientRecord(int32_t key, int16_t kind, uint8_t* record);

}  // namespace localserver
