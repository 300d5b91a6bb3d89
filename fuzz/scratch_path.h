// Where a fuzz target keeps the input it writes as a file: a place of its process under the temporary
// directory (TMPDIR, else /tmp), so that runs of one target side by side never share it.
#pragma once

#include <string>

namespace fuzz_support {

// <temporary directory>/fuzz_<name>_<process><extension>, a file or a folder as the caller makes it.
std::string ScratchPath(const char* name, const char* extension = "");

}  // namespace fuzz_support
