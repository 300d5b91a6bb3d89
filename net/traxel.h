// The network object: one TCP endpoint that carries game records, each with its kind (= its length).
#pragma once

#include <netinet/in.h>
#include <sys/time.h>

#include <cstdint>

// Receives the events of one connection, always inside ITraxel::ProcessEvents on the calling thread.
// Connection and buffer handles are never 0; a connection handle is not given out again by its object.
class INetEventListener {
 public:
  virtual ~INetEventListener() = default;
  // One whole record; TraxelGetBuffer gives its kind and bytes. The result: true when the record was worked
  // on, false when it was only kept for later, which does not count against TraxelLimits::RecordsPerCall.
  virtual bool OnPacket(uint32_t connection, uint32_t buffer) = 0;
  // A connect that did not complete: an errno value (ETIMEDOUT for our own time-out).
  virtual void OnConnectFailed(int32_t code) = 0;
  virtual void OnConnected(uint32_t connection) = 0;
  // The peer closed its side; OnDisconnected follows in the same call.
  virtual void OnPeerShutdown(uint32_t connection) = 0;
  // The connection is gone, whatever the cause (peer, error, a cap, Disconnect); its handle is dead.
  virtual void OnDisconnected(uint32_t connection) = 0;
};

class INetAcceptListener {
 public:
  virtual ~INetAcceptListener() = default;
  // A new accepted connection; its events go to the listener returned (null closes it at once).
  virtual INetEventListener* OnNewConnection(uint32_t connection) = 0;
};

// Caps, each a defence against a peer that misbehaves.
struct TraxelLimits {
  uint32_t MaxRecordLength = 65535;  // longer records are refused when sent and cut the peer when received
  uint32_t MaxQueuedBytes =
      1u << 20;                     // bytes waiting to be sent on one connection; beyond it the peer is cut
  uint32_t MaxConnections = 64;     // open connections; more are accepted and closed at once
  uint32_t ReadBudget = 64u << 10;  // bytes read from one connection in one ProcessEvents call
  uint32_t ConnectTimeout = 5000;   // milliseconds of the platform clock
  // Records handed over from one connection in one ProcessEvents call (those the listener only kept aside),
  // the rest left unread; 0: no cap.
  uint32_t RecordsPerCall = 0;
  // A connection with more bytes than this waiting to be sent is not read until they go; 0: always read.
  uint32_t PauseReadingAtBytes = 0;
  // While all connections together hold more bytes waiting to be sent, only those with nothing waiting are
  // read; past half as much again, a record for a connection still past PauseReadingAtBytes once its socket
  // took what it could cuts it (a droppable one is dropped instead); 0: no cap.
  uint32_t MaxTotalQueuedBytes = 0;
  // A record sent with kTraxelDroppable is dropped for a connection holding more bytes than this.
  uint32_t DropAtBytes = 64u << 10;
  // The socket's own send buffer of each accepted connection (SO_SNDBUF), so that peers that do not read
  // hold little of the system's memory either; 0: the system's, which grows on its own.
  uint32_t SocketSendBytes = 0;
};

// Send's flag for a record the peer may miss: dropped for a slow reader rather than queued.
constexpr int kTraxelDroppable = 1;

// What the object holds now and the most it has held (per connection for the byte figures).
struct TraxelUsage {
  uint32_t Connections = 0;
  uint32_t PeakConnections = 0;
  uint32_t PeakQueuedBytes = 0;
  uint32_t PeakHeldBytes = 0;         // bytes of a record not yet whole
  uint32_t PeakTotalQueuedBytes = 0;  // bytes waiting to be sent on all connections together
  uint32_t DroppedRecords = 0;        // droppable records dropped for slow readers
  uint32_t RefusedConnections = 0;
};

// One thread drives an object; only Wake may be called from another thread. Callbacks may call Send and
// Disconnect but not ProcessEvents of the same object, nor DestroyTraxel.
class ITraxel {
 public:
  virtual ~ITraxel() = default;
  // Listens on an IPv4 address (port 0: an ephemeral port, see LocalPort). 0, or a negative errno value.
  virtual int Listen(const sockaddr_in* address, INetAcceptListener* listener) = 0;
  // Opens the object's one outgoing connection; the outcome comes in a later ProcessEvents. 0, or a
  // negative errno value.
  virtual int Connect(const sockaddr_in* address, INetEventListener* listener) = 0;
  // Delivers what is pending, waiting at most this long for something to happen; null or zero never
  // waits. Returns the number of events delivered, or -1 when called from inside a callback.
  virtual int ProcessEvents(const timeval* wait) = 0;
  // Queues one record of kind bytes (1 to MaxRecordLength); connection 0 is the outgoing connection.
  // flags: 0 or kTraxelDroppable. False when refused, dropped, or when a queue's cap cut the connection.
  virtual bool Send(uint32_t connection, int kind, const void* record, int flags) = 0;

  // Cuts a connection (what is still queued for it is dropped); OnDisconnected follows in ProcessEvents.
  virtual void Disconnect(uint32_t connection) = 0;
  // Stops reading a connection, or reads it again: held, its records wait in its socket (those of bytes
  // already read in the current call are still handed over). Sending to it goes on.
  virtual void HoldReading(uint32_t connection, bool held) = 0;
  // Makes a waiting ProcessEvents return; any thread.
  virtual void Wake() = 0;
  // The listening port in host order, 0 when not listening.
  virtual uint16_t LocalPort() const = 0;
  // The peer's IPv4 address and port of an open connection; false for a handle that names none.
  virtual bool PeerAddress(uint32_t connection, sockaddr_in* address) const = 0;
  virtual TraxelUsage Usage() const = 0;
};

ITraxel* CreateTraxel();
ITraxel* CreateTraxel(const TraxelLimits& limits);
void DestroyTraxel(ITraxel* object);

// Inside OnPacket: the record's kind and bytes (valid until OnPacket returns). False for any other buffer.
bool TraxelGetBuffer(uint32_t buffer, int* kind, void** record);
