// Creating and joining an Internet game.
#include "client/front/internet_create_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/core/wait_settings.h"
#include "client/front/internet_lobby_screens.h"
#include "client/front/join_game.h"
#include "client/front/lobby_screens.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/internet_client_listener.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/net/lobby_requests.h"
#include "client/net/map_download.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/message_box.h"
#include "client/ui/question_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "net/lobby_client.h"

namespace client {
namespace {

constexpr const char* kClassName = "cInternetCreateGame";
constexpr int32_t kAnswerOk = 1;

cScreenSlot<cInternetCreateGame> gCreate{kClassName};
// The create task's map preview: the chosen map's player limit.
cMapPreview gCreatePreview;

const char* Text(eInternetGameText text) {
  return InternetGameText(text);
}

bool FileHere(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The local file's digest is the server's.
bool SameAsServer(const std::string& mapName) {
  uint8_t digest[16] = {};
  return ComputeMapDigest(mapName.c_str(), digest) &&
         std::memcmp(digest, gInternetScreens.CreationDigest.data(), sizeof digest) == 0;
}

std::string AccountName() {
  return gInternetListener ? gInternetListener->Account : "";
}

void CreateCreate(engine::cTASK*) {
  ShowMessageBox(gShareBank, Text(eInternetGameText::kComparingFiles), 1);
}

void CreateRun(engine::cTASK*) {
  if (cInternetCreateGame* create = gCreate.Current()) create->Step();
}

// A task already running keeps its own arguments.
cInternetCreateGame* Open(int32_t host, const char* gameName, const char* mapName, int32_t gameId) {
  return gCreate.Open(kModalTaskFlags, &CreateCreate, &CreateRun, [=](cInternetCreateGame& create) {
    create.Host = host;
    create.GameName = gameName;
    create.MapName = mapName;
    create.GameId = gameId;
    sInternetScreens& screens = gInternetScreens;
    screens.CreationOpen = true;
    screens.CreationState = cInternetCreateGame::kStart;
    screens.ReplyStatus = -1;
    screens.JoinRefusal = 0;
    screens.CreationDigest = {};
  });
}

}  // namespace

cInternetCreateGame* cInternetCreateGame::NewHost(const char* gameName, const char* mapName) {
  return Open(1, gameName ? gameName : "", mapName ? mapName : "", -1);
}

cInternetCreateGame* cInternetCreateGame::NewJoin(int32_t gameId) {
  return Open(0, "", "", gameId);
}

cInternetCreateGame::~cInternetCreateGame() {
  ClearLobbyGameSelection();
  gInternetScreens.CreationOpen = false;
  // A download under way goes with the task; the map keeps its old file.
  gMapDownload.Reset();
}

void cInternetCreateGame::Delete() {
  gCreate.Delete();
}

cInternetCreateGame* cInternetCreateGame::Current() {
  return gCreate.Current();
}

// The answers that still come for the closing task (a refusal of a record it sent) are no longer its.
void cInternetCreateGame::Close() {
  Delete();
  gInternetScreens.CreationOpen = false;
  gInternetScreens.CreationState = kStart;
}

void cInternetCreateGame::EnterRoom(const std::string& mapName) {
  const cWaitingRoom& answer = gInternetRoom;
  Host = answer.JoinHost;
  const sSeatGrant grant{answer.JoinSeatCount, answer.JoinSeat,  Host, answer.JoinKind, answer.JoinTeam,
                         answer.JoinCharacter, answer.JoinColour};
  const std::string account = AccountName();
  CloseMessageBox();
  Delete();
  cInternetChatRoom::Leave();
  cJoinGame::Enter(InternetJoinSource(), &gLoginBank, mapName.c_str(), account.c_str(), grant);
}

void cInternetCreateGame::EndSeatRefused() {
  const int32_t refusal = gInternetScreens.JoinRefusal;
  ShowMessageBox(gShareBank, refusal ? LobbyRefusalText(refusal) : Text(eInternetGameText::kRoomFull), 0);
  Close();
}

int32_t cInternetCreateGame::ListedAt() const {
  const cInternetClientListener* link = gInternetListener;
  if (!link) return -1;
  const auto at = std::find(link->GameIds.begin(), link->GameIds.end(), GameId);
  return at == link->GameIds.end() ? -1 : static_cast<int32_t>(at - link->GameIds.begin());
}

void cInternetCreateGame::EndGameGone() {
  ShellLog("joined game %d is gone", GameId);
  ShowMessageBox(gShareBank, Text(eInternetGameText::kNoGameInfo), 0);
  Close();
}

bool cInternetCreateGame::Waiting(int32_t state) const {
  return state == kAwaiting || state == kDownloadAsked || state == kDownloading ||
         (Host ? state == kMapNamed : state == kAwaitSeat);
}

// The wait message is kept open and the server may never answer (its game's process hung): the cancel event
// ends the task with a message saying the player called it off, and a room the lobby may have taken the
// player into is left there.
void cInternetCreateGame::BreakOff() {
  if (RoomAsked && g_pIClient) g_pIClient->LeaveGame();
  ShowMessageBox(gShareBank, Text(eInternetGameText::kWaitBrokenOff), 0);
  Close();
}

void cInternetCreateGame::AskDownload(bool differs, int32_t& state) {
  CloseMessageBox();
  ShowQuestionBox(gShareBank,
                  Text(differs ? eInternetGameText::kMapDiffersAsk : eInternetGameText::kMapMissingAsk));
  state = kAskDownload;
}

void cInternetCreateGame::Step() {
  int32_t& state = gInternetScreens.CreationState;
  if (state == kCreationUnanswered) {
    // The message is the map answer's own.
    Close();
    return;
  }
  if (Waiting(state) && WaitBrokenOff()) {
    BreakOff();
    return;
  }
  if (state >= kAskDownload) {
    StepDownload(state);
  } else if (Host) {
    StepHost(state);
  } else {
    StepJoin(state);
  }
}

void cInternetCreateGame::StepHost(int32_t& state) {
  switch (state) {
    case kStart:
      MapPath = LobbyMapFilePath(MapName);
      if (MapPath.empty()) {
        // Not a plain file name, or not one the lobby can be asked for whole: no file of the folder can be
        // it.
        ShowMessageBox(gShareBank, Text(eInternetGameText::kDownloadRefused), 0);
        Close();
        return;
      }
      // Asked for a missing map too: a download is checked against the server's digest.
      ShowMessageBox(gShareBank, Text(eInternetGameText::kConnecting), 1);
      RequestMapDigest(MapName.c_str(), -1);
      state = kAwaiting;
      return;
    case kDigestHere:
      if (!FileHere(MapPath)) {
        AskDownload(false, state);
        return;
      }
      if (!SameAsServer(MapName)) {
        state = kServerCopyDiffers;
        return;
      }
      gCreatePreview.Scenario = {};
      gCreatePreview.Load(MapPath.c_str());
      CreateInternetGame(GameName.c_str(), MapName.c_str(), gCreatePreview.Scenario.StartFlagCount);
      RoomAsked = true;
      state = kAwaiting;
      return;
    case kMapNamed:
      if (gInternetScreens.ReplyStatus != -1) state = kAwaitSeat;
      return;
    case kAwaitSeat:
      if (gInternetScreens.ReplyStatus == 1) {
        state = kStart;
        EnterRoom(MapName);
      } else {
        // A refused seat is told as the joiner's is, rather than leaving the host under the wait message.
        EndSeatRefused();
      }
      return;
    case kServerCopyDiffers:
      AskDownload(true, state);
      return;
    default:
      return;
  }
}

void cInternetCreateGame::StepJoin(int32_t& state) {
  switch (state) {
    case kStart: {
      if (GameId < 0 || GameId >= kInternetGameIdLimit) {
        CloseMessageBox();
        Close();
        return;
      }
      // The game may have left the list since the player chose it.
      const int32_t listed = ListedAt();
      if (listed < 0) {
        EndGameGone();
        return;
      }
      JoinedMapName = gInternetListener->GameMaps[static_cast<size_t>(listed)];
      RequestGameMap(GameId);
      state = kAwaiting;
      return;
    }
    case kAwaiting:
      if (ListedAt() < 0) EndGameGone();
      return;
    case kMapNamed:
      MapName = gInternetScreens.CreationMapName;
      MapPath = LobbyMapFilePath(MapName);
      if (MapPath.empty()) {
        ShowMessageBox(gShareBank, Text(eInternetGameText::kDownloadRefused), 0);
        Close();
      } else if (!FileHere(MapPath)) {
        AskDownload(false, state);
      } else if (!SameAsServer(MapName)) {
        AskDownload(true, state);
      } else {
        ShowMessageBox(gShareBank, Text(eInternetGameText::kConnecting), 1);
        JoinInternetGame(GameId);
        RoomAsked = true;
        state = kAwaitSeat;
      }
      return;
    case kAwaitSeat:
      if (gInternetScreens.ReplyStatus != -1) {
        state = kSeatAnswered;
      } else if (ListedAt() < 0) {
        EndGameGone();
      }
      return;
    case kSeatAnswered:
      if (gInternetScreens.ReplyStatus == 1) {
        state = kStart;
        EnterRoom(JoinedMapName);
      } else {
        EndSeatRefused();
      }
      return;
    default:
      return;
  }
}

void cInternetCreateGame::StepDownload(int32_t& state) {
  if (state == kAskDownload) {
    if (CurrentQuestionBox()) return;
    if (gQuestionAnswer != kAnswerOk) {
      Close();
      return;
    }
    char text[64];
    std::snprintf(text, sizeof text, Text(eInternetGameText::kDownloading), 0);
    ShowMessageBox(gShareBank, text, 1);
    gMapDownload.Start(MapName, gInternetScreens.CreationDigest);
    RequestMapDownload(MapName.c_str());
    state = kDownloadAsked;
    return;
  }
  if (gMapDownload.Stalled()) {
    ShellLog("map download stalled");
    ShowMessageBox(gShareBank, Text(eInternetGameText::kDownloadStalled), 0);
    Close();
    return;
  }
  switch (state) {
    case kDownloadAsked:
      if (gMapDownload.ExpectedSize() == 0) return;
      if (gMapDownload.ExpectedSize() == -1) {
        ShowMessageBox(gShareBank, Text(eInternetGameText::kDownloadRefused), 0);
        Close();
        return;
      }
      state = kDownloading;
      return;
    case kDownloading:
      if (!gMapDownload.Done()) return;
      // The player chooses the game or the map again to create or join it.
      ShowMessageBox(gShareBank, Text(eInternetGameText::kDownloadDone), 0);
      Close();
      return;
    default:
      return;
  }
}

void ResetInternetCreateGame() {
  gCreate.Reset();
  gCreatePreview.Scenario = {};
}

}  // namespace client
