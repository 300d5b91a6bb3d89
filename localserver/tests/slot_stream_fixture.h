// A save slot's stream as the save stream unpacks it, read whole and written back, for the save tests and
// the slot reader's fuzz target.
#pragma once

#include <cstdint>
#include <vector>

namespace localserver::world_test {

// The slot's unpacked stream; empty when the slot cannot be opened.
std::vector<uint8_t> SlotStreamBytes(int slot);
// Writes the bytes as the slot's stream (packed as the save stream packs it). False when it cannot be
// written.
bool WriteSlotStream(int slot, const std::vector<uint8_t>& bytes);

}  // namespace localserver::world_test
