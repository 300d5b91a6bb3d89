// A lobby server on a loopback port with its accounts in memory, and lobby clients of the game's own
// library that record the events they are given; one thread drives both. Another program that holds a store
// locked.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/lobby_client.h"
#include "net/traxel.h"
#include "testing/lobby_test_client.h"
#include "tools/lobby_server/lobby_server.h"

namespace lobby_test {

// Every event it reads as one line ("OnLoginSucceeded 3", "OnChat 0 Ann:hi"); game messages keep their
// bytes.
class cRecordingSink final : public testing_support::cIgnoringLobbyEvents {
 public:
  std::vector<std::string> Events;
  std::vector<std::vector<uint8_t>> GameMessages;
  bool Has(const std::string& line) const;
  size_t Count(const std::string& prefix) const;

  void OnConnected() override { Events.push_back("OnConnected"); }
  void OnConnectFailed() override { Events.push_back("OnConnectFailed"); }
  void OnDisonnected() override { Events.push_back("OnDisonnected"); }
  void OnNewPlayerSucceeded() override { Events.push_back("OnNewPlayerSucceeded"); }
  void OnNewPlayerFailed(int32_t code, int32_t, const char*) override { Add("OnNewPlayerFailed", code); }
  void OnLoginSucceeded(int32_t id) override { Add("OnLoginSucceeded", id); }
  void OnLoginFailed(uint16_t code, int32_t, const char*) override { Add("OnLoginFailed", code); }
  void OnCreateGameSucceeded() override { Events.push_back("OnCreateGameSucceeded"); }
  void OnCreateGameFailed(int32_t code, int32_t, const char*) override { Add("OnCreateGameFailed", code); }
  void OnJoinGameSucceeded() override { Events.push_back("OnJoinGameSucceeded"); }
  void OnJoinGameFailed(int32_t code, int32_t, const char*) override { Add("OnJoinGameFailed", code); }
  void OnGeneralFailed(int32_t code, int32_t, const char*) override { Add("OnGeneralFailed", code); }
  void OnPlayerEnterServer(int32_t id, const char* name, int32_t) override {
    Events.push_back("OnPlayerEnterServer " + std::to_string(id) + " " + name);
  }
  void OnPlayerLeaveServer(int32_t id) override { Add("OnPlayerLeaveServer", id); }
  void OnPlayerInGame(int32_t id, int32_t, int32_t) override { Add("OnPlayerInGame", id); }
  void OnPlayerEnterGame(int32_t id, int32_t, int32_t) override { Add("OnPlayerEnterGame", id); }
  void OnPlayerLeaveGame(int32_t id) override { Add("OnPlayerLeaveGame", id); }
  void OnEnterGameOrChannle(int32_t, int32_t room) override { Add("OnEnterGameOrChannle", room); }
  void OnLeaveGameOrChannle() override { Events.push_back("OnLeaveGameOrChannle"); }
  void OnNewGame(int32_t, int32_t id, const char* name, uint16_t count, uint16_t limit, int32_t,
                 const uint8_t* property) override {
    Events.push_back("OnNewGame " + std::to_string(id) + " " + name + " " + std::to_string(count) + "/" +
                     std::to_string(limit) + " " + reinterpret_cast<const char*>(property));
  }
  void OnDeleteGame(int32_t id) override { Add("OnDeleteGame", id); }
  void OnNumOfPlayersInGameChange(int32_t id, int32_t count) override {
    Events.push_back("OnNumOfPlayersInGameChange " + std::to_string(id) + " " + std::to_string(count));
  }
  void OnChat(int32_t, int32_t, const uint8_t* record) override {
    Events.push_back("OnChat " + std::to_string(record[0]) + " " + reinterpret_cast<const char*>(record + 1));
  }
  void OnGameMessage(uint16_t kind, const void* record) override {
    const auto* bytes = static_cast<const uint8_t*>(record);
    GameMessages.emplace_back(bytes, bytes + kind);
    Add("OnGameMessage", kind);
  }
  void OnCheckVersionSucceeded() override { Events.push_back("OnCheckVersionSucceeded"); }
  void OnCheckVersionFailed(uint16_t code, int32_t, const char*) override {
    Add("OnCheckVersionFailed", code);
  }

