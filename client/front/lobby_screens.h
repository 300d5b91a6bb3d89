// The lobby screens, written once for both transports: the chat room with its game list, player list and
// chat box, and the map-file list that starts the creation of a game. What differs between the transports
// sits behind cLobbySource: the lists, the map checks, the chat's way out and the join, create and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids.
constexpr uint32_t kLobbyJoinId = 10100, kLobbyCreateId = 10101, kLobbyBackId = 10102;
constexpr uint32_t kGameRowId = 10200, kGameUpId = 10215, kGameDownId = 10216, kGameThumbId = 10217;
constexpr uint32_t kPlayerRowId = 10250, kPlayerUpId = 10270, kPlayerDownId = 10271, kPlayerThumbId = 10272;
constexpr uint32_t kChatStyleId = 10300, kChatUpId = 10320, kChatDownId = 10321, kChatThumbId = 10322;
constexpr uint32_t kChatSendId = 10330;
constexpr uint32_t kMapRowId = 10800, kMapUpId = 10820, kMapDownId = 10821, kMapThumbId = 10822;
constexpr uint32_t kMapOkId = 10830, kMapCancelId = 10831;
constexpr int32_t kGameRows = 7, kPlayerRows = 12, kChatLinesShown = 11, kChatStyles = 11, kMapRows = 14;
// The chat box keeps this many lines; a line sent within this many ms of the last is not sent.
constexpr size_t kChatLinesKept = 25;
constexpr uint32_t kChatGapMs = 1500;

// kAsked: the answer comes from the server later (AnswerGameCheck); kOffered: the source offered the map's
// download.
enum class eGameCheck { kJoinable, kMapMissing, kMapDiffers, kAsked, kOffered };

class cLobbySource {
 public:
  virtual ~cLobbySource() = default;
  // The set's name in its screens' class names ("c" + set + "ChatRoom").
  virtual const char* SetName() const { return "Lan"; }
  // The local player's name (the profile's, and the chat line's prefix).
  virtual std::string PlayerName() const = 0;
  virtual size_t GameCount() const = 0;
  virtual std::string GameCaption(size_t game) const = 0;
  virtual std::string GameMap(size_t game) const = 0;
  // Whether the game's map is here and the same as the host's (the source may ask its server, or open its
  // join task).
  virtual eGameCheck CheckGame(size_t game) = 0;
  // Called each frame after kAsked with the selected game (-1 none) until it answers other than kAsked.
  virtual eGameCheck AnswerGameCheck(int32_t) { return eGameCheck::kJoinable; }
  virtual size_t PlayerCount() const = 0;
  virtual std::string PlayerAt(size_t player) const = 0;
  // Raised by every change of the games, of the players.
  virtual uint32_t GamesVersion() const = 0;
  virtual uint32_t PlayersVersion() const = 0;
  // The maps a game may be created on, and whether the chosen one may be used.
  virtual std::vector<std::string> MapNames() const = 0;
  virtual bool MapUsable(const std::string& map) const = 0;
  // A typed (filtered) line out; the lines heard since the last call.
  virtual void SendChat(int32_t style, const std::string& line) = 0;
  virtual std::vector<std::pair<int32_t, std::string>> TakeHeardLines() = 0;
  // The lists change only while their screens are open.
  virtual void SetScreensOpen(bool open) = 0;
  virtual void Join() = 0;
  virtual void Create(const std::string& gameName, const std::string& mapName) = 0;
  // Back to the title: the transport's link goes.
  virtual void Back() = 0;
};

// The chat box's lines: the newest 25, and the first one the box shows.
class cChatLines {
 public:
  // Appends a line; with more than 10 lines a view that showed the last line follows the end.
  void Add(int32_t style, const std::string& text);
  int32_t Count() const { return static_cast<int32_t>(lines_.size()); }
  // The scroll maximum: count - 11 with 12 or more lines, else 0.
  int32_t Maximum() const;
  const std::pair<int32_t, std::string>& At(int32_t index) const {
    return lines_[static_cast<size_t>(index)];
  }
  int32_t First = 0;

 private:
  std::vector<std::pair<int32_t, std::string>> lines_;
};

// The chat box's send: nothing for an empty line or within 1500 ms of the last sent line (now > last +
// 1500 passes); else the filtered line goes out, the typed line empties and the time is kept. True when
// sent.
bool SendLobbyChat(cLobbySource& source, int32_t style, std::string* typed, uint32_t now, uint32_t* lastSent);

// The open lobby's source, null while no lobby is open.
cLobbySource* CurrentLobbySource();
// The selected game's index in the source's list, -1 when none.
int32_t SelectedLobbyGame();
// The game list's rows drawn again, no game selected and the map hidden.
void ClearLobbyGameSelection();

// The chat room and its three panels opened over a source (owned by the caller, alive while they are
// open), and closed again.
void EnterLobbyScreens(cLobbySource* source, engine::cBANKREAD** owner);
void LeaveLobbyScreens();
// The map-file list dialog over the open lobby.
void OpenLobbyMapList();
bool LobbyMapListOpen();
// Leaves the joined game's screens and closes the hosting and creation tasks and every open lobby screen, the
// login last (a game's end, a lost link).
void CloseLobbyScreens();
// Forgets the screens, leaving their tasks to the task list (program exit, tests).
void ResetLobbyScreens();

}  // namespace client
