// The network object on loopback: records whole and in order, connects, closes, caps and never-blocking
// calls.
#include "net/traxel.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>

#include "net_fixture.h"
#include "platform/clock.h"
#include "testing/held_port.h"

namespace {

using net_test::cRawPeer;
using net_test::cRecordingListener;
using net_test::Event;
using net_test::Frame;
using net_test::Pattern;
using net_test::PumpUntil;

// Objects from CreateTraxel are freed through DestroyTraxel, which deletes them; this deleter lets
// a test destroy a server mid-test with reset().
struct TraxelDeleter {
  void operator()(ITraxel* object) const { DestroyTraxel(object); }
};
using TraxelPtr = std::unique_ptr<ITraxel, TraxelDeleter>;

// CreateTraxel returns null when the object could not make its eventfd or epoll instance, so a
// null pointer here means the platform refused those.
TraxelPtr Make(const TraxelLimits& limits = {}) {
  return TraxelPtr(CreateTraxel(limits));
}

// A listening object on an ephemeral loopback port.
struct Server {
  // Port 0 lets the kernel choose; Listen returns 0 on success or a negative errno, and LocalPort
  // then reports the port read back by getsockname.
  explicit Server(const TraxelLimits& limits = {}) : object(Make(limits)) {
    const sockaddr_in address = net_test::LoopbackAddress(0);
    listening = object->Listen(&address, &listener) == 0;
  }
  uint16_t Port() const { return object->LocalPort(); }

  TraxelPtr object;
  cRecordingListener listener;
  bool listening = false;
};

// One record of each size class: the smallest, a byte short of and at 255/256, common game sizes, the
// largest.
const size_t kSizes[] = {1, 2, 23, 112, 255, 256, 1024, 4096, 65535};

TEST(Traxel, RecordsOfEverySizeClassCrossBothWaysWholeInOrderWithTheirKind) {
  Server server;
  ASSERT_TRUE(server.listening);
  ASSERT_NE(server.Port(), 0);
  // The server answers each record with its bytes reversed.
  server.listener.on_record = [&](uint32_t connection, const std::vector<uint8_t>& record) {
    const std::vector<uint8_t> reply(record.rbegin(), record.rend());
    EXPECT_TRUE(server.object->Send(connection, static_cast<int>(reply.size()), reply.data(), 0));
  };
  TraxelPtr client = Make();
  cRecordingListener client_listener;
  const sockaddr_in address = net_test::LoopbackAddress(server.Port());
  // Connect returns 0 before the connect completes; kConnected comes only from a later
  // ProcessEvents, once the socket reports writable with no error.
  ASSERT_EQ(client->Connect(&address, &client_listener), 0);
  ASSERT_TRUE(PumpUntil({client.get(), server.object.get()},
                        [&] { return client_listener.Count(Event::kConnected) == 1; }));
  uint8_t seed = 0;
  for (const size_t size : kSizes) {
    const std::vector<uint8_t> record = Pattern(size, ++seed);
    // Handle 0 names the outgoing connection that Connect opened, and kind is the record's length,
    // so each size in kSizes is also its kind.
    ASSERT_TRUE(client->Send(0, static_cast<int>(size), record.data(), 0)) << size;
  }
  ASSERT_TRUE(PumpUntil({client.get(), server.object.get()},
                        [&] { return client_listener.Records().size() == std::size(kSizes); }));
  const auto sent = server.listener.Records();
  const auto answered = client_listener.Records();
  ASSERT_EQ(sent.size(), std::size(kSizes));
  seed = 0;
  for (size_t i = 0; i < std::size(kSizes); ++i) {
    const std::vector<uint8_t> record = Pattern(kSizes[i], ++seed);
    EXPECT_EQ(sent[i], record) << kSizes[i];
    EXPECT_EQ(answered[i], std::vector<uint8_t>(record.rbegin(), record.rend())) << kSizes[i];
  }
  for (const Event& event : server.listener.events) EXPECT_EQ(event.code, 0) << "a buffer was unreadable";
}

// Single bytes make the decoder hold a partial header or body across many reads, and each byte
// gets its own short ProcessEvents.
TEST(Traxel, RawPeerFramesByHandOneByteAtATimeAndManyInOneWrite) {
  Server server;
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  ASSERT_TRUE(peer.Connected());
  std::vector<uint8_t> bytes;
  for (const size_t size : {3, 1, 300, 2}) {
    const auto framed = Frame(Pattern(size, 9));
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  const timeval wait{0, 2000};
  for (const uint8_t byte : bytes) {
    ASSERT_TRUE(peer.Write({byte}));
    server.object->ProcessEvents(&wait);
  }
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.Records().size() == 4; }));
  EXPECT_EQ(server.listener.Records()[2], Pattern(300, 9));

  // Many records in one write, some of them longer than one read.
  std::vector<uint8_t> burst;
  std::vector<std::vector<uint8_t>> expected;
  for (int i = 0; i < 500; ++i) {
    // Every seventh record is 3000+i bytes (i=0 gives 3000, i=7 gives 3007) and the rest are 1 to
    // 40 bytes. About seventy large records exceed one 64 KiB read, so some records straddle two
    // reads.
    expected.push_back(Pattern(i % 7 == 0 ? 3000 + i : 1 + i % 40, static_cast<uint8_t>(i)));
    const auto framed = Frame(expected.back());
    burst.insert(burst.end(), framed.begin(), framed.end());
  }
  ASSERT_TRUE(peer.Write(burst));
  // The 504 expected records are the 4 written one byte at a time plus the 500 of the burst,
  // compared from index 4 on.
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.Records().size() == 504; }));
  const auto records = server.listener.Records();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), records.begin() + 4));
  EXPECT_EQ(server.listener.accepted.size(), 1u);
}

