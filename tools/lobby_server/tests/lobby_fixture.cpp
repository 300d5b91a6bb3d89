// The lobby server fixture.
#include "tools/lobby_server/tests/lobby_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "net/lobby_protocol.h"
#include "testing/test_deadline.h"

// The environment handed to posix_spawnp below, so that python3 is found and run with this
// process's environment.
extern char** environ;

namespace lobby_test {

bool cRecordingSink::Has(const std::string& line) const {
  return std::find(Events.begin(), Events.end(), line) != Events.end();
}

// Matches by prefix, so Count("OnLoginSucceeded") counts both "OnLoginSucceeded 1" and
// "OnLoginSucceeded 3", whatever number follows.
size_t cRecordingSink::Count(const std::string& prefix) const {
  return static_cast<size_t>(std::count_if(Events.begin(), Events.end(), [&](const std::string& event) {
    return event.compare(0, prefix.size(), prefix) == 0;
  }));
}

sClient::~sClient() {
  DestroyTraxel(Network);
  DestroyZandorLobbyClient(Link);
}

// The fixed arguments come first and a test's options are appended after them, so a test's
// "--hash-cost interactive" follows the default "--hash-cost min" in the list the parser sees.
void cLobbyTest::StartServer(const std::string& mapFolder, const std::string& serverList,
                             const std::vector<std::string>& options) {
  lobby_server::sSettings settings;
  std::string error;
  // The games are listed only: their processes are tried out of process.
  std::vector<std::string> arguments = {
      "--port", "0", "--accounts", ":memory:", "--hash-cost", "min", "--game-server", "none"};
  if (!mapFolder.empty()) arguments.insert(arguments.end(), {"--maps", mapFolder});
  if (!serverList.empty()) arguments.insert(arguments.end(), {"--server-list", serverList});
  arguments.insert(arguments.end(), options.begin(), options.end());
  ASSERT_TRUE(lobby_server::ParseSettings(arguments, &settings, &error)) << error;
  ASSERT_TRUE(server_.Start(settings, &error)) << error;
  // Port 0 was asked for, so the port the clients use is read back from the started server.
  port_ = server_.Port();
}

std::unique_ptr<sClient> cLobbyTest::Connect() {
  auto client = std::make_unique<sClient>();
  client->Network = CreateTraxel();
  client->Link = CreateZandorLobbyClient(client->Network);
  client->Link->SetEventSink(&client->Sink);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  client->Link->Connect(&address);
  // Registered before the wait below, because Until only pumps the clients in clients_; without
  // this the OnConnected event would never be delivered. clients_ keeps a bare pointer while the
  // caller owns the object, so Drop must remove it before the object goes.
  clients_.push_back(client.get());
  sClient* raw = client.get();
  EXPECT_TRUE(Until([raw] { return raw->Sink.Has("OnConnected"); }));
  return client;
}

std::unique_ptr<sClient> cLobbyTest::LogIn(const std::string& name, const std::string& password,
                                           bool create) {
  std::unique_ptr<sClient> client = Connect();
  sClient* raw = client.get();
  raw->Link->CheckVersion(net::lobby::kGameVersion);
  EXPECT_TRUE(Until([raw] { return raw->Sink.Has("OnCheckVersionSucceeded"); }));
  if (create) {
    raw->Link->NewPlayer(name.c_str(), password.c_str());
  } else {
    raw->Link->Login(name.c_str(), password.c_str());
  }
  // Waits for any of the three outcomes, and a timeout is ignored; the caller learns the result
  // from the sink, for example by checking Has("OnLoginSucceeded 1").
  Until([raw] {
    return raw->Sink.Count("OnLoginSucceeded") + raw->Sink.Count("OnLoginFailed") +
               raw->Sink.Count("OnNewPlayerFailed") >
           0;
  });
  return client;
}

// Each pass checks the condition first, so a condition that already holds returns true without
// driving anything; otherwise it serves the server once and gives every registered client a zero
// timeout, so the loop never blocks until the deadline.
bool cLobbyTest::Until(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const timeval none{0, 0};
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    server_.Serve(1);
    for (sClient* client : clients_) client->Link->ProcessEvents(&none);
    // A server out of process: the clients alone are driven here.
    if (server_.Port() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void cLobbyTest::Drop(std::unique_ptr<sClient>& client) {
  // Unregistered before the reset, so a later Until never calls into a destroyed client.
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client.get()), clients_.end());
  client.reset();
}

void cLobbyTest::Settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  // The condition is only time, so this always drives for about 150 ms; the result is not needed.
  Until([until] { return std::chrono::steady_clock::now() > until; });
}

