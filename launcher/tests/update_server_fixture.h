// A scripted update server on loopback for the launcher's tests: one connection per request, an ephemeral
// port, every wait bounded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace launcher::testing {

// A request as the server read it, with its raw bytes.
struct ServerRequest {
  int32_t code = 0;
  std::string gameName;
  std::optional<int32_t> version;
  std::string bytes;
};

// Answer bytes in the protocol's encoding.
std::string WireInt(int32_t value);
std::string WireSize(int32_t size);                 // both copies
std::string WireFileName(const std::string& name);  // length with the NUL, name, NUL

class ScriptedUpdateServer {
 public:
  // The answer to one request: bytes sent before the server closes, or nullopt to keep silent until the
  // server stops.
  using Script = std::function<std::optional<std::string>(const ServerRequest& request, int index)>;

  explicit ScriptedUpdateServer(Script script);
  ~ScriptedUpdateServer();

  int Port() const { return port_; }
  std::vector<ServerRequest> Requests() const;
  int Connections() const { return connections_; }

 private:
  void Run();
  void Serve(int client);

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  mutable std::mutex mutex_;
  std::vector<ServerRequest> requests_;
  std::vector<int> silent_;
  std::thread thread_;
};

}  // namespace launcher::testing
