// The network object's budgets for a server under load: a few records of a connection per call, no reading
// while its answers wait unsent or while its listener holds it, and records a slow reader may miss dropped
// instead of cutting it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "net/traxel.h"
#include "net_fixture.h"

namespace {

using net_test::cRawPeer;
using net_test::cRecordingListener;
using net_test::Event;
using net_test::Frame;
using net_test::PumpUntil;

struct sServer {
  explicit sServer(const TraxelLimits& limits) : object(CreateTraxel(limits)) {
    const sockaddr_in address = net_test::LoopbackAddress(0);
    listening = object->Listen(&address, &listener) == 0;
  }
  ~sServer() { DestroyTraxel(object); }
  uint16_t Port() const { return object->LocalPort(); }

  ITraxel* object;
  cRecordingListener listener;
  bool listening = false;
};

// Records sent together, one call at a time: each call hands over the cap at most, in order, until all came.
TEST(TraxelBudget, ACallHandsOverAFewRecordsOfAConnectionAndLeavesTheRestUnread) {
  TraxelLimits limits;
  limits.RecordsPerCall = 4;
  sServer server(limits);
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  constexpr size_t kRecords = 50;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < kRecords; ++i) {
    const std::vector<uint8_t> framed = Frame(std::vector<uint8_t>(1 + i % 7, static_cast<uint8_t>(i)));
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.accepted.size() == 1; }));
  ASSERT_TRUE(peer.Write(bytes));
  size_t most = 0, calls = 0;
  ASSERT_TRUE(PumpUntil({server.object}, [&] {
    const size_t before = server.listener.Records().size();
    const timeval wait{0, 10000};
    server.object->ProcessEvents(&wait);
    most = std::max(most, server.listener.Records().size() - before);
    ++calls;
    return server.listener.Records().size() == kRecords;
  }));
  EXPECT_EQ(most, limits.RecordsPerCall);
  const auto records = server.listener.Records();
  for (size_t i = 0; i < kRecords; ++i)
    EXPECT_EQ(records[i], std::vector<uint8_t>(1 + i % 7, static_cast<uint8_t>(i))) << i;
}

// Each record is answered with many bytes and the peer does not read: past the pause the connection is read
// no more (a call's few records at most go past it), and nothing is cut; once the peer reads its answers the
// rest of its records come.
TEST(TraxelBudget, AConnectionIsNotReadWhileItsAnswersWaitUnsent) {
  TraxelLimits limits;
  limits.RecordsPerCall = 4;
  limits.PauseReadingAtBytes = 8000;
  sServer server(limits);
  ASSERT_TRUE(server.listening);
  // Large, so that the socket's own buffers fill after a few.
  const std::vector<uint8_t> answer(30000, 9);
  server.listener.on_record = [&](uint32_t connection, const std::vector<uint8_t>&) {
    server.object->Send(connection, static_cast<int>(answer.size()), answer.data(), 0);
  };
  cRawPeer peer(server.Port());
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.accepted.size() == 1; }));
  constexpr size_t kRecords = 2000;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < kRecords; ++i) {
    const std::vector<uint8_t> framed = Frame({1, 2, 3});
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  ASSERT_TRUE(peer.Write(bytes));
  // The records handed over stop growing well short of them all.
  size_t seen = 0;
  int still = 0;
  PumpUntil({server.object}, [&] {
    const size_t now = server.listener.Records().size();
    still = now == seen ? still + 1 : 0;
    seen = now;
    return still >= 50;
  });
  EXPECT_LT(seen, kRecords / 2);
  EXPECT_LE(server.object->Usage().PeakQueuedBytes,
            limits.PauseReadingAtBytes + limits.RecordsPerCall * (answer.size() + 2));
  EXPECT_EQ(server.listener.Count(Event::kDisconnected), 0u);
  // The peer reads, on a thread of its own: every record comes, and every answer.
  std::atomic<size_t> answers{0};
  std::thread reader([&] {
    std::vector<uint8_t> got;
    while (answers < kRecords && peer.ReadRecord(got, 10000)) ++answers;
  });
  EXPECT_TRUE(PumpUntil(
      {server.object}, [&] { return answers == kRecords; }, 60000))
      << answers;
  reader.join();
  EXPECT_EQ(server.listener.Records().size(), kRecords);
}

