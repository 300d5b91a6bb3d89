// Starting another program without waiting for it.
#pragma once

#include <string>

namespace launcher {

// Starts the program at `path` with no arguments, in `workingFolder` (the current one when empty). True when
// the program was started; false, with the reason on standard error, when it could not be.
bool StartProgram(const std::string& path, const std::string& workingFolder);

}  // namespace launcher
