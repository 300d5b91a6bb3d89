// What must hold in a running game after every step of a fuzz target: money and points within their caps,
// lots counted by their owners, slots holding kinds of the tables, seats valid. A rule that does not hold
// stops the run, naming the target and the line.
#pragma once

#include <cstdint>

namespace localserver {

void CheckGameInvariants(const char* target, int64_t prizePoolCap);

}  // namespace localserver
