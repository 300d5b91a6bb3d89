// Round trips and records per second of the network object on loopback, beside a plain blocking TCP echo
// that writes each record with one write; the ratios against the echo are printed at the end.
#include <benchmark/benchmark.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/record_framing.h"
#include "net/traxel.h"
#include "ratio_reporter.h"
#include "testing/loopback_client.h"

namespace {

using testing_support::LoopbackAddress;

const int kSizes[] = {4, 23, 112, 1024};

// Records sent before their answers are read: as many as keep a batch within the socket buffers, so that
// the blocking echo cannot stall on a full buffer.
int Batch(size_t size) {
  // Both callers pass a size that already counts the frame header, so the echo and the network
  // object send the same number of records per iteration for each N; the cap of 1000 bounds how
  // many records a single iteration sends.
  return static_cast<int>(std::min<size_t>(1000, (32u << 10) / (size + net::kFrameHeaderSize)));
}

// recv with MSG_WAITALL can still return less than asked, so the loop keeps reading; a return of 0
// (peer closed) or -1 (error) ends it with false.
bool ReadAll(int fd, uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t got = ::recv(fd, out, size, MSG_WAITALL);
    if (got <= 0) return false;
    out += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// MSG_NOSIGNAL makes a write to a closed peer come back as an error instead of raising SIGPIPE;
// partial sends are resumed from where they stopped.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<size_t>(sent);
  }
  return true;
}

// Turns off coalescing of small writes, so a 4-byte record goes out at once and the round trip is
// not held back; the return value is not checked.
void NoDelay(int fd) {
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// Reads one framed record (header, then body) from a blocking socket.
bool ReadRecord(int fd, std::vector<uint8_t>& frame) {
  frame.resize(net::kFrameHeaderSize);
  if (!ReadAll(fd, frame.data(), net::kFrameHeaderSize)) return false;
  // The first two header bytes, low byte first, give the body's length, e.g. 0x70 0x00 is 112; the
  // frame keeps its header so the echo can write it back unchanged.
  const size_t kind = frame[0] | frame[1] << 8;
  frame.resize(net::kFrameHeaderSize + kind);
  return ReadAll(fd, frame.data() + net::kFrameHeaderSize, kind);
}

// The baseline: a blocking echo server thread and a blocking client, one write per record.
class cEcho {
 public:
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back for the
  // client; the server thread accepts a single connection, closes the listener and echoes records
  // until a read or write fails.
  cEcho() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = LoopbackAddress(0);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    server_ = std::thread([listener] {
      const int fd = ::accept(listener, nullptr, nullptr);
      ::close(listener);
      NoDelay(fd);
      std::vector<uint8_t> frame;
      while (ReadRecord(fd, frame) && WriteAll(fd, frame.data(), frame.size())) {
      }
      ::close(fd);
    });
    client_ = std::make_unique<testing_support::cLoopbackClient>(ntohs(address.sin_port));
  }
  // Shutting down the client's socket gives the server thread end of stream, so its ReadRecord
  // fails and the loop ends; this must come before join or the thread would wait forever.
  ~cEcho() {
    ::shutdown(client_->Fd(), SHUT_RDWR);
    client_.reset();
    server_.join();
  }

  int Client() const { return client_->Fd(); }

 private:
  std::thread server_;
  std::unique_ptr<testing_support::cLoopbackClient> client_;
};

// The body is filled with 0x5A; the size must fit the header's 16-bit length, which the largest
// case, 1024, does.
std::vector<uint8_t> Frame(size_t size) {
  std::vector<uint8_t> frame(net::kFrameHeaderSize + size, 0x5A);
  net::WriteFrameHeader(frame.data(), static_cast<uint16_t>(size));
  return frame;
}

