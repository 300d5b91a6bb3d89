// The Internet set of the lobby screens.
#include "client/front/internet_lobby_screens.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/cd_player.h"
#include "client/core/game_options.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/front/internet_create_game.h"
#include "client/front/join_game.h"
#include "client/front/lobby_screens.h"
#include "client/front/title_screen.h"
#include "client/map/map_files.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_link_hooks.h"
#include "client/net/internet_screens.h"
#include "client/net/lobby_requests.h"
#include "client/net/room_sends.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/message_box.h"
#include "client/ui/tip_box.h"
#include "client/world/game_world.h"
#include "net/lobby_client.h"

namespace client {
namespace {

// The link's lists, chat and tasks behind the lobby screens.
class cInternetLobbySource final : public cLobbySource {
 public:
  const char* SetName() const override { return "Internet"; }
  std::string PlayerName() const override { return Link() ? Link()->Account : std::string(); }
  size_t GameCount() const override { return Link() ? Link()->GameIds.size() : 0; }
  std::string GameCaption(size_t game) const override {
    char caption[100];
    std::snprintf(caption, sizeof caption, "%-21s   %2d/%2d", Link()->GameNames[game].c_str(),
                  Link()->GameCounts[game], Link()->GameLimits[game]);
    return caption;
  }
  std::string GameMap(size_t game) const override { return Link()->GameMaps[game]; }
  // A missing map opens the join task, which offers the download; else the server is asked for its digest.
  // The game is kept by its id: the link may drop or add games before the list's next frame, and a join
  // pressed then is of the game whose map was shown.
  eGameCheck CheckGame(size_t game) override {
    CheckedGame = Link()->GameIds[game];
    const std::string path = MapFilePath(GameMap(game).c_str());
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
      cInternetCreateGame::NewJoin(CheckedGame);
      return eGameCheck::kOffered;
    }
    ShowMessageBox(gShareBank, InternetGameText(eInternetGameText::kConnecting), 1);
    gInternetScreens.ListDigestReceived = false;
    RequestMapDigest(GameMap(game).c_str(), Link()->GameIds[game]);
    return eGameCheck::kAsked;
  }
  eGameCheck AnswerGameCheck(int32_t game) override {
    if (!gInternetScreens.ListDigestReceived) return eGameCheck::kAsked;
    gInternetScreens.ListDigestReceived = false;
    if (game < 0 || static_cast<size_t>(game) >= GameCount()) {
      if (CurrentMessageBox()) CloseMessageBox();
      return eGameCheck::kMapMissing;
    }
    uint8_t digest[16] = {};
    if (ComputeMapDigest(GameMap(static_cast<size_t>(game)).c_str(), digest) &&
        std::memcmp(digest, gInternetScreens.ListDigest.data(), sizeof digest) == 0) {
      CloseMessageBox();
      return eGameCheck::kJoinable;
    }
    cInternetCreateGame::NewJoin(CheckedGame);
    return eGameCheck::kOffered;
  }
  size_t PlayerCount() const override { return Link() ? Link()->RoomPlayerNames.size() : 0; }
  std::string PlayerAt(size_t player) const override { return Link()->RoomPlayerNames[player]; }
  uint32_t GamesVersion() const override { return GamesChanged; }
  uint32_t PlayersVersion() const override { return PlayersChanged; }
  std::vector<std::string> MapNames() const override {
    std::vector<std::string> names = gInternetScreens.MapList;
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
  }
  // The server holds the maps: any may be chosen.
  bool MapUsable(const std::string&) const override { return true; }
  void SendChat(int32_t style, const std::string& line) override {
    if (!g_pIClient) return;
    // The style byte, then "account:text" with its zero.
    std::string record(1, static_cast<char>(style));
    record += PlayerName() + ":" + line;
    g_pIClient->SendChat(static_cast<int>(record.size() + 1), record.c_str());
  }
  std::vector<std::pair<int32_t, std::string>> TakeHeardLines() override {
    std::vector<std::pair<int32_t, std::string>> lines;
    lines.swap(HeardLines);
    return lines;
  }
  void SetScreensOpen(bool open) override {
    ScreensOpen = open;
    CheckedGame = -1;
    gInternetScreens.GameListOpen = open;
    if (!open) HeardLines.clear();
  }
  void Join() override { cInternetCreateGame::NewJoin(CheckedGame); }
  void Create(const std::string& gameName, const std::string& mapName) override {
    cInternetCreateGame::NewHost(gameName.c_str(), mapName.c_str());
  }
  void Back() override {
    cInternetChatRoom::Leave();
    DestroyZandorInternetClient(true);
    cZandorTitle::New(&gLoginBank);
  }

