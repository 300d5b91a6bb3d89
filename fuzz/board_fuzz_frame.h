// One frame of a set-up board for the client's fuzz targets: the clock on by a frame, the message queue and
// the board's event pumps run, and the play step checked against the event stamp.
#pragma once

namespace platform {
class VirtualClock;
}

namespace fuzz_support {

// Tool slot k of every character holds tool k (0-13), and a use keeps it: the tool orders find their tools.
void HandOutTools();

// Traps when the play step has passed the event stamp.
void RunBoardFrame(platform::VirtualClock& clock);

}  // namespace fuzz_support
