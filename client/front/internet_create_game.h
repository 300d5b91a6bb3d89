// The task that creates or joins an Internet game: for a host it makes sure the chosen map is the server's
// and asks for the room; for a joiner it asks which map the chosen game uses and joins. A missing or
// different map is offered for download, with its progress. On success the Internet waiting room opens. A
// modal task under the message box; what the server answers arrives in gInternetScreens.
#pragma once

#include <cstdint>
#include <string>

namespace client {

// The join gives up on game ids from this one on.
constexpr int32_t kInternetGameIdLimit = 200;

class cInternetCreateGame {
 public:
  static cInternetCreateGame* NewHost(const char* gameName, const char* mapName);
  // The join of the listed game with that id (-1 none).
  static cInternetCreateGame* NewJoin(int32_t gameId);
  static void Delete();
  static cInternetCreateGame* Current();
  // The game list's selection and the creation's flags go with the task.
  ~cInternetCreateGame();

  // States of the run (gInternetScreens.CreationState holds the current one).
  enum : int32_t {
    kAwaiting = -1,
    kStart = 0,
    kDigestHere = 2,  // host: the server's digest of the map arrived
    kMapNamed = 5,    // joiner: the server named the game's map; host: the room is made
    kAwaitSeat = 10,
    kSeatAnswered = 15,
    kServerCopyDiffers = 20,
    kAskDownload = 50,
    kDownloadAsked = 55,
    kDownloading = 60,
  };

  // 1 for a host (then the host mark of the granted seat), 0 for a joiner.
  int32_t Host = 0;
  std::string GameName;
  std::string MapName;
  std::string MapPath;
  std::string JoinedMapName;
  int32_t GameId = -1;
  // The create or join was sent: the lobby may have taken the player into the game's room.
  bool RoomAsked = false;

  // One frame of the run.
  void Step();

 private:
  void StepHost(int32_t& state);
  void StepJoin(int32_t& state);
  void StepDownload(int32_t& state);
  // The task closes.
  void Close();
  // The seat granted: the waiting room opens.
  void EnterRoom(const std::string& mapName);
  void AskDownload(bool differs, int32_t& state);
  // The seat refused (the room full, or the lobby's refusal): the message, and the task closes.
  void EndSeatRefused();
  // The joiner's game's place in the lobby's list, -1 when it is no longer listed.
  int32_t ListedAt() const;
  // The joiner's game left the list (it ended on the lobby, which took its members back to the chat room):
  // the message, and the task closes.
  void EndGameGone();
  // While it waits for the server, the player may break it off.
  bool Waiting(int32_t state) const;
  void BreakOff();
};

// Forgets the task (tests, program exit).
void ResetInternetCreateGame();

}  // namespace client