 private:
  void Add(const char* name, int32_t value) {
    Events.push_back(std::string(name) + " " + std::to_string(value));
  }
};

// One client of the game's lobby library with its own network object.
struct sClient {
  ITraxel* Network = nullptr;
  IZandorLobbyClient* Link = nullptr;
  cRecordingSink Sink;
  ~sClient();
};

using testing_support::AccountRequest;
using testing_support::cRawPeer;
using testing_support::VersionRequest;

class cLobbyTest : public ::testing::Test {
 protected:
  // A server with in-memory accounts, the cheap hash and the maps of a folder (may be empty); more options
  // after them.
  void StartServer(const std::string& mapFolder = "", const std::string& serverList = "",
                   const std::vector<std::string>& options = {});
  // A client connected to the server on port_ (its OnConnected seen).
  std::unique_ptr<sClient> Connect();
  // Connected, version checked and logged in (created first when create is set); false on a refusal.
  std::unique_ptr<sClient> LogIn(const std::string& name, const std::string& password, bool create);
  // Drives the server and every client until the condition holds or the time passes.
  bool Until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(5));
  // Ends a client's connection (its object goes first, as the game does it).
  void Drop(std::unique_ptr<sClient>& client);
  // Drives them for a short while (for what must not happen).
  void Settle();

  lobby_server::cLobbyServer server_;
  uint16_t port_ = 0;  // the server the clients connect to: server_'s, or one out of process
  std::vector<sClient*> clients_;
};

// A newcomer from another address who asks for the version on a new connection every so often while a test
// waits: each Step, called from the wait, reads the answer to the last request or sends the next one.
class cVersionProbe {
 public:
  cVersionProbe(uint16_t port, std::string from, std::chrono::milliseconds every)
      : port_(port), from_(std::move(from)), every_(every) {}
  // asks: a new request may go now (an open one is read either way).
  void Step(bool asks = true);
  // No request open.
  bool Idle() const { return !peer_; }
  // The longest wait for an answer so far; the requests answered with the version's answer, and the others
  // (closed unanswered, or answered with something else).
  std::chrono::steady_clock::duration Slowest() const { return slowest_; }
  int Answered() const { return answered_; }
  int Unanswered() const { return unanswered_; }

 private:
  uint16_t port_;
  std::string from_;
  std::chrono::milliseconds every_;
  std::unique_ptr<cRawPeer> peer_;
  std::chrono::steady_clock::time_point sent_{}, next_{};
  std::chrono::steady_clock::duration slowest_{0};
  int answered_ = 0;
  int unanswered_ = 0;
};

// Another program (python3's sqlite3) that holds a store locked by the statements it runs, from when it is
// made until the time has passed or it is destroyed (its standard input closes): BEGIN EXCLUSIVE keeps
// everybody else from reading or writing; BEGIN IMMEDIATE, or an open read ("BEGIN; SELECT ..."), from
// writing alone. What it says goes to the log.
class cLockHolder {
 public:
  cLockHolder(const std::string& store, std::chrono::milliseconds hold, const std::filesystem::path& log,
              const std::string& statements = "BEGIN EXCLUSIVE");
  ~cLockHolder();
  cLockHolder(const cLockHolder&) = delete;
  cLockHolder& operator=(const cLockHolder&) = delete;

 private:
  int input_ = -1;
  pid_t pid_ = -1;
};

// A chat record: style, "name:text", zero.
std::vector<uint8_t> ChatRecord(uint8_t style, const std::string& text);
// Damages the account store at the path as a failing disk would, behind the back of whoever has it open: the
// first page of its account table overwritten, and the file's change counter moved on so that an open
// connection reads the page again. Its page's number.
int DamageAccountTable(const std::string& path);
// The refusal codes of the account answers a peer has read, in order (0 for a success).
std::vector<uint16_t> AccountRefusals(const testing_support::cRawPeer& peer);

}  // namespace lobby_test
