// The board screen's slot-name row: while Control is held (and not Alt) the names of the local player's
// tools on the card panel's current tool page, while Alt is held (and not Control) those of its cards.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

// The row's header and seven name layers on the task, hidden.
void MakeSlotNameRow(engine::cTASK* task);
// Each frame: the row shown or hidden by the keys held.
void UpdateSlotNameRow();
// The row's layers are gone with their task.
void ForgetSlotNameRow();
// The x of slot k (0-6) whose name has that many bytes: names of 2 to 7 bytes move right to centre.
int32_t SlotNameX(int slot, size_t bytes);

}  // namespace client