TEST(Traxel, AClosedPortGivesConnectFailedInALaterCall) {
  TraxelPtr client = Make();
  cRecordingListener listener;
  const sockaddr_in address = net_test::LoopbackAddress(testing_support::HeldPort());
  // Even a refused connect returns 0 here. The error is noted either from connect itself or later
  // from SO_ERROR, and EndConnections reports it as OnConnectFailed.
  ASSERT_EQ(client->Connect(&address, &listener), 0);
  EXPECT_TRUE(listener.events.empty()) << "no event outside ProcessEvents";
  // A pending connect_error makes PollTimeout return 0, so this call does not wait; the event may
  // still need further calls, hence the pump.
  client->ProcessEvents(nullptr);
  ASSERT_TRUE(PumpUntil({client.get()}, [&] { return !listener.events.empty(); }));
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].type, Event::kConnectFailed);
  EXPECT_EQ(listener.events[0].code, ECONNREFUSED);
  const char byte = 1;
  // EndConnections erased the failed outgoing connection, so handle 0 no longer finds anything and
  // Send refuses.
  EXPECT_FALSE(client->Send(0, 1, &byte, 0));
}

// A listener whose accept queue is full drops new connects, which then hang until our time-out.
TEST(Traxel, AConnectThatDoesNotCompleteTimesOutOnThePlatformClock) {
  const int backlog_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = net_test::LoopbackAddress(0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(backlog_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A backlog of 0 lets the queue fill after one pending connect, so later connects get no answer
  // and stay in progress.
  ASSERT_EQ(::listen(backlog_fd, 0), 0);
  ::getsockname(backlog_fd, reinterpret_cast<sockaddr*>(&address), &length);
  // Non-blocking connects fill the queue (one taken, the rest dropped).
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));

  // Connect records connect_started from the platform clock. With it at 1000 and a 3000 ms limit,
  // advancing 2999 leaves elapsed below the limit. One more millisecond makes elapsed equal it,
  // and EndConnections sets ETIMEDOUT.
  platform::VirtualClock clock(1000);
  TraxelLimits limits;
  limits.ConnectTimeout = 3000;
  TraxelPtr client = Make(limits);
  cRecordingListener listener;
  ASSERT_EQ(client->Connect(&address, &listener), 0);
  const timeval zero{0, 0};
  client->ProcessEvents(&zero);
  // Some kernels complete a connect to a full queue, and then no time-out can be observed.
  if (listener.Count(Event::kConnected) != 0) {
    for (const int fd : fillers) ::close(fd);
    ::close(backlog_fd);
    GTEST_SKIP() << "this kernel completed the connect to a full queue";
  }
  clock.Advance(2999);
  client->ProcessEvents(&zero);
  EXPECT_TRUE(listener.events.empty());
  clock.Advance(1);
  client->ProcessEvents(&zero);
  ASSERT_EQ(listener.events.size(), 1u);
  EXPECT_EQ(listener.events[0].type, Event::kConnectFailed);
  EXPECT_EQ(listener.events[0].code, ETIMEDOUT);
  for (const int fd : fillers) ::close(fd);
  ::close(backlog_fd);
}

