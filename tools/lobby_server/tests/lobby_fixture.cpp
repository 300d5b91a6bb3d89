// The lobby server fixture.
#include "tools/lobby_server/tests/lobby_fixture.h"

#include <arpa/inet.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "net/lobby_protocol.h"

namespace lobby_test {

bool cRecordingSink::Has(const std::string& line) const {
  return std::find(Events.begin(), Events.end(), line) != Events.end();
}

size_t cRecordingSink::Count(const std::string& prefix) const {
  return static_cast<size_t>(std::count_if(Events.begin(), Events.end(), [&](const std::string& event) {
    return event.compare(0, prefix.size(), prefix) == 0;
  }));
}

sClient::~sClient() {
  DestroyTraxel(Network);
  DestroyZandorLobbyClient(Link);
}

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
  Until([raw] {
    return raw->Sink.Count("OnLoginSucceeded") + raw->Sink.Count("OnLoginFailed") +
               raw->Sink.Count("OnNewPlayerFailed") >
           0;
  });
  return client;
}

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
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client.get()), clients_.end());
  client.reset();
}

void cLobbyTest::Settle() {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  Until([until] { return std::chrono::steady_clock::now() > until; });
}

void cVersionProbe::Step(bool asks) {
  const auto now = std::chrono::steady_clock::now();
  if (peer_) {
    if (peer_->Read(0) && peer_->Records.empty()) return;
    if (peer_->Codes() == std::vector<uint8_t>{net::lobby::kVersionAnswer}) {
      ++answered_;
    } else {
      ++unanswered_;
    }
    slowest_ = std::max(slowest_, now - sent_);
    peer_.reset();
    next_ = now + every_;
  } else if (asks && now >= next_) {
    peer_ = std::make_unique<cRawPeer>(port_, from_.c_str());
    peer_->Send(VersionRequest());
    sent_ = std::chrono::steady_clock::now();
  }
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
  if (page <= 1) return 0;
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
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
    if (record[0] != net::lobby::kLoginAnswer && record[0] != net::lobby::kNewPlayerAnswer) continue;
    net::lobby::sAnswer answer;
    std::memcpy(&answer, record.data(), sizeof answer);
    refusals.push_back(answer.Refusal);
  }
  return refusals;
}

}  // namespace lobby_test
