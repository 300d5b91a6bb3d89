// The server library driven through its exports.
#include "library_fixture.h"

#include <dlfcn.h>

namespace localserver::library_test {

const char* const kLibraryPath = ZANDOR_BINARY_DIR "/localserver/libZandor_Local_Server.so";

namespace {

// Collects every record the library's callback delivers; Send and Beat clear it before each call,
// so it holds only that call's replies.
std::vector<Received> gReceived;

// The kind doubles as the record's length: exactly `kind` bytes are copied from the callback's
// pointer.
void Receive(uint32_t kind, const void* record) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  gReceived.push_back({kind, std::vector<uint8_t>(bytes, bytes + kind)});
}

}  // namespace

// A failed load keeps the dlerror text in error_. A load that lacks any of the four exports is
// closed again with handle_ reset, so Ok() is false and the destructor does nothing.
LoadedLibrary::LoadedLibrary(const char* path) {
  handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    error_ = dlerror();
    return;
  }
  create_ =
      reinterpret_cast<bool (*)(void (*)(uint32_t, const void*))>(dlsym(handle_, "Create_Local_Server"));
  destroy_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Destroy_Local_Server"));
  send_ = reinterpret_cast<void (*)(int16_t, void*)>(dlsym(handle_, "Send_Packge_To_Local_Server"));
  beat_ = reinterpret_cast<void (*)()>(dlsym(handle_, "Call_HeartBeat"));
  if (!create_ || !destroy_ || !send_ || !beat_) {
    error_ = "an export is missing";
    dlclose(handle_);
    handle_ = nullptr;
  }
}

LoadedLibrary::~LoadedLibrary() {
  if (!handle_) return;
  // Create comes first because records sent before a server exists are dropped. Then an empty 54
  // record and an 18 record with sub-code 2 are sent, and destroy follows.
  Create();
  room_test::Bytes emptyRoom(54);
  send_(emptyRoom.Kind(), emptyRoom.Data());
  room_test::Bytes close(18);
  close.U8(0, 2);
  send_(close.Kind(), close.Data());
  destroy_();
  dlclose(handle_);
}

void LoadedLibrary::Create() {
  create_(&Receive);
}

void LoadedLibrary::Destroy() {
  destroy_();
}

std::vector<Received> LoadedLibrary::Send(room_test::Bytes record) {
  gReceived.clear();
  send_(record.Kind(), record.Data());
  return gReceived;
}

std::vector<Received> LoadedLibrary::Beat() {
  gReceived.clear();
  beat_();
  return gReceived;
}

}  // namespace localserver::library_test
