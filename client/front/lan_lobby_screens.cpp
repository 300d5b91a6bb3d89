// The LAN set of the lobby screens.
#include "client/front/lan_lobby_screens.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/front/join_game.h"
#include "client/front/lan_hosting.h"
#include "client/front/lobby_screens.h"
#include "client/front/title_screen.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/lan_client_listener.h"
#include "client/net/lan_lobby.h"
#include "client/net/lan_server_program.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/tip_box.h"
#include "client/world/game_world.h"
#include "platform/path_map.h"

namespace client {
namespace {

constexpr int32_t kLobbyNumber = 1100;
constexpr int32_t kLobbyNumberAfterGame = 1001;

std::string FieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// The LAN lobby's lists, chat and tasks behind the lobby screens.
class cLanLobbySource final : public cLobbySource {
 public:
  std::string PlayerName() const override { return Lobby() ? Lobby()->PlayerName : std::string(); }
  size_t GameCount() const override { return Lobby() ? Lobby()->Games.size() : 0; }
  std::string GameCaption(size_t game) const override {
    return FieldText(Lobby()->Games[game].GameName, sizeof(sLanGameRecord::GameName));
  }
  std::string GameMap(size_t game) const override {
    return FieldText(Lobby()->Games[game].MapName, sizeof(sLanGameRecord::MapName));
  }
  // The game is kept by its host's address: the lobby may drop or add games before the list's next frame,
  // and a join pressed then is of the game whose map was shown.
  eGameCheck CheckGame(size_t game) override {
    CheckedGame = {};
    const std::string map = GameMap(game);
    const std::string path = MapFilePath(map.c_str());
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return eGameCheck::kMapMissing;
    uint8_t digest[16] = {};
    if (!ComputeMapDigestLan(map.c_str(), digest) ||
        std::memcmp(digest, Lobby()->Games[game].MapDigest, sizeof digest) != 0)
      return eGameCheck::kMapDiffers;
    CheckedGame = Lobby()->Games[game].Host;
    return eGameCheck::kJoinable;
  }
  size_t PlayerCount() const override { return Lobby() ? Lobby()->PlayerNames.size() : 0; }
  std::string PlayerAt(size_t player) const override { return Lobby()->PlayerNames[player]; }
  uint32_t GamesVersion() const override { return Lobby() ? Lobby()->GamesChanged : 0; }
  uint32_t PlayersVersion() const override { return Lobby() ? Lobby()->PlayersChanged : 0; }
  std::vector<std::string> MapNames() const override {
    std::vector<std::string> names;
    const std::string folder = platform::MapPath(".\\MapData");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".ymd") == 0 &&
          entry.is_regular_file())
        names.push_back(name.substr(0, name.size() - 4));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
  }
  bool MapUsable(const std::string& map) const override {
    cMapPreview preview;
    const std::string path = MapFilePath(map.c_str());
    return !path.empty() && preview.Load(path.c_str()) && preview.Scenario.MapValid != 0;
  }
  void SendChat(int32_t style, const std::string& line) override {
    if (!Lobby() || !Lobby()->Client) return;
    const std::string text = Lobby()->PlayerName + ":" + line;
    Lobby()->Client->SendChat(style, static_cast<int32_t>(text.size() + 1), text.c_str());
  }
  std::vector<std::pair<int32_t, std::string>> TakeHeardLines() override {
    std::vector<std::pair<int32_t, std::string>> lines;
    if (Lobby()) lines.swap(Lobby()->HeardLines);
    return lines;
  }
  void SetScreensOpen(bool open) override {
    CheckedGame = {};
    if (!Lobby()) return;
    Lobby()->GameListOpen = Lobby()->PlayerListOpen = Lobby()->ChatOpen = open;
  }
  void Join() override { cLanYarvonetToClientServer::NewJoin(CheckedGame); }
  void Create(const std::string& gameName, const std::string& mapName) override {
    cLanYarvonetToClientServer::NewHost(gameName.c_str(), mapName.c_str());
  }
  void Back() override {
    cLanChatRoom::Leave();
    cLanLobby::Delete();
    cZandorTitle::New(&gLoginBank);
  }

 private:
  static cLanLobby* Lobby() { return cLanLobby::Current(); }

  // The host address of the game the list found joinable last, a zero record for none.
  sockaddr_in CheckedGame{};
};

cLanLobbySource gLanSource;

// The LAN room: the LAN server's game joined over the LAN link.
class cLanJoinSource final : public cJoinSource {
 public:
  const char* SetName() const override { return "Lan"; }
  cWaitingRoom& Room() const override { return gLanRoom; }
  int32_t TransportMode() const override { return kTransportLan; }
  bool LinkUp() const override { return g_pYarvo != nullptr; }
  // The lobby goes for the game's length, or with the lost link.
  void RoomEnded() override { cLanLobby::Delete(); }
  // The link ended, the lobby client started again and the game withdrawn, the LAN chat room entered.
  void BackToLobby() override {
    DestroyZandorLanClient();
    ShowZandorLanClient(true);
    if (cLanLobby* lobby = cLanLobby::Current(); lobby && lobby->Client) lobby->Client->WithdrawGame();
    cLanChatRoom::Enter();
  }
};

cLanJoinSource gLanJoinSource;
// The name the player entered the LAN lobby with, for the lobby made again after a game.
std::string gLanPlayerName;

}  // namespace

void cLanChatRoom::Enter() {
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? 20 : 14);
  EnterLobbyScreens(&gLanSource, &gLoginBank);
  if (gGameOptions.ShowTips) ShowTipBox(gShareBank, kGameTipsFile, 1);
  gGameOptions.LoadProfile(gLanSource.PlayerName().c_str());
}

void cLanChatRoom::Leave() {
  if (CurrentLobbySource() != &gLanSource) return;
  gGameOptions.SaveProfile(gLanSource.PlayerName().c_str());
  LeaveLobbyScreens();
}

void OpenLanLobby(const char* playerName) {
  gLanPlayerName = playerName ? playerName : "";
  cLanLobby::New(LanServerPort(), kLobbyNumber, gLanPlayerName.c_str());
  cLanChatRoom::Enter();
}

void NewLanLobbyAfterGame(const char* playerName) {
  cLanLobby::New(LanServerPort(), kLobbyNumberAfterGame, playerName);
}

cJoinSource& LanJoinSource() {
  return gLanJoinSource;
}

}  // namespace client
