// The LAN lobby client over UDP broadcasts.
#include "net/lan_lobby_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "net/host_id.h"

namespace net::lanlobby {

namespace {

constexpr size_t kHeaderBytes = 5;
constexpr size_t kChatHeaderBytes = 3;

// The text of a field: the bytes before its end mark; none when the field holds no end mark.
std::optional<std::string> FieldText(const char* field, size_t size) {
  // With size 4, the bytes "ab\0x" give "ab", while "abcd" holds no end mark and gives none.
  const size_t length = strnlen(field, size);
  if (length == size) return std::nullopt;
  return std::string(field, length);
}

// Both names must end within their fields, so later code can treat them as C strings.
bool GameRecordIsSound(const sLanGameRecord& game) {
  return FieldText(game.GameName, sizeof game.GameName) && FieldText(game.MapName, sizeof game.MapName) &&
         game.Host.sin_family == AF_INET;
}

}  // namespace

sDatagram PlainDatagram(eDatagram type) {
  sDatagram datagram;
  datagram.Type = type;
  return datagram;
}

sDatagram HelloDatagram(const std::string& name) {
  sDatagram datagram = PlainDatagram(kHello);
  datagram.Name = name;
  return datagram;
}

sDatagram GameDatagram(eDatagram type, const sLanGameRecord& game) {
  sDatagram datagram = PlainDatagram(type);
  datagram.Game = game;
  return datagram;
}

sDatagram ChatDatagram(int32_t style, const std::string& text) {
  sDatagram datagram = PlainDatagram(kChat);
  datagram.Style = style;
  datagram.Text = text;
  return datagram;
}

// Layout: four magic bytes in host byte order, one type byte, then a body whose size must fit the
// type exactly; any other size or type is refused.
bool ReadDatagram(const uint8_t* bytes, size_t length, sDatagram* out) {
  if (!bytes || length < kHeaderBytes) return false;
  uint32_t magic = 0;
  std::memcpy(&magic, bytes, sizeof magic);
  if (magic != kMagic) return false;
  const uint8_t* body = bytes + kHeaderBytes;
  const size_t size = length - kHeaderBytes;
  sDatagram datagram;
  datagram.Type = static_cast<eDatagram>(bytes[4]);
  switch (datagram.Type) {
    case kHello: {
      if (size != kNameBytes) return false;
      const std::optional<std::string> name = FieldText(reinterpret_cast<const char*>(body), kNameBytes);
      if (!name) return false;
      datagram.Name = *name;
      break;
    }
    case kBye:
    case kAskPlayers:
    case kAskGames:
      if (size != 0) return false;
      break;
    case kGame:
    case kGameGone:
      if (size != sizeof(sLanGameRecord)) return false;
      std::memcpy(&datagram.Game, body, sizeof datagram.Game);
      if (!GameRecordIsSound(datagram.Game)) return false;
      break;
    case kChat: {
      // The chat body is a style byte, a two-byte text length that counts the end mark, then the
      // text: "hi" has length 3 and body size 6. The text stops at its first end mark.
      if (size < kChatHeaderBytes) return false;
      uint16_t textBytes = 0;
      std::memcpy(&textBytes, body + 1, sizeof textBytes);
      if (textBytes == 0 || textBytes > kChatBytes || size != kChatHeaderBytes + textBytes) return false;
      const std::optional<std::string> text =
          FieldText(reinterpret_cast<const char*>(body + kChatHeaderBytes), textBytes);
      if (!text) return false;
      datagram.Style = body[0];
      datagram.Text = *text;
      break;
    }
    default:
      return false;
  }
  *out = std::move(datagram);
  return true;
}

// Types without a body, and unknown ones, give only the five header bytes.
std::string WriteDatagram(const sDatagram& datagram) {
  std::string bytes(kHeaderBytes, '\0');
  std::memcpy(bytes.data(), &kMagic, sizeof kMagic);
  bytes[4] = static_cast<char>(datagram.Type);
  switch (datagram.Type) {
    case kHello: {
      // The name is cut to 63 bytes and padded with zeros to 64, so its end mark always lies
      // within the field ReadDatagram checks.
      std::string name(kNameBytes, '\0');
      name.replace(0, std::min(datagram.Name.size(), kNameBytes - 1), datagram.Name, 0, kNameBytes - 1);
      bytes += name;
      break;
    }
    case kGame:
    case kGameGone:
      bytes.append(reinterpret_cast<const char*>(&datagram.Game), sizeof datagram.Game);
      break;
    case kChat: {
      // Cutting to 255 bytes keeps the length with its end mark at 256 or less, which ReadDatagram
      // accepts; the style keeps only its low byte.
      const std::string text = datagram.Text.substr(0, kChatBytes - 1);
      const auto textBytes = static_cast<uint16_t>(text.size() + 1);
      bytes += static_cast<char>(static_cast<uint8_t>(datagram.Style));
      bytes.append(reinterpret_cast<const char*>(&textBytes), sizeof textBytes);
      bytes += text;
      bytes += '\0';
      break;
    }
    default:
      break;
  }
  return bytes;
}

namespace {

int UdpSocket() {
  return ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

class cLanLobbyClient final : public ILanLobbyClient {
 public:
  // port goes only into the local address; the lobby's own port comes from settings.
  cLanLobbyClient(int32_t port, const char* playerName, const sLanLobbySettings& settings)
      : settings_(settings), name_(playerName ? playerName : "") {
    local_.sin_family = AF_INET;
    local_.sin_port = htons(static_cast<uint16_t>(port));
    // A broadcast inside the loopback range keeps the lobby on this machine.
    local_.sin_addr.s_addr = (ntohl(settings.Broadcast) >> 24) == 127 ? htonl(INADDR_LOOPBACK) : GetHostID();
  }
  // The goodbyes go out before the sockets close, since Broadcast needs send_.
  ~cLanLobbyClient() override {
    if (announced_) Broadcast(GameDatagram(kGameGone, game_));
    if (started_) Broadcast(PlainDatagram(kBye));
    if (listen_ >= 0) ::close(listen_);
    if (send_ >= 0) ::close(send_);
  }
  cLanLobbyClient(const cLanLobbyClient&) = delete;
  cLanLobbyClient& operator=(const cLanLobbyClient&) = delete;

  // The listening socket takes the lobby port; the sending one takes a system-chosen port, so each
  // member's datagrams carry a sender address of their own. On failure, sockets already made are
  // left for the destructor to close.
  bool Open() {
    listen_ = UdpSocket();
    send_ = UdpSocket();
    if (listen_ < 0 || send_ < 0) return false;
    const int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(send_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(settings_.Port);
    if (::bind(listen_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    address.sin_port = 0;
    return ::bind(send_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }

  // The record is kept so that later kAskGames datagrams and the withdrawal can repeat it.
  void AnnounceGame(const sLanGameRecord& game) override {
    game_ = game;
    announced_ = true;
    Broadcast(GameDatagram(kGame, game_));
  }
  void WithdrawGame() override {
    if (!announced_) return;
    announced_ = false;
    Broadcast(GameDatagram(kGameGone, game_));
  }
  void SetEventSink(ILanLobbyEvents* sink) override { sink_ = sink; }
  // length only bounds the text: it ends at its first end mark or after length bytes.
  void SendChat(int32_t style, int32_t length, const char* text) override {
    if (!text || length <= 0) return;
    Broadcast(ChatDatagram(style, std::string(text, strnlen(text, static_cast<size_t>(length)))));
  }
  void Start() override {
    started_ = true;
    Broadcast(HelloDatagram(name_));
  }
  void Stop() override {
    if (!started_) return;
    started_ = false;
    Broadcast(PlainDatagram(kBye));
  }
  void RefreshGames() override { Broadcast(PlainDatagram(kAskGames)); }
  void RefreshPlayers() override { Broadcast(PlainDatagram(kAskPlayers)); }
  // The socket does not block, so this reads until recvfrom reports an error, as it does once
  // nothing is left; the wait is not used. Datagrams longer than the buffer arrive cut and fail
  // ReadDatagram's size checks.
  void ProcessEvents(const timeval*) override {
    std::array<uint8_t, 1024> buffer{};
    for (;;) {
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      const ssize_t got = ::recvfrom(listen_, buffer.data(), buffer.size(), 0,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (got < 0) return;
      sDatagram datagram;
      if (from.sin_family != AF_INET || !ReadDatagram(buffer.data(), static_cast<size_t>(got), &datagram))
        continue;
      Deliver(datagram, from);
    }
  }
  void GetLocalAddress(sockaddr_in* address) override {
    if (address) *address = local_;
  }

 private:
  // sendto errors are ignored; a lost datagram is simply not heard by the members.
  void Broadcast(const sDatagram& datagram) {
    if (send_ < 0) return;
    const std::string bytes = WriteDatagram(datagram);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = settings_.Broadcast;
    to.sin_port = htons(settings_.Port);
    ::sendto(send_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

  void Deliver(const sDatagram& datagram, const sockaddr_in& from) {
    // A game stays announced while its host is away from the lobby's screens.
    if (datagram.Type == kAskGames && announced_) Broadcast(GameDatagram(kGame, game_));
    if (!started_) return;
    if (datagram.Type == kAskPlayers) Broadcast(HelloDatagram(name_));
    if (!sink_) return;
    // The sink gets only the sender's address and port, not the rest of from.
    sockaddr_in sender{};
    sender.sin_family = AF_INET;
    sender.sin_addr = from.sin_addr;
    sender.sin_port = from.sin_port;
    switch (datagram.Type) {
      case kHello: {
        sLanPlayerRecord player{};
        // snprintf cuts a name longer than 71 bytes and always ends it.
        std::snprintf(player.Name, sizeof player.Name, "%s", datagram.Name.c_str());
        player.Address = sender;
        player.Present = 1;
        sink_->OnPlayerFound(player);
        break;
      }
      case kBye:
        sink_->OnPlayerGone(sender);
        break;
      case kGame:
        sink_->OnGameFound(datagram.Game);
        break;
      case kGameGone:
        sink_->OnGameGone(datagram.Game.Host);
        break;
      case kChat:
        // The first and third values are always 0 here.
        sink_->OnChat(0, datagram.Style, 0, datagram.Text.c_str());
        break;
      default:
        break;
    }
  }

  sLanLobbySettings settings_;
  std::string name_;
  sockaddr_in local_{};
  int listen_ = -1;
  int send_ = -1;
  ILanLobbyEvents* sink_ = nullptr;
  bool started_ = false;
  bool announced_ = false;
  sLanGameRecord game_{};
};

}  // namespace
}  // namespace net::lanlobby

// Each environment value replaces its default only when it parses in full: an IPv4 address for the
// broadcast, and a decimal port from 1 to 65535, so "80x" or "0" keeps 8001.
sLanLobbySettings LanLobbySettings() {
  sLanLobbySettings settings;
  settings.Broadcast = htonl(INADDR_BROADCAST);
  settings.Port = 8001;
  if (const char* text = std::getenv("ZANDOR_LAN_BROADCAST"); text && *text) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) == 1) settings.Broadcast = parsed.s_addr;
  }
  if (const char* text = std::getenv("ZANDOR_LAN_LOBBY_PORT"); text && *text) {
    char* end = nullptr;
    const long port = std::strtol(text, &end, 10);
    if (*end == '\0' && port > 0 && port <= 65535) settings.Port = static_cast<uint16_t>(port);
  }
  return settings;
}

// Null when allocation or Open fails; deleting a client not yet started or announced broadcasts
// nothing.
ILanLobbyClient* CreateLanLobbyClient(int32_t port, const char* playerName,
                                      const sLanLobbySettings& settings) {
  auto* client = new (std::nothrow) net::lanlobby::cLanLobbyClient(port, playerName, settings);
  if (client && !client->Open()) {
    delete client;
    return nullptr;
  }
  return client;
}

// number and the last two arguments are ignored; the settings are read from the environment on
// each call.
ILanLobbyClient* CreateLanLobbyClient(int32_t port, int32_t, const char* playerName, int32_t, int32_t) {
  return CreateLanLobbyClient(port, playerName, LanLobbySettings());
}

// The destructor withdraws an announced game and says goodbye if started.
void DestroyLanLobbyClient(ILanLobbyClient* client) {
  delete client;
}
