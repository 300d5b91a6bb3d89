// The Internet lobby client over the network object.
#include "net/lobby_client.h"

#include <cstring>
#include <new>
#include <vector>

#include "net/lobby_protocol.h"
#include "net/traxel.h"

namespace {

using namespace net::lobby;

// Each answer code pairs a success hook with a failure hook that gets refusal, value and text;
// only login success passes the value. Any other code, kGeneralFailed included, goes to
// OnGeneralFailed.
void DeliverAnswer(const sAnswer& answer, IZandorLobbyEvents* sink) {
  const char* text = answer.Text;
  switch (answer.Code) {
    case kVersionAnswer:
      if (answer.Ok) {
        sink->OnCheckVersionSucceeded();
      } else {
        sink->OnCheckVersionFailed(answer.Refusal, answer.Value, text);
      }
      break;
    case kNewPlayerAnswer:
      if (answer.Ok) {
        sink->OnNewPlayerSucceeded();
      } else {
        sink->OnNewPlayerFailed(answer.Refusal, answer.Value, text);
      }
      break;
    case kLoginAnswer:
      if (answer.Ok) {
        sink->OnLoginSucceeded(answer.Value);
      } else {
        sink->OnLoginFailed(answer.Refusal, answer.Value, text);
      }
      break;
    case kCreateGameAnswer:
      if (answer.Ok) {
        sink->OnCreateGameSucceeded();
      } else {
        sink->OnCreateGameFailed(answer.Refusal, answer.Value, text);
      }
      break;
    case kJoinGameAnswer:
      if (answer.Ok) {
        sink->OnJoinGameSucceeded();
      } else {
        sink->OnJoinGameFailed(answer.Refusal, answer.Value, text);
      }
      break;
    default:
      sink->OnGeneralFailed(answer.Refusal, answer.Value, text);
      break;
  }
}

class cZandorLobbyClient final : public IZandorLobbyClient, private INetEventListener {
 public:
  explicit cZandorLobbyClient(ITraxel* network) : network_(network) {}

  void SetEventSink(IZandorLobbyEvents* sink) override { sink_ = sink; }

  // Ignored while connected or connecting. A call that fails at once is kept in failedAtOnce_ and
  // reported by the next ProcessEvents, so the failure reaches the sink there rather than inside
  // Connect.
  void Connect(const sockaddr_in* address) override {
    if (!network_ || connection_ != 0 || connecting_) return;
    connecting_ = network_->Connect(address, this) == 0;
    if (!connecting_) failedAtOnce_ = true;
  }

  // ended_ is never cleared, so after this no event reaches the sink and Send drops everything.
  void Disconnect() override {
    if (network_ && connection_ != 0) network_->Disconnect(connection_);
    connection_ = 0;
    connecting_ = false;
    ended_ = true;
  }

  void NewPlayer(const char* account, const char* password) override {
    SendAccount(kNewPlayer, account, password);
  }
  void Login(const char* account, const char* password) override { SendAccount(kLogin, account, password); }
  void Logout() override { SendCode(kLogout); }

  // The player limit is clamped to 0..12 (20 gives 12, -3 gives 0) and the property cut to
  // kPropertyBytes; unused bytes stay zero. The three other int arguments are ignored.
  void CreateGame(const char* gameName, int, int, int playerLimit, int size, const void* record) override {
    sCreateGameRequest request{};
    request.Code = kCreateGame;
    CopyText(request.Name, sizeof request.Name, gameName);
    request.PlayerLimit = static_cast<uint16_t>(playerLimit < 0 ? 0 : playerLimit > 12 ? 12 : playerLimit);
    if (record && size > 0)
      std::memcpy(request.Property, record,
                  static_cast<size_t>(size) < kPropertyBytes ? size : kPropertyBytes);
    Send(&request, sizeof request);
  }

  void JoinGame(int32_t gameId, int) override {
    const sJoinGameRequest request{kJoinGame, gameId};
    Send(&request, sizeof request);
  }
  void LeaveGame() override { SendCode(kLeaveGame); }

  // length is the chat record's byte count, from 2 to kChatMax; the message is the head, its
  // second field 0, followed by the record.
  void SendChat(int length, const void* record) override {
    if (!record || length < 2 || static_cast<size_t>(length) > kChatMax) return;
    std::vector<uint8_t> message(sizeof(sChatHead) + static_cast<size_t>(length));
    const sChatHead head{kSendChat, 0};
    std::memcpy(message.data(), &head, sizeof head);
    std::memcpy(message.data() + sizeof head, record, static_cast<size_t>(length));
    Send(message.data(), message.size());
  }

  // kind is both the head's second field and the number of record bytes sent after the head.
  void SendGameMessage(int kind, const void* record) override {
    if (!record || kind <= 0 || static_cast<size_t>(kind) > kGameRecordMax) return;
    std::vector<uint8_t> message(sizeof(sGameMessageHead) + static_cast<size_t>(kind));
    const sGameMessageHead head{kSendGameMessage, static_cast<uint16_t>(kind)};
    std::memcpy(message.data(), &head, sizeof head);
    std::memcpy(message.data() + sizeof head, record, static_cast<size_t>(kind));
    Send(message.data(), message.size());
  }

  // A failure kept by Connect is reported alone; the network is not polled in that call.
  void ProcessEvents(const timeval* wait) override {
    if (failedAtOnce_) {
      failedAtOnce_ = false;
      if (sink_) sink_->OnConnectFailed();
      return;
    }
    if (network_) network_->ProcessEvents(wait);
  }

  void CheckVersion(uint16_t version) override {
    const sVersionRequest request{kCheckVersion, version};
    Send(&request, sizeof request);
  }