TEST(Traxel, PeerCloseGivesShutdownThenDisconnectedAfterItsLastRecords) {
  Server server;
  ASSERT_TRUE(server.listening);
  {
    // The peer writes one whole record and then the first 20 bytes of a framed 50-byte record
    // before its destructor closes the socket.
    cRawPeer peer(server.Port());
    ASSERT_TRUE(peer.WriteRecord(Pattern(10, 1)));
    std::vector<uint8_t> cut = Frame(Pattern(50, 2));
    cut.resize(20);  // a record cut by the close
    ASSERT_TRUE(peer.Write(cut));
  }
  ASSERT_TRUE(
      PumpUntil({server.object.get()}, [&] { return server.listener.Count(Event::kDisconnected) == 1; }));
  const auto& events = server.listener.events;
  // Read sees end of stream, sets peer_closed and reports OnPeerShutdown. EndConnections then
  // erases the connection and reports OnDisconnected, and the cut record is never delivered.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, Event::kPacket);
  EXPECT_EQ(events[0].record, Pattern(10, 1));
  EXPECT_EQ(events[1].type, Event::kPeerShutdown);
  EXPECT_EQ(events[2].type, Event::kDisconnected);
  EXPECT_EQ(events[1].connection, server.listener.accepted[0]);
  EXPECT_EQ(events[2].connection, server.listener.accepted[0]);
  EXPECT_EQ(server.object->Usage().Connections, 0u);

  // The other way round: the server object is destroyed under its client.
  TraxelPtr client = Make();
  cRecordingListener client_listener;
  const sockaddr_in address = net_test::LoopbackAddress(server.Port());
  ASSERT_EQ(client->Connect(&address, &client_listener), 0);
  ASSERT_TRUE(
      PumpUntil({client.get(), server.object.get()}, [&] { return server.listener.accepted.size() == 2; }));
  // Destroying the server closes its sockets, so the client reads end of stream and reports
  // shutdown and then disconnection, like the server above.
  server.object.reset();
  ASSERT_TRUE(PumpUntil({client.get()}, [&] { return client_listener.Count(Event::kDisconnected) == 1; }));
  EXPECT_EQ(client_listener.Count(Event::kConnected), 1u);
  EXPECT_EQ(client_listener.Count(Event::kPeerShutdown), 1u);
}

TEST(Traxel, ZeroAndNullWaitsReturnAtOnceBesideASilentPeer) {
  Server server;
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.accepted.size() == 1; }));
  const timeval zero{0, 0};
  const auto start = std::chrono::steady_clock::now();
  auto longest = std::chrono::steady_clock::duration::zero();
  for (int i = 0; i < 2000; ++i) {
    const auto before = std::chrono::steady_clock::now();
    // WaitMilliseconds turns a null or zero wait into an epoll timeout of 0, so neither form
    // blocks even though the peer never writes.
    server.object->ProcessEvents(i % 2 ? &zero : nullptr);
    longest = std::max(longest, std::chrono::steady_clock::now() - before);
  }
  // A blocking call would take the whole test time; these bounds leave room for a loaded sanitizer build.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_LT(longest, std::chrono::milliseconds(100));
  EXPECT_EQ(server.listener.events.size(), 0u);
}

