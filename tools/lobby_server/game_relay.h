// The links between the lobby and its game processes: one TCP connection on loopback per member of a game,
// carrying the game's records in the network object's framing. A thread of its own serves them, so that the
// lobby's network object keeps its one wait; the lobby's thread opens, feeds and closes links and takes what
// arrived.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/lobby_server/announced_port.h"

namespace lobby_server {

// A link is tried again this often while its process starts, until it connects or this much time passes
// (a sanitizer build of the game server on a loaded machine takes more than 10 s to listen).
constexpr int kLinkRetryMs = 20;
constexpr int kLinkConnectMs = 30000;
// Bytes waiting to go to a process on one link; a process that does not read them is cut.
constexpr size_t kLinkQueueMax = 1u << 20;

class cGameRelay {
 public:
  // A record from a process; an empty record: the link is gone (refused, timed out, closed or cut).
  struct sArrival {
    uint32_t Link = 0;
    std::vector<uint8_t> Record;
  };

  // wake is called on the relay's thread after something arrived.
  explicit cGameRelay(std::function<void()> wake);
  // Closes every link and ends the thread.
  ~cGameRelay();
  cGameRelay(const cGameRelay&) = delete;
  cGameRelay& operator=(const cGameRelay&) = delete;

  // False when the thread or its wake-up could not be made.
  bool Running() const { return wake_fd_ >= 0 && thread_.joinable(); }
  // A new link to the process listening on the loopback port it tells; records sent before it connects
  // wait. The link is gone at once when the process tells no port.
  uint32_t Open(std::shared_ptr<cAnnouncedPort> port);
  // Queues one record (1 to 65535 bytes, its kind its length); nothing for a link that is gone.
  void Send(uint32_t link, const void* record, uint16_t kind);
  // Sends what is queued if the socket takes it at once, then closes the link; no arrival follows.
  void Close(uint32_t link);
  // What arrived since the last call, in order.
  std::vector<sArrival> Take();

 private:
  struct sLink;
  struct sCommand {
    enum eKind { kOpen, kSend, kClose } Kind;
    uint32_t Link;
    std::shared_ptr<cAnnouncedPort> Port;
    std::vector<uint8_t> Bytes;  // a framed record
  };

  void Run();
  void Apply(std::vector<sCommand>& commands);
  bool TryConnect(sLink& link);
  bool Serve(uint32_t id, sLink& link, short events);
  void Arrive(uint32_t id, std::vector<uint8_t> record);
  void Notify();

  std::function<void()> wake_;
  int wake_fd_ = -1;
  std::mutex mutex_;
  std::vector<sCommand> commands_;                    // guarded by mutex_
  std::vector<sArrival> arrivals_;                    // guarded by mutex_
  bool stop_ = false;                                 // guarded by mutex_
  uint32_t next_link_ = 1;                            // guarded by mutex_
  std::map<uint32_t, std::unique_ptr<sLink>> links_;  // the relay thread's own
  std::thread thread_;
};

}  // namespace lobby_server