// Each iteration writes one record and waits for its echo, so one iteration is one full round
// trip.
void BM_EchoRoundTrip(benchmark::State& state) {
  cEcho echo;
  const std::vector<uint8_t> frame = Frame(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> answer;
  for (auto _ : state) {
    if (!WriteAll(echo.Client(), frame.data(), frame.size()) || !ReadRecord(echo.Client(), answer)) {
      state.SkipWithError("the echo failed");
      break;
    }
  }
}

void BM_EchoRecords(benchmark::State& state) {
  cEcho echo;
  const std::vector<uint8_t> frame = Frame(static_cast<size_t>(state.range(0)));
  const int batch = Batch(frame.size());
  std::vector<uint8_t> answer;
  for (auto _ : state) {
    // Write results are ignored here; a failed write shows up as a failed read below.
    for (int i = 0; i < batch; ++i) WriteAll(echo.Client(), frame.data(), frame.size());
    for (int i = 0; i < batch; ++i) {
      if (!ReadRecord(echo.Client(), answer)) {
        state.SkipWithError("the echo failed");
        return;
      }
    }
  }
  // Counting every record of every batch turns the items rate into records per second.
  state.SetItemsProcessed(state.iterations() * batch);
}

// Counts records; the server's instance sends each one back.
class cCounter : public INetEventListener, public INetAcceptListener {
 public:
  // The client's counter gets no echo target and only counts; the server's counter sends each
  // record back on the connection it came on.
  explicit cCounter(ITraxel* echo_on) : echo_on_(echo_on) {}
  bool OnPacket(uint32_t connection, uint32_t buffer) override {
    ++records;
    if (!echo_on_) return true;
    int kind = 0;
    void* record = nullptr;
    if (TraxelGetBuffer(buffer, &kind, &record)) echo_on_->Send(connection, kind, record, 0);
    return true;
  }
  void OnConnectFailed(int32_t) override { failed = true; }
  void OnConnected(uint32_t) override { connected = true; }
  void OnPeerShutdown(uint32_t) override {}
  void OnDisconnected(uint32_t) override { failed = true; }
  // Every accepted connection shares this one listener, so the server's count covers them all.
  INetEventListener* OnNewConnection(uint32_t) override { return this; }

  uint64_t records = 0;
  bool connected = false;
  bool failed = false;

 private:
  ITraxel* echo_on_;
};

// A network object echoing on its own thread, and a client object on the benchmark's thread.
class cNetEcho {
 public:
  // The initializer list depends on declaration order: server_object_ is declared before server_,
  // which needs it. The constructor loops until the client is connected or has failed, waiting up
  // to 1 s per pump.
  cNetEcho()
      : server_object_(CreateTraxel()),
        server_(server_object_),
        client_object_(CreateTraxel()),
        client_(nullptr) {
    const sockaddr_in any = LoopbackAddress(0);
    server_object_->Listen(&any, &server_);
    thread_ = std::thread([this] {
      const timeval wait{1, 0};
      while (!stop_.load()) server_object_->ProcessEvents(&wait);
    });
    const sockaddr_in address = LoopbackAddress(server_object_->LocalPort());
    client_object_->Connect(&address, &client_);
    while (!client_.connected && !client_.failed) Pump();
  }
  // Wake lets the server thread leave its 1 s wait at once; joining before destroying the objects
  // keeps the thread from touching a freed object.
  ~cNetEcho() {
    stop_.store(true);
    server_object_->Wake();
    thread_.join();
    DestroyTraxel(client_object_);
    DestroyTraxel(server_object_);
  }

  bool Ready() const { return client_.connected && !client_.failed; }
  void Send(const std::vector<uint8_t>& record) {
    client_object_->Send(0, static_cast<int>(record.size()), record.data(), 0);
  }
  // Waits for the client's records to reach this count; false when the connection failed.
  bool AwaitRecords(uint64_t count) {
    // The failure flag is checked before each pump, so a dropped connection ends the wait instead
    // of looping on.
    while (client_.records < count) {
      if (client_.failed) return false;
      Pump();
    }
    return true;
  }
  uint64_t Records() const { return client_.records; }

 private:
  void Pump() {
    const timeval wait{1, 0};
    client_object_->ProcessEvents(&wait);
  }

  ITraxel* server_object_;
  cCounter server_;
  ITraxel* client_object_;
  cCounter client_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The target is always one more than the current count, so each iteration waits for exactly its
// own record's echo.
void BM_NetRoundTrip(benchmark::State& state) {
  cNetEcho echo;
  if (!echo.Ready()) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<uint8_t> record(static_cast<size_t>(state.range(0)), 0x5A);
  for (auto _ : state) {
    echo.Send(record);
    if (!echo.AwaitRecords(echo.Records() + 1)) {
      state.SkipWithError("the connection failed");
      break;
    }
  }
}

void BM_NetRecords(benchmark::State& state) {
  cNetEcho echo;
  if (!echo.Ready()) {
    state.SkipWithError("no connection");
    return;
  }
  const std::vector<uint8_t> record(static_cast<size_t>(state.range(0)), 0x5A);
  // Adding the header matches the frame.size() passed by BM_EchoRecords, so both see the same
  // batch for the same N.
  const int batch = Batch(record.size() + net::kFrameHeaderSize);
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) echo.Send(record);
    if (!echo.AwaitRecords(echo.Records() + static_cast<uint64_t>(batch))) {
      state.SkipWithError("the connection failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * batch);
}

// The arguments must match kSizes, since PrintRatios looks the runs up by name and size.
BENCHMARK(BM_NetRoundTrip)->Arg(4)->Arg(23)->Arg(112)->Arg(1024);
BENCHMARK(BM_EchoRoundTrip)->Arg(4)->Arg(23)->Arg(112)->Arg(1024);
BENCHMARK(BM_NetRecords)->Arg(4)->Arg(23)->Arg(112)->Arg(1024);
BENCHMARK(BM_EchoRecords)->Arg(4)->Arg(23)->Arg(112)->Arg(1024);

void PrintRatios(const bench_support::cRatioReporter& reporter) {
  std::printf(
      "\nAgainst the plain blocking echo (aim: round trip at most 1.5 times, records per second at least "
      "1.0 times):\n");
  // A line is printed only when the reporter yields a ratio for both runs of that size.
  for (const int size : kSizes) {
    const std::string n = "/" + std::to_string(size);
    if (const auto ratio = reporter.TimeRatio("BM_NetRoundTrip" + n, "BM_EchoRoundTrip" + n))
      std::printf("  round trip   N=%-5d %.2f times the echo's time\n", size, *ratio);
    if (const auto ratio = reporter.RateRatio("BM_NetRecords" + n, "BM_EchoRecords" + n))
      std::printf("  records/s    N=%-5d %.2f times the echo's rate\n", size, *ratio);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // PrintRatios is handed over as the callback that prints the comparison.
  return bench_support::RunWithRatios(argc, argv, &PrintRatios);
}