TEST(Traxel, AWaitingCallReturnsWhenWokenFromAnotherThread) {
  Server server;
  ASSERT_TRUE(server.listening);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Wake writes to the eventfd, which epoll watches under tag 0. That ends the 30-second
    // epoll_wait, and the call drains the counter so the next wait is not woken again.
    server.object->Wake();
  });
  const timeval long_wait{30, 0};
  const auto start = std::chrono::steady_clock::now();
  server.object->ProcessEvents(&long_wait);
  waker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(Traxel, SendRefusesBadRecordsAndUnknownConnections) {
  TraxelLimits limits;
  limits.MaxRecordLength = 1000;
  Server server(limits);
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.accepted.size() == 1; }));
  const uint32_t connection = server.listener.accepted[0];
  const std::vector<uint8_t> bytes(2000, 7);
  struct Case {
    const char* what;
    uint32_t connection;
    int kind;
    const void* record;
  };
  // Each case fails a different check in Send. Kind below 1, kind above min(MaxRecordLength,
  // kMaxFrameKind), and a null record are all refused. A handle Find misses is refused, and 0 maps
  // to outgoing_, which a listening-only object never set.
  const Case refusals[] = {
      {"kind 0", connection, 0, bytes.data()},
      {"negative kind", connection, -5, bytes.data()},
      {"over the cap", connection, 1001, bytes.data()},
      {"no record", connection, 10, nullptr},
      {"no such connection", connection + 1, 10, bytes.data()},
      {"no outgoing connection", 0, 10, bytes.data()},
  };
  for (const Case& refusal : refusals)
    EXPECT_FALSE(server.object->Send(refusal.connection, refusal.kind, refusal.record, 0)) << refusal.what;
  // 1000 equals the cap and is accepted; outside ProcessEvents, Send flushes at once, so the peer
  // can read it without a pump.
  EXPECT_TRUE(server.object->Send(connection, 1000, bytes.data(), 0));
  std::vector<uint8_t> record;
  ASSERT_TRUE(peer.ReadRecord(record));
  EXPECT_EQ(record, std::vector<uint8_t>(1000, 7)) << "the refusals sent nothing";
}

TEST(Traxel, BadLengthsFromAPeerCutItAndDeliverNothingOfIt) {
  TraxelLimits limits;
  limits.MaxRecordLength = 100;
  Server server(limits);
  ASSERT_TRUE(server.listening);
  // Judging by the names, the first two bytes give a length of zero and of 101, one past
  // MaxRecordLength. The decoder's Feed fails, and the connection is closed with nothing
  // delivered.
  const std::vector<uint8_t> zero_length{0, 0, 5, 5};
  const std::vector<uint8_t> over_cap{101, 0, 1, 2, 3};
  for (const auto& bytes : {zero_length, over_cap}) {
    server.listener.events.clear();
    cRawPeer peer(server.Port());
    ASSERT_TRUE(peer.Write(bytes));
    ASSERT_TRUE(
        PumpUntil({server.object.get()}, [&] { return server.listener.Count(Event::kDisconnected) == 1; }));
    EXPECT_TRUE(peer.WaitClosed());
    EXPECT_EQ(server.listener.Count(Event::kPacket), 0u);
  }
}

TEST(Traxel, APeerThatDoesNotReadIsCutAtTheQueueCap) {
  TraxelLimits limits;
  limits.MaxQueuedBytes = 200000;
  Server server(limits);
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  peer.ShrinkReceiveBuffer();
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.accepted.size() == 1; }));
  const std::vector<uint8_t> record(60000, 3);
  int sent = 0;
  while (sent < 10000 && server.object->Send(server.listener.accepted[0], 60000, record.data(), 0)) ++sent;
  EXPECT_LT(sent, 10000);
  // The peak counts only records that were queued, and a refused record never enters the queue, so
  // the peak stays within the cap.
  EXPECT_LE(server.object->Usage().PeakQueuedBytes, limits.MaxQueuedBytes);
  ASSERT_TRUE(
      PumpUntil({server.object.get()}, [&] { return server.listener.Count(Event::kDisconnected) == 1; }));
  EXPECT_EQ(server.object->Usage().Connections, 0u);
}

