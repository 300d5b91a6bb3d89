// What the fuzz targets of the game program's file readers share: a scratch folder of the process as the
// working directory (the readers take Windows-style paths relative to it) and the input written as a file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_support {

// Makes a folder of the process under the temporary directory and enters it, once per process.
void EnterGameScratchFolder(const char* name);
// Writes the bytes to the file of a Windows-style path below the working directory, making its folders;
// false when it cannot be written.
bool WriteGameFile(const char* windowsPath, const uint8_t* data, size_t size);

}  // namespace fuzz_support