  bool ScreensOpen = false;
  uint32_t GamesChanged = 0, PlayersChanged = 0;
  // The id of the game the list checked last, -1 none.
  int32_t CheckedGame = -1;
  std::vector<std::pair<int32_t, std::string>> HeardLines;

 private:
  static cInternetClientListener* Link() { return gInternetListener; }
};

cInternetLobbySource gInternetSource;

// The Internet room: a game of the lobby server joined over the lobby link, the seats' round trips shown.
class cInternetJoinSource final : public cJoinSource {
 public:
  const char* SetName() const override { return "Internet"; }
  cWaitingRoom& Room() const override { return gInternetRoom; }
  int32_t TransportMode() const override { return kTransportLobby; }
  void Opening() override { gTransportMode = kTransportLobby; }
  void SetupSent() override { RequestSeatLinkInfo(); }
  bool ShowsPings() const override { return true; }
  bool LinkUp() const override { return g_pIClient != nullptr; }
  // The lobby link stays, for the game too.
  void BackToLobby() override {
    cInternetChatRoom::Enter();
    if (g_pIClient) g_pIClient->LeaveGame();
  }
  // The list goes a pass after the room was left: a chat room entered since keeps its typed line.
  bool KeepsTypedLine() const override { return CurrentLobbySource() != nullptr; }
};

cInternetJoinSource gInternetJoinSource;

}  // namespace

void cInternetChatRoom::Enter() {
  PlayCdTrack(gGameWorld && gGameWorld->Expansion ? 20 : 14);
  EnterLobbyScreens(&gInternetSource, &gLoginBank);
  if (gGameOptions.ShowTips) ShowTipBox(gShareBank, kGameTipsFile, 1);
  gGameOptions.LoadProfile(gInternetSource.PlayerName().c_str());
}

void cInternetChatRoom::Leave() {
  if (CurrentLobbySource() != &gInternetSource) return;
  gGameOptions.SaveProfile(gInternetSource.PlayerName().c_str());
  LeaveLobbyScreens();
}

bool cInternetChatRoom::IsOpen() {
  return CurrentLobbySource() == &gInternetSource;
}

cJoinSource& InternetJoinSource() {
  return gInternetJoinSource;
}

void ResetInternetLobbyScreens() {
  gInternetSource.ScreensOpen = false;
  gInternetSource.GamesChanged = gInternetSource.PlayersChanged = 0;
  gInternetSource.CheckedGame = -1;
  gInternetSource.HeardLines.clear();
}

void InstallInternetLobbyHooks() {
  gInternetLinkHooks.AddChatLine = [](int32_t style, const char* text) {
    if (gInternetSource.ScreensOpen) gInternetSource.HeardLines.emplace_back(style, text);
  };
  gInternetLinkHooks.GameListChanged = [] { ++gInternetSource.GamesChanged; };
  gInternetLinkHooks.PlayerListChanged = [] { ++gInternetSource.PlayersChanged; };
  gInternetLinkHooks.PlayerListOpen = [] { return gInternetSource.ScreensOpen; };
  gInternetLinkHooks.EnterChatRoom = &cInternetChatRoom::Enter;
}

}  // namespace client