TEST(Traxel, ConnectionsBeyondTheCapAreClosedAtOnceAndHandlesAreNotReused) {
  TraxelLimits limits;
  limits.MaxConnections = 2;
  Server server(limits);
  ASSERT_TRUE(server.listening);
  std::vector<std::unique_ptr<cRawPeer>> peers;
  // Accept closes each socket beyond MaxConnections at once and counts it in RefusedConnections,
  // so two of the four peers see their socket closed.
  for (int i = 0; i < 4; ++i) peers.push_back(std::make_unique<cRawPeer>(server.Port()));
  ASSERT_TRUE(
      PumpUntil({server.object.get()}, [&] { return server.object->Usage().RefusedConnections == 2; }));
  EXPECT_EQ(server.listener.accepted.size(), 2u);
  EXPECT_EQ(server.object->Usage().PeakConnections, 2u);
  int closed = 0;
  for (auto& peer : peers) closed += peer->WaitClosed(200);
  EXPECT_EQ(closed, 2);

  // A closed connection's handle names nothing afterwards, even once others have come.
  const uint32_t first = server.listener.accepted[0];
  // Disconnect only marks the connection closing; the next ProcessEvents erases it in
  // EndConnections and reports OnDisconnected.
  server.object->Disconnect(first);
  ASSERT_TRUE(
      PumpUntil({server.object.get()}, [&] { return server.listener.Count(Event::kDisconnected) == 1; }));
  cRawPeer late(server.Port());
  ASSERT_TRUE(PumpUntil({server.object.get()}, [&] { return server.listener.accepted.size() == 3; }));
  // NewHandle counts up from the last handle given and skips open ones, so the late peer's handle
  // is above both earlier ones and never equals the freed one.
  EXPECT_NE(server.listener.accepted[2], first);
  EXPECT_GT(server.listener.accepted[2], server.listener.accepted[1]);
  const char byte = 1;
  EXPECT_FALSE(server.object->Send(first, 1, &byte, 0));
}

// Checks in each OnPacket that the previous record's buffer names nothing any more.
struct StaleBufferCheck : cRecordingListener {
  // The previous buffer handle is expected to be unreadable once its OnPacket has returned; every
  // readable one is counted.
  bool OnPacket(uint32_t connection, uint32_t buffer) override {
    if (previous != 0 && TraxelGetBuffer(previous, nullptr, nullptr)) ++stale_readable;
    previous = buffer;
    return cRecordingListener::OnPacket(connection, buffer);
  }
  uint32_t previous = 0;
  int stale_readable = 0;
};

TEST(Traxel, BufferHandlesAreReadableOnlyInsideTheirOnPacket) {
  TraxelPtr object = Make();
  StaleBufferCheck listener;
  const sockaddr_in address = net_test::LoopbackAddress(0);
  ASSERT_EQ(object->Listen(&address, &listener), 0);
  cRawPeer peer(object->LocalPort());
  ASSERT_TRUE(peer.WriteRecord({1, 2, 3}));
  ASSERT_TRUE(peer.WriteRecord({4}));
  ASSERT_TRUE(PumpUntil({object.get()}, [&] { return listener.Records().size() == 2; }));
  EXPECT_EQ(listener.stale_readable, 0);
  int kind = 5;
  void* record = &kind;
  // The last buffer's OnPacket has returned, so the lookup is expected to fail and clear both
  // outputs; they start non-zero and non-null so that a clearing shows.
  EXPECT_FALSE(TraxelGetBuffer(listener.previous, &kind, &record));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(record, nullptr);
}

}  // namespace