 private:
  // The buffer's kind is the record size; while ended, without a sink or with an empty buffer, the
  // packet is dropped. True is returned in every case.
  bool OnPacket(uint32_t, uint32_t buffer) override {
    int kind = 0;
    void* record = nullptr;
    if (ended_ || !sink_ || !TraxelGetBuffer(buffer, &kind, &record) || kind <= 0) return true;
    // A record the client cannot read is dropped; the link stays.
    DeliverLobbyEvent(static_cast<const uint8_t*>(record), static_cast<size_t>(kind), sink_);
    return true;
  }

  void OnConnectFailed(int32_t) override {
    connecting_ = false;
    if (!ended_ && sink_) sink_->OnConnectFailed();
  }

  void OnConnected(uint32_t connection) override {
    connecting_ = false;
    connection_ = connection;
    if (!ended_ && sink_) sink_->OnConnected();
  }

  void OnPeerShutdown(uint32_t) override {}

  // Only a link that had connected is reported, so a failed attempt does not bring a disconnect on
  // top of OnConnectFailed.
  void OnDisconnected(uint32_t) override {
    const bool wasUp = connection_ != 0;
    connection_ = 0;
    if (wasUp && !ended_ && sink_) sink_->OnDisonnected();
  }

  // Anything sent while not connected, or after Disconnect, is dropped without notice.
  void Send(const void* record, size_t size) {
    if (network_ && connection_ != 0 && !ended_) network_->Send(0, static_cast<int>(size), record, 0);
  }

  void SendCode(uint8_t code) {
    const sCodeOnly request{code};
    Send(&request, sizeof request);
  }

  void SendAccount(uint8_t code, const char* account, const char* password) {
    // Both fields start zeroed, so text shorter than its field is followed by zeros.
    sAccountRequest request{};
    request.Code = code;
    CopyText(request.Name, sizeof request.Name, account);
    CopyText(request.Password, sizeof request.Password, password);
    Send(&request, sizeof request);
    // The password does not stay in this frame's memory.
    volatile char* wipe = request.Password;
    // The writes go through a volatile pointer so they are kept even though the buffer is not read
    // again.
    for (size_t i = 0; i < sizeof request.Password; ++i) wipe[i] = 0;
  }

  ITraxel* network_;
  IZandorLobbyEvents* sink_ = nullptr;
  uint32_t connection_ = 0;
  bool connecting_ = false;
  bool failedAtOnce_ = false;
  bool ended_ = false;
};

}  // namespace

// Null when allocation fails; the client keeps the network pointer without deleting it.
IZandorLobbyClient* CreateZandorLobbyClient(ITraxel* network) {
  return new (std::nothrow) cZandorLobbyClient(network);
}

void DestroyZandorLobbyClient(IZandorLobbyClient* client) {
  delete client;
}

// False when there is no sink, CheckEvent rejects the record or its code has no case here; nothing
// reaches the sink then.
bool DeliverLobbyEvent(const uint8_t* record, size_t size, IZandorLobbyEvents* sink) {
  sChecked checked;
  if (!sink || !CheckEvent(record, size, &checked)) return false;
  switch (checked.Code) {
    case kVersionAnswer:
    case kNewPlayerAnswer:
    case kLoginAnswer:
    case kCreateGameAnswer:
    case kJoinGameAnswer:
    case kGeneralFailed:
      DeliverAnswer(View<sAnswer>(record), sink);
      break;
    case kPlayerEnterServer: {
      const auto event = View<sPlayerEvent>(record);
      sink->OnPlayerEnterServer(event.PlayerId, event.Name, 0);
      break;
    }
    case kPlayerLeaveServer:
      sink->OnPlayerLeaveServer(View<sPlayerEvent>(record).PlayerId);
      break;
    case kPlayerInRoom:
      sink->OnPlayerInGame(View<sPlayerEvent>(record).PlayerId, 0, 0);
      break;
    case kPlayerEnterRoom:
      sink->OnPlayerEnterGame(View<sPlayerEvent>(record).PlayerId, 0, 0);
      break;
    case kPlayerLeaveRoom:
      sink->OnPlayerLeaveGame(View<sPlayerEvent>(record).PlayerId);
      break;
    case kEnterRoom:
      sink->OnEnterGameOrChannle(0, View<sRoomEvent>(record).RoomId);
      break;
    case kLeaveRoom:
      sink->OnLeaveGameOrChannle();
      break;
    case kNewGame: {
      const auto event = View<sGameEvent>(record);
      // The first and sixth arguments are always 0.
      sink->OnNewGame(0, event.GameId, event.Name, event.PlayerCount, event.PlayerLimit, 0, event.Property);
      break;
    }
    case kDeleteGame:
      sink->OnDeleteGame(View<sGameEvent>(record).GameId);
      break;
    case kGameCountChange: {
      const auto event = View<sGameEvent>(record);
      sink->OnNumOfPlayersInGameChange(event.GameId, event.PlayerCount);
      break;
    }
    case kChat:
      // The text is passed as a pointer into the received record, not a copy, with TailSize as its
      // length.
      sink->OnChat(View<sChatHead>(record).PlayerId, static_cast<int32_t>(checked.TailSize),
                   record + checked.TailAt);
      break;
    case kGameMessage: {
      // The handlers read whole records of their kind: a copy, so an unaligned tail is harmless.
      const std::vector<uint8_t> copy(record + checked.TailAt, record + checked.TailAt + checked.TailSize);
      sink->OnGameMessage(static_cast<uint16_t>(checked.TailSize), copy.data());
      break;
    }
    default:
      return false;  // a server list reaches only GetServerList
  }
  return true;
}
