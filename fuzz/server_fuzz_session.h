// What the local server's fuzz targets share: the input read byte by byte, a scratch folder holding the
// target's world, one virtual clock, and a run of one input with a local server bound as the transport.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "localserver/library/local_server.h"
#include "platform/clock.h"

namespace fuzz_support {

// The input of the run; bytes past its end read as 0.
void SetInput(const uint8_t* data, size_t size);
uint8_t NextByte();
size_t InputLeft();

// The process's scratch folder fuzz_<name>_<process>, made on first use and filled by `write` while it is
// the working directory (the server reads its worlds relative to it).
class cScratchWorld {
 public:
  cScratchWorld(const char* name, void (*write)());
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The clock every run of the process advances.
platform::VirtualClock& FuzzClock();

// One input's run: the scratch folder is the working directory and a local server with the callback is
// the rules' transport; on leaving, the game is destroyed, the server's globals are cleared and the working
// directory is restored.
class cServerRun {
 public:
  cServerRun(const cScratchWorld& world, void (*receive)(uint32_t, const void*));
  ~cServerRun();
  cServerRun(const cServerRun&) = delete;
  cServerRun& operator=(const cServerRun&) = delete;

 private:
  std::filesystem::path previous_;
  localserver::cLocalServer server_;
};

}  // namespace fuzz_support