// The listener holds a connection at its tenth record: the rest of that call's records come, then none,
// while its answers still go; released, the rest come in order. A held peer that goes is ended all the
// same when its socket fails.
TEST(TraxelBudget, AHeldConnectionIsNotReadUntilReleasedAndItsAnswersGoMeanwhile) {
  TraxelLimits limits;
  limits.RecordsPerCall = 4;
  sServer server(limits);
  ASSERT_TRUE(server.listening);
  constexpr size_t kHeldAt = 10;
  server.listener.on_record = [&](uint32_t connection, const std::vector<uint8_t>& record) {
    if (server.listener.Records().size() == kHeldAt) server.object->HoldReading(connection, true);
    server.object->Send(connection, static_cast<int>(record.size()), record.data(), 0);
  };
  cRawPeer peer(server.Port());
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.accepted.size() == 1; }));
  const uint32_t connection = server.listener.accepted[0];
  constexpr size_t kRecords = 50;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < kRecords; ++i) {
    const std::vector<uint8_t> framed = Frame(net_test::Pattern(1 + i % 9, static_cast<uint8_t>(i)));
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  ASSERT_TRUE(peer.Write(bytes));
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.Records().size() >= kHeldAt; }));
  // Held for a while: a call's records at most past the hold, each answered.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  PumpUntil({server.object}, [&] { return std::chrono::steady_clock::now() > until; });
  const size_t held = server.listener.Records().size();
  EXPECT_LT(held, kHeldAt + limits.RecordsPerCall);
  std::vector<uint8_t> answer;
  for (size_t i = 0; i < held; ++i) {
    ASSERT_TRUE(peer.ReadRecord(answer)) << i;
    EXPECT_EQ(answer, net_test::Pattern(1 + i % 9, static_cast<uint8_t>(i))) << i;
  }
  server.object->HoldReading(connection, false);
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.Records().size() == kRecords; }));
  const auto records = server.listener.Records();
  for (size_t i = 0; i < kRecords; ++i)
    EXPECT_EQ(records[i], net_test::Pattern(1 + i % 9, static_cast<uint8_t>(i))) << i;
  EXPECT_EQ(server.listener.Count(Event::kDisconnected), 0u);

  // Held again, the peer goes without reading its last answer (its close resets the connection): the
  // connection ends.
  server.object->HoldReading(connection, true);
  ASSERT_TRUE(server.object->Send(connection, 3, "end", 0));
  server.object->ProcessEvents(nullptr);
  peer.Close();
  EXPECT_TRUE(PumpUntil({server.object}, [&] { return server.listener.Count(Event::kDisconnected) == 1; }));
}

// A slow reader holding more than the drop mark misses droppable records and keeps the others.
TEST(TraxelBudget, DroppableRecordsAreDroppedForASlowReaderWhichIsNotCut) {
  TraxelLimits limits;
  limits.DropAtBytes = 20000;
  sServer server(limits);
  ASSERT_TRUE(server.listening);
  cRawPeer peer(server.Port());
  peer.ShrinkReceiveBuffer();
  ASSERT_TRUE(PumpUntil({server.object}, [&] { return server.listener.accepted.size() == 1; }));
  const uint32_t connection = server.listener.accepted[0];
  const std::vector<uint8_t> record(10000, 5);
  // Fills the socket, then the queue past the mark.
  for (int i = 0; i < 2000 && server.object->Usage().PeakQueuedBytes <= limits.DropAtBytes; ++i)
    ASSERT_TRUE(server.object->Send(connection, static_cast<int>(record.size()), record.data(), 0)) << i;
  ASSERT_GT(server.object->Usage().PeakQueuedBytes, limits.DropAtBytes);
  EXPECT_FALSE(server.object->Send(connection, 100, record.data(), kTraxelDroppable));
  EXPECT_EQ(server.object->Usage().DroppedRecords, 1u);
  EXPECT_TRUE(server.object->Send(connection, 100, record.data(), 0));
  server.object->ProcessEvents(nullptr);
  EXPECT_EQ(server.listener.Count(Event::kDisconnected), 0u);
}

}  // namespace
