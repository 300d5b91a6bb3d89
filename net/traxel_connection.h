// One connection of a network object: its socket, the records waiting to go and the record coming in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/record_framing.h"

class INetEventListener;

namespace net {

class cTraxelConnection {
 public:
  enum class State { kConnecting, kOpen };

  cTraxelConnection(uint32_t handle, int fd, State state, uint32_t max_record_length);
  ~cTraxelConnection();
  cTraxelConnection(const cTraxelConnection&) = delete;
  cTraxelConnection& operator=(const cTraxelConnection&) = delete;

  uint32_t Handle() const { return handle_; }
  int Fd() const { return fd_; }

  // Appends one framed record to the queue.
  void Queue(uint16_t kind, const void* record);
  size_t QueuedBytes() const { return out_.size() - out_start_; }
  // Sends what the socket takes now; false when the connection failed.
  bool Flush();
  // Makes the close drop what is still unsent and reset the connection: for a peer that is cut.
  void ResetOnClose();

  State state;
  INetEventListener* listener = nullptr;
  cFrameDecoder decoder;
  bool closing = false;          // cut or failed: ended at the end of the current or next ProcessEvents
  bool peer_closed = false;      // the peer ended the connection
  int connect_error = 0;         // a connect that failed, to be reported
  uint32_t connect_started = 0;  // platform clock
  bool reading_held = false;     // by the listener: its records wait in the socket
  bool in_epoll = false;         // added to the object's epoll
  uint32_t watched = 0;          // the epoll events asked for

 private:
  uint32_t handle_;
  int fd_;
  std::vector<uint8_t> out_;
  size_t out_start_ = 0;  // bytes of out_ already sent
};

}  // namespace net
