// The built server library loaded with dlopen and driven through its four exports only, with every record
// of its callback kept.
#pragma once

#include <cstdint>
#include <vector>

#include "room_fixture.h"

namespace localserver::library_test {

struct Received {
  uint32_t kind;
  std::vector<uint8_t> bytes;
};

// The built library.
extern const char* const kLibraryPath;

// Loads the library (a copy of it at another path is an instance of its own, with its own globals); Ok() is
// false (with the reason in Error()) when it cannot be loaded.
class LoadedLibrary {
 public:
  explicit LoadedLibrary(const char* path = kLibraryPath);
  // Leaves the library with no server and no game, as a fresh load has it.
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool Ok() const { return handle_ != nullptr; }
  const char* Error() const { return error_; }

  void Create();
  void Destroy();
  // Sends a record and returns what came back during the call.
  std::vector<Received> Send(room_test::Bytes record);
  // One heartbeat; returns what came back during the call.
  std::vector<Received> Beat();

 private:
  void* handle_ = nullptr;
  const char* error_ = "";
  bool (*create_)(void (*)(uint32_t, const void*)) = nullptr;
  void (*destroy_)() = nullptr;
  void (*send_)(int16_t, void*) = nullptr;
  void (*beat_)() = nullptr;
};

}  // namespace localserver::library_test
