// The part of the news database a saved game carries: the companies' changing values, the news items'
// usable marks, the price histories and the market periods.
#pragma once

namespace client {

// Moves the world's news state through the open save stream: writing when saving is 1, else reading. A
// read whose counts differ from the world's tables, or that runs short, is refused (false) and changes
// nothing.
bool TransferNewsState(int saving);

}  // namespace client
