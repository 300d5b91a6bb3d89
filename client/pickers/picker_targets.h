// What each board target picker takes for a valid target under the pointer, and the request it sends.
#pragma once

#include <cstdint>

#include "client/pickers/board_cell.h"
#include "client/play/item_uses.h"

namespace client {

// A target under the pointer: valid or not, the request's target byte and values, and what the pickers
// show or refuse around it.
struct sPickTarget {
  bool Valid = false;
  int32_t Target = 255, A = -1, B = -1;
  // The turn picker's player on a road with one way out: the hint shows.
  bool OneWay = false;
  // A play message shown instead of the request when the target is picked (the street pickers).
  int32_t Refusal = 0;
};

// The target of the picker under the pointer: the control id there and the cell.
sPickTarget PickTargetOf(ePicker picker, uint32_t controlId, const sPointedCell& cell);

// The teleporter, airport and missile pickers scroll the view at its edges.
bool PickerScrollsAtEdges(ePicker picker);
// The cell pickers and the turn picker show the no-target list's frame; the others the normal cursor.
bool PickerShowsNoTargetList(ePicker picker);

}  // namespace client
