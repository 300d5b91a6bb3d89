// Fuzzes the lobby client's event reader: any record is delivered to a sink whose texts and records are read
// whole, or refused; nothing is read past the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/lobby_client.h"
#include "testing/lobby_test_client.h"

namespace {

// Reads every text and record it is given to its end, so that a text without its zero is caught.
class cReadingSink final : public testing_support::cIgnoringLobbyEvents {
 public:
  size_t Read = 0;
  void Text(const char* text) { Read += std::strlen(text); }
  void OnNewPlayerFailed(int32_t, int32_t, const char* text) override { Text(text); }
  void OnDeletePlayerFailed(int32_t, int32_t, const char* text) override { Text(text); }
  void OnLoginFailed(uint16_t, int32_t, const char* text) override { Text(text); }
  void OnCreateGameFailed(int32_t, int32_t, const char* text) override { Text(text); }
  void OnJoinGameFailed(int32_t, int32_t, const char* text) override { Text(text); }
  void OnGeneralFailed(int32_t, int32_t, const char* text) override { Text(text); }
  void OnPlayerEnterServer(int32_t, const char* name, int32_t) override { Text(name); }
  void OnNewGame(int32_t, int32_t, const char* name, uint16_t, uint16_t, int32_t,
                 const uint8_t* property) override {
    Text(name);
    std::vector<uint8_t> copy(property, property + 48);
    Read += copy.size();
  }
  void OnChat(int32_t, int32_t length, const uint8_t* record) override {
    if (length < 2 || record[length - 1] != 0) std::abort();
    Text(reinterpret_cast<const char*>(record + 1));
  }
  void OnGameMessage(uint16_t kind, const void* record) override {
    if (kind == 0) std::abort();
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(record),
                              static_cast<const uint8_t*>(record) + kind);
    Read += copy.size();
  }
  void OnCheckVersionFailed(uint16_t, int32_t, const char* text) override { Text(text); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the record's size, so that reading past it is caught.
  std::vector<uint8_t> record(data, data + size);
  cReadingSink sink;
  DeliverLobbyEvent(record.data(), record.size(), &sink);
  return 0;
}
