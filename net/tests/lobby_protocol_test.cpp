// The lobby protocol's record checks: each request and event whole and well-formed or refused, and the
// client's event reader calling the slot of each event with its fields.
#include "net/lobby_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/lobby_client.h"
#include "testing/lobby_test_client.h"

namespace {

using namespace net::lobby;

// The result is the record's in-memory bytes, which these tests use as its wire form.
template <typename T>
std::vector<uint8_t> Bytes(const T& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  return std::vector<uint8_t>(p, p + sizeof record);
}

// The request is zeroed, then given its code byte and both texts through `CopyText`.
std::vector<uint8_t> Account(uint8_t code, const char* name, const char* password) {
  sAccountRequest request{};
  request.Code = code;
  CopyText(request.Name, sizeof request.Name, name);
  CopyText(request.Password, sizeof request.Password, password);
  return Bytes(request);
}

// The caller must pass an `at` inside the vector. The copy is changed and returned, so the
// original stays intact.
std::vector<uint8_t> With(std::vector<uint8_t> bytes, size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

std::vector<uint8_t> Tail(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(LobbyProtocolTest, RequestsAreCheckedWhole) {
  const std::vector<uint8_t> account = Account(kLogin, "Ann", "pw");
  std::vector<uint8_t> unterminated = account;
  // Starting just after the code byte, `kNameBytes` bytes of `'A'` overwrite the name field, so it
  // has no zero inside the field.
  std::memset(unterminated.data() + 1, 'A', kNameBytes);
  // A game record's head gives its kind as 4, so exactly four bytes must follow it. Three are
  // refused, and so is kind 0.
  const sGameMessageHead game{kSendGameMessage, 4};
  struct sCase {
    const char* name;
    std::vector<uint8_t> record;
    bool good;
  };
  // After a chat head come a style byte (10 accepted, 11 refused) and text. The text must end in
  // exactly one zero, the last byte. A missing zero, an inner zero, or a body of `kChatMax + 1`
  // bytes is refused. Every record must also be exactly its size: one extra byte on log-in or
  // log-out is refused.
  const sCase kCases[] = {
      {"version", Bytes(sVersionRequest{kCheckVersion, 2100}), true},
      {"version short", {kCheckVersion, 0x34}, false},
      {"log-in", account, true},
      {"log-in one byte long", Tail(account, {0}), false},
      {"name without its zero", unterminated, false},
      {"log-out", {kLogout}, true},
      {"log-out with a byte more", {kLogout, 0}, false},
      {"unknown code", {0x3F}, false},
      {"event code as a request", Bytes(sRoomEvent{kEnterRoom, 1}), false},
      {"game record", Tail(Bytes(game), {1, 2, 3, 4}), true},
      {"game record short of its kind", Tail(Bytes(game), {1, 2, 3}), false},
      {"game record of kind 0", Bytes(sGameMessageHead{kSendGameMessage, 0}), false},
      {"chat", Tail(Bytes(sChatHead{kSendChat, 0}), {10, 'A', ':', 'x', 0}), true},
      {"chat of style 11", Tail(Bytes(sChatHead{kSendChat, 0}), {11, 'x', 0}), false},
      {"chat without its zero", Tail(Bytes(sChatHead{kSendChat, 0}), {1, 'x'}), false},
      {"chat with a zero inside", Tail(Bytes(sChatHead{kSendChat, 0}), {1, 'x', 0, 'y', 0}), false},
      {"chat too long",
       Tail(Bytes(sChatHead{kSendChat, 0}), With(std::vector<uint8_t>(kChatMax + 1, 'x'), kChatMax, 0)),
       false},
  };
  for (const sCase& c : kCases) {
    sChecked checked;
    EXPECT_EQ(CheckRequest(c.record.data(), c.record.size(), &checked), c.good) << c.name;
  }
  sChecked checked;
  // A null pointer with length zero is refused rather than read.
  EXPECT_FALSE(CheckRequest(nullptr, 0, &checked));
}

TEST(LobbyProtocolTest, AccountTextsAreShortAndPlain) {
  // The 15-letter name is accepted while the 16-letter one below is refused. Empty text, a space,
  // a hyphen, a colon and high bytes are refused too.
  for (const char* good : {"a", "Ann_1", "ABCDEFGHIJKLMNO"}) EXPECT_TRUE(AccountTextValid(good)) << good;
  for (const char* bad : {"", "An n", "ABCDEFGHIJKLMNOP", "a-b", "\xA4\xA4", "a:b"})
    EXPECT_FALSE(AccountTextValid(bad)) << bad;
}

// Records the events as lines.
class cLines final : public testing_support::cIgnoringLobbyEvents {
 public:
  std::vector<std::string> Lines;
  void OnNewPlayerSucceeded() override { Lines.push_back("new player"); }
  void OnNewPlayerFailed(int32_t code, int32_t, const char* text) override {
    Lines.push_back("new player failed " + std::to_string(code) + " " + text);
  }
  void OnLoginSucceeded(int32_t id) override { Lines.push_back("login " + std::to_string(id)); }
  void OnLoginFailed(uint16_t code, int32_t, const char*) override {
    Lines.push_back("login failed " + std::to_string(code));
  }
  void OnGeneralFailed(int32_t code, int32_t, const char*) override {
    Lines.push_back("failed " + std::to_string(code));
  }
  void OnPlayerEnterServer(int32_t id, const char* name, int32_t) override {
    Lines.push_back("enter server " + std::to_string(id) + " " + name);
  }
  void OnPlayerInGame(int32_t id, int32_t, int32_t) override {
    Lines.push_back("in room " + std::to_string(id));
  }
  void OnEnterGameOrChannle(int32_t, int32_t room) override {
    Lines.push_back("room " + std::to_string(room));
  }
  void OnNewGame(int32_t, int32_t id, const char* name, uint16_t count, uint16_t limit, int32_t,
                 const uint8_t* property) override {
    Lines.push_back("game " + std::to_string(id) + " " + name + " " + std::to_string(count) + "/" +
                    std::to_string(limit) + " " + reinterpret_cast<const char*>(property));
  }
  // The length is the whole chat body, printed along with its first byte (the style) and the text
  // that starts one byte in.
  void OnChat(int32_t id, int32_t length, const uint8_t* record) override {
    Lines.push_back("chat " + std::to_string(id) + " " + std::to_string(length) + " " +
                    std::to_string(record[0]) + " " + reinterpret_cast<const char*>(record + 1));
  }
  void OnGameMessage(uint16_t kind, const void* record) override {
    Lines.push_back("game message " + std::to_string(kind) + " " +
                    std::to_string(static_cast<const uint8_t*>(record)[0]));
  }
  void OnCheckVersionSucceeded() override { Lines.push_back("version"); }
  void OnCheckVersionFailed(uint16_t code, int32_t, const char*) override {
    Lines.push_back("version failed " + std::to_string(code));
  }
};

TEST(LobbyProtocolTest, EachEventCallsItsSlot) {
  // The fields are code, Ok, refusal code, id and text. Here Ok is 0 with `kRefusedNameTaken`,
  // which the expected lines print as "new player failed 4 taken".
  sAnswer refused{kNewPlayerAnswer, 0, kRefusedNameTaken, 0, {}};
  CopyText(refused.Text, sizeof refused.Text, "taken");
  sPlayerEvent player{kPlayerEnterServer, 7, {}};
  CopyText(player.Name, sizeof player.Name, "Ann");
  sGameEvent game{kNewGame, 100, {}, 2, 4, {}};
  CopyText(game.Name, sizeof game.Name, "Evening");
  // Four bytes are copied so that the terminating zero comes along and `Property` can be printed
  // as "Bay".
  std::memcpy(game.Property, "Bay", 4);
  // The chat body is style 3, "A:hi" and a zero, so its length prints as 1 + 4 + 1 = 6. A login
  // answer with Ok 1 prints its fourth field, 9, as the id.
  const std::vector<std::vector<uint8_t>> kRecords = {
      Bytes(sAnswer{kVersionAnswer, 1, 0, 0, {}}),
      Bytes(sAnswer{kVersionAnswer, 0, kRefusedVersion, 0, {}}),
      Bytes(refused),
      Bytes(sAnswer{kLoginAnswer, 1, 0, 9, {}}),
      Bytes(sAnswer{kLoginAnswer, 0, kRefusedLoggedIn, 0, {}}),
      Bytes(sAnswer{kGeneralFailed, 0, kRefusedBadRequest, 0, {}}),
      Bytes(player),
      Bytes(sPlayerEvent{kPlayerInRoom, 7, {}}),
      Bytes(sRoomEvent{kEnterRoom, 1}),
      Bytes(game),
      Tail(Bytes(sChatHead{kChat, 7}), {3, 'A', ':', 'h', 'i', 0}),
      Tail(Bytes(sGameMessageHead{kGameMessage, 2}), {39, 0}),
  };
  cLines sink;
  for (const std::vector<uint8_t>& record : kRecords)
    EXPECT_TRUE(DeliverLobbyEvent(record.data(), record.size(), &sink));
  // The lines come in record order, one per record, so each record reached exactly one slot.
  EXPECT_EQ(sink.Lines, (std::vector<std::string>{
                            "version", "version failed 13", "new player failed 4 taken", "login 9",
                            "login failed 6", "failed 1", "enter server 7 Ann", "in room 7", "room 1",
                            "game 100 Evening 2/4 Bay", "chat 7 6 3 A:hi", "game message 2 39"}));
  // A record that is not whole reaches no slot; nor does an answer whose Ok is neither 0 nor 1.
  const std::vector<uint8_t> shortGame(kRecords[9].begin(), kRecords[9].end() - 1);
  // Record 9 is the game event. Dropping its last byte leaves it one byte short of whole.
  EXPECT_FALSE(DeliverLobbyEvent(shortGame.data(), shortGame.size(), &sink));
  // Byte 1 is `Ok` in these answers, here set to 2.
  const std::vector<uint8_t> oddOk = With(kRecords[0], 1, 2);
  EXPECT_FALSE(DeliverLobbyEvent(oddOk.data(), oddOk.size(), &sink));
  // The count is still 12, so neither refused record added a line.
  EXPECT_EQ(sink.Lines.size(), 12u);
}

}  // namespace