void cVersionProbe::Step(bool asks) {
  const auto now = std::chrono::steady_clock::now();
  if (peer_) {
    // Read(0) returning true with no records means the connection is still open and unanswered, so
    // the probe keeps waiting. Otherwise the connection closed or records arrived, and the request
    // is settled now.
    if (peer_->Read(0) && peer_->Records.empty()) return;
    // Counted as answered only when exactly one record came and it is the version answer; a close
    // with nothing read, or any other reply, counts as unanswered.
    if (peer_->Codes() == std::vector<uint8_t>{net::lobby::kVersionAnswer}) {
      ++answered_;
    } else {
      ++unanswered_;
    }
    slowest_ = std::max(slowest_, now - sent_);
    peer_.reset();
    // The next request waits a full interval from when this one settled, not from when it was
    // sent.
    next_ = now + every_;
  } else if (asks && now >= next_) {
    peer_ = std::make_unique<cRawPeer>(port_, from_.c_str());
    peer_->Send(VersionRequest());
    // Stamped after connecting and sending, so the measured wait covers only the answer.
    sent_ = std::chrono::steady_clock::now();
  }
}

cLockHolder::cLockHolder(const std::string& store, std::chrono::milliseconds hold,
                         const std::filesystem::path& log, const std::string& statements) {
  constexpr const char* kScript =
      "import select, sqlite3, sys\n"
      "store = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
      "store.executescript(sys.argv[3])\n"
      "print('locked', flush=True)\n"
      "select.select([sys.stdin], [], [], float(sys.argv[2]))\n";
  int input[2];
  // Both ends closed in every other child, so that the holder sees its input close with this one.
  if (::pipe2(input, O_CLOEXEC) != 0) return;
  input_ = input[1];
  std::vector<std::string> words = {
      "python3", "-c", kScript, store, std::to_string(std::chrono::duration<double>(hold).count()),
      statements};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // A failed spawn leaves pid_ at -1, which ends the wait loop at once and skips the waitpid in
  // the destructor.
  if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(input[0]);
  // Its first line: that it holds the lock, or why not.
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(testing_support::DeadlineMs());
  std::string said;
  bool ended = pid_ < 0;
  // Polls the log every 10 ms until its first line ends, the child has exited, or the deadline
  // passes.
  while (!ended && said.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    ended = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream file(log);
    said.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // A child already reaped by waitpid is not waited for again in the destructor.
  if (ended) pid_ = -1;
  EXPECT_EQ(said, "locked\n");
}

cLockHolder::~cLockHolder() {
  if (input_ >= 0) ::close(input_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

std::vector<uint8_t> ChatRecord(uint8_t style, const std::string& text) {
  // The style, the text and its ending zero.
  std::vector<uint8_t> record(text.size() + 2, 0);
  record[0] = style;
  std::copy(text.begin(), text.end(), record.begin() + 1);
  return record;
}

int DamageAccountTable(const std::string& path) {
  sqlite3* db = nullptr;
  int page = 0, pageBytes = 0;
  // The root page and page size are read over a read-only connection, and that connection is
  // closed before the file is written.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                           "WHERE name = 'accounts'",
                           -1, &select, nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
      page = sqlite3_column_int(select, 0);
      pageBytes = sqlite3_column_int(select, 1);
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  EXPECT_GT(page, 1) << path;
  // Page 0 means the table was not found. Page 1 holds the database header, including the change
  // counter written below, so only pages after it are overwritten.
  if (page <= 1) return 0;
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  // Page numbers start at 1, so page 2 of a 4096-byte-page file starts at offset 4096.
  file.seekp(static_cast<std::streamoff>(page - 1) * pageBytes);
  file << std::string(static_cast<size_t>(pageBytes), '\xFF');
  // The change counter: four bytes at 24, big-endian.
  constexpr std::streamoff kChangeCounter = 24;
  uint8_t counter[4] = {};
  file.seekg(kChangeCounter);
  file.read(reinterpret_cast<char*>(counter), sizeof counter);
  ++counter[3];
  file.seekp(kChangeCounter);
  file.write(reinterpret_cast<const char*>(counter), sizeof counter);
  EXPECT_TRUE(file.good()) << path;
  return page;
}

std::vector<uint16_t> AccountRefusals(const cRawPeer& peer) {
  std::vector<uint16_t> refusals;
  for (const std::vector<uint8_t>& record : peer.Records) {
    // Records that are not account answers are skipped, so version answers and other replies do
    // not shift the order of the refusal codes.
    if (record[0] != net::lobby::kLoginAnswer && record[0] != net::lobby::kNewPlayerAnswer) continue;
    net::lobby::sAnswer answer;
    std::memcpy(&answer, record.data(), sizeof answer);
    refusals.push_back(answer.Refusal);
  }
  return refusals;
}

}  // namespace lobby_test
