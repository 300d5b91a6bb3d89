// The local server's fuzz targets' shared input, scratch world, clock and run.
#include "server_fuzz_session.h"

#include "localserver/game/game_state.h"
#include "scratch_path.h"

namespace fuzz_support {

namespace {

// The cursor and remaining count of the current input, shared by SetInput, NextByte and InputLeft;
// the caller's buffer must outlive the run.
const uint8_t* gInput = nullptr;
size_t gInputLeft = 0;

// The working directory for the life of a scope.
class cWorkingDirectory {
 public:
  explicit cWorkingDirectory(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    // Switches the directory for the object's life; the destructor switches back, also when write
    // throws.
    std::filesystem::current_path(folder);
  }
  ~cWorkingDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace

void SetInput(const uint8_t* data, size_t size) {
  gInput = data;
  gInputLeft = size;
}

uint8_t NextByte() {
  if (gInputLeft == 0) return 0;
  --gInputLeft;
  return *gInput++;
}

size_t InputLeft() {
  return gInputLeft;
}

cScratchWorld::cScratchWorld(const char* name, void (*write)()) : folder_(ScratchPath(name)) {
  std::filesystem::create_directories(folder_);
  cWorkingDirectory inside(folder_);
  write();
}

platform::VirtualClock& FuzzClock() {
  // Made once, at 1000, on the first call; every later run in the process gets the same clock.
  static platform::VirtualClock clock(1000);
  return clock;
}

cServerRun::cServerRun(const cScratchWorld& world, void (*receive)(uint32_t, const void*))
    : previous_(std::filesystem::current_path()), server_(receive) {
  std::filesystem::current_path(world.Folder());
  localserver::gLocalServer = &server_;
  localserver::gServerTransport = &server_;
}

cServerRun::~cServerRun() {
  // The game goes first, while the server is still bound; server_ itself is destroyed only after
  // this body, once no global points at it.
  localserver::DestroyGameState();
  localserver::gLocalServer = nullptr;
  localserver::gServerTransport = nullptr;
  std::filesystem::current_path(previous_);
}

}  // namespace fuzz_support
