// The lobby screens.
#include "client/front/lobby_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/internet_create_game.h"
#include "client/front/internet_login.h"
#include "client/front/join_game.h"
#include "client/front/lan_hosting.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/lan_texts.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Frames of the lobby's picture list.
constexpr uint32_t kBackgroundFrame = 0;
// Each button uses its frame for the normal state and the next frame for the pressed state
// (AddScrollBar and NewButton add 1), so game up takes 7 and 8 and game down takes 9 and 10.
constexpr uint32_t kGameUpFrame = 7, kGameDownFrame = 9, kGameThumbFrame = 11, kGameRowFrame = 12;
constexpr uint32_t kPlayerUpFrame = 13, kPlayerDownFrame = 15, kPlayerThumbFrame = 17, kPlayerRowFrame = 18;
constexpr uint32_t kChatSendFrame = 27, kChatCaretFrame = 29, kChatUpFrame = 30, kChatDownFrame = 32;
constexpr uint32_t kChatThumbFrame = 34, kChatStyleFrame = 36, kChatLineFrame = 77;
constexpr uint32_t kCreateFrame = 58, kJoinFrame = 60, kBackFrame = 62;
constexpr uint32_t kMapBackgroundFrame = 65, kMapCaretFrame = 66, kMapOkFrame = 67, kMapCancelFrame = 69;
constexpr uint32_t kMapUpFrame = 71, kMapDownFrame = 73, kMapThumbFrame = 75, kMapRowFrame = 76;
constexpr uint32_t kMapSelectedFrame = 88;
// Step directions passed to SetStepButton for the up and down arrows of every scroll bar.
constexpr uint32_t kScrollUp = 0, kScrollDown = 1;
// Row r of any list sits at Y = 20 * r, so row 3 is at 60.
constexpr int32_t kRowSpacing = 20;
constexpr int32_t kCaptionX = 4, kCaptionY = 4, kChatCaptionX = 25;
// The caret is placed as if every typed character were 7 wide: ten characters put it at X 70.
constexpr int32_t kCharacterWidth = 7;
constexpr int32_t kCaretRate = 2;
// The typed chat line is limited to 41 characters and the game name to 19; a map chosen in the map
// list is cut to 19 to become the name.
constexpr uint32_t kChatInputLimit = 41, kGameNameLimit = 19;

// The chat room screen owns the lobby's picture list and frees it when it goes. Every other lobby
// screen takes its frames through Frame() from this list, so those screens draw nothing while the
// room is not open.
struct sChatRoom {
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle Style{};
  engine::cLAYER* JoinButton = nullptr;
  engine::cLAYER* Preview = nullptr;
  std::array<engine::cLAYER*, 6> Texts{};
  // Six 50-byte buffers back the six map-detail texts; snprintf in ShowMap cuts longer text at 49
  // characters.
  std::array<char[50], 6> TextBuffers{};
  cMapPreview MapPreview;  // the game list's map
  ~sChatRoom() { FreePictureList(&Pictures); }
};

// First is the game shown in the top row. Chosen is an absolute game index, or -1 for none.
// Version is the last GamesVersion the list drew.
struct sGameList {
  engine::sTextStyle Normal{}, Selected{};
  std::array<engine::cLAYER*, kGameRows> Rows{};
  int32_t First = 0;
  int32_t Chosen = -1;
  engine::sScrollRange Range{};
  uint32_t Version = 0;
  // The server's answer about the selected game's map is awaited; a double click joins once it matches.
  bool Checking = false;
  bool JoinWhenChecked = false;
};

struct sPlayerList {
  engine::sTextStyle Style{};
  std::array<engine::cLAYER*, kPlayerRows> Rows{};
  int32_t First = 0;
  engine::sScrollRange Range{};
  uint32_t Version = 0;
};

// LastSent holds the time of the last line sent, which SendLobbyChat uses to space out lines.
// ChatLines.First is the scroll position that the range drives.
struct sChatBox {
  engine::sTextStyle InputStyle{}, LineStyle{};
  std::array<engine::cLAYER*, kChatLinesShown> Lines{};
  std::array<engine::cLAYER*, kChatStyles> StyleButtons{};
  engine::cLAYER* UpButton = nullptr;
  engine::cLAYER* DownButton = nullptr;
  engine::cLAYER* Thumb = nullptr;
  engine::sScrollRange Range{};
  int32_t Style = 0;
  uint32_t LastSent = 0;
  engine::cLAYER* Input = nullptr;
  engine::cLAYER* Caret = nullptr;
  cChatLines ChatLines;
};

// Maps is read once from the source when the list opens. Result is 1 for OK and 0 otherwise;
// CloseMapList sets it and the destructor acts on it.
struct sMapList {
  engine::sTextStyle RowStyle{}, NameStyle{}, CaptionStyle{};
  std::array<engine::cLAYER*, kMapRows> Rows{};
  int32_t First = 0;
  int32_t Chosen = -1;
  engine::sScrollRange Range{};
  engine::cLAYER* OkButton = nullptr;
  std::vector<std::string> Maps;
  engine::cLAYER* Name = nullptr;
  engine::cLAYER* Caret = nullptr;
  cMapPreview MapPreview;
  int32_t Result = 0;
  // Closed with OK, the game is created on the chosen map.
  ~sMapList();
};

// The open lobby: its source and owner and each screen while it is open.
// Each screen is freed by its task's close callback.
// The screens' class names are of the source's set.
struct sLobby {
  // Source is null whenever no lobby screens are open, and every public entry point tests it.
  // Owner is dereferenced only when the room builds its picture list.
  cLobbySource* Source = nullptr;
  engine::cBANKREAD** Owner = nullptr;
  // These names are the defaults; NameScreens replaces them with the entering source's set.
  cScreenSlot<sChatRoom> Room{"cLanChatRoom"};
  cScreenSlot<sGameList> Games{"cLanGameList"};
  cScreenSlot<sPlayerList> Players{"cLanPlayerList"};
  cScreenSlot<sChatBox> Chat{"cLanChat"};
  cScreenSlot<sMapList> MapList{"cLanListMapFile"};
};
sLobby gLobby;

void NameScreens(const char* set) {
  // For set "Lan" the names become cLanChatRoom, cLanGameList, cLanPlayerList, cLanChat and
  // cLanListMapFile.
  const std::string c = std::string("c") + set;
  gLobby.Room.SetClassName(c + "ChatRoom");
  gLobby.Games.SetClassName(c + "GameList");
  gLobby.Players.SetClassName(c + "PlayerList");
  gLobby.Chat.SetClassName(c + "Chat");
  gLobby.MapList.SetClassName(c + "ListMapFile");
}

// The screen goes with its task at the task list's next pass; its slot is free at once, so that the lobby
// may be entered again in the same frame.
template <class Screen>
void CloseScreen(cScreenSlot<Screen>& slot) {
  slot.Delete();
  slot.Reset();
}

// Gives null while the room is not open, so controls built then have no pictures.
engine::cPICDATA* Frame(uint32_t frame) {
  return gLobby.Room.Current() ? ListFrame(gLobby.Room.Current()->Pictures, frame) : nullptr;
}

engine::cLAYER* NewButton(engine::cTASK* task, uint32_t id, uint32_t normal, uint32_t pressed) {
  engine::cLAYER* layer = task->NewLayer();
  // The normal frame serves both of the first two states and the pressed frame the third.
  if (layer) layer->SetButton(id, Frame(normal), Frame(normal), Frame(pressed));
  return layer;
}

engine::cLAYER* NewStyledText(engine::cTASK* task, int32_t x, int32_t y, const char* text,
                              const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, text);
  // The layer keeps only a pointer to the style, so the style must live as long as the layer.
  // Every style passed here is a member of its screen's struct.
  layer->FixedStyle = style;
  layer->State |= engine::kLayerFixedStyle;
  return layer;
}

void AddScrollBar(engine::cTASK* task, engine::sScrollRange* range, uint32_t upId, uint32_t upFrame,
                  uint32_t downFrame, uint32_t thumbFrame, engine::cLAYER** layers = nullptr) {
  engine::cLAYER* up = task->NewLayer();
  engine::cLAYER* down = task->NewLayer();
  engine::cLAYER* thumb = task->NewLayer();
  // The three controls take ids upId, upId + 1 and upId + 2, for up, down and the thumb, and all
  // three drive the same range.
  if (up) up->SetStepButton(upId, range, kScrollUp, Frame(upFrame), Frame(upFrame), Frame(upFrame + 1));
  if (down) {
    down->SetStepButton(upId + 1, range, kScrollDown, Frame(downFrame), Frame(downFrame),
                        Frame(downFrame + 1));
  }
  if (thumb) thumb->SetScrollThumb(upId + 2, range, Frame(thumbFrame), Frame(thumbFrame), Frame(thumbFrame));
  if (layers) {
    layers[0] = up;
    layers[1] = down;
    layers[2] = thumb;
  }
}

bool DoubleClicked() {
  // The flag stays set until GameListRun or MapListRun clears it at the end of its frame.
  return engine::gMouseObj && engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick];
}

// --- Chat room.

void HideMap() {
  sChatRoom* room = gLobby.Room.Current();
  if (!room) return;
  if (room->JoinButton) room->JoinButton->Show(false);
  if (room->Preview) room->Preview->Show(false);
  for (engine::cLAYER* text : room->Texts) {
    if (text) text->Show(false);
  }
}

void ShowMap(const std::string& mapName) {
  sChatRoom* room = gLobby.Room.Current();
  if (!room) return;
  const std::string path = MapFilePath(mapName.c_str());
  // The scenario is cleared before loading, so a missing file or a failed load shows zeros and
  // blanks rather than the last map's details.
  room->MapPreview.Scenario = {};
  if (!path.empty()) room->MapPreview.Load(path.c_str());
  const sMapScenario& scenario = room->MapPreview.Scenario;
  if (room->Preview) {
    room->Preview->SetPicture(room->MapPreview.Picture());
    room->Preview->X = 275;
    room->Preview->Y = 32;
    room->Preview->Show(room->MapPreview.Picture() != nullptr);
  }
  // The theme field may fill its whole size without a terminator, so it is copied into a buffer
  // one byte longer that is already zeroed.
  char theme[sizeof scenario.ThemeName + 1] = {};
  std::memcpy(theme, scenario.ThemeName, sizeof scenario.ThemeName);
  const int32_t ys[6] = {24, 60, 96, 114, 132, 150};
  auto& texts = room->TextBuffers;
  std::snprintf(texts[0], sizeof texts[0], LanText(eLanText::kMapNameFormat), mapName.c_str());
  std::snprintf(texts[1], sizeof texts[1], LanText(eLanText::kThemeFormat), theme);
  std::snprintf(texts[2], sizeof texts[2], LanText(eLanText::kMapSizeFormat),
                static_cast<int>(scenario.MapWidth), static_cast<int>(scenario.MapHeight));
  std::snprintf(texts[3], sizeof texts[3], LanText(eLanText::kRoadCellsFormat),
                static_cast<int>(scenario.RoadCells));
  std::snprintf(texts[4], sizeof texts[4], LanText(eLanText::kLandCellsFormat),
                static_cast<int>(scenario.LotsPlaced));
  // The player limit shown is the map's number of start flags.
  const int playerLimit = static_cast<int>(scenario.StartFlagCount);
  std::snprintf(texts[5], sizeof texts[5], LanText(eLanText::kPlayerLimitFormat), playerLimit);
  ShellLog("lobby map %s: player limit %d", mapName.c_str(), playerLimit);
  for (size_t i = 0; i < room->Texts.size(); ++i) {
    if (!room->Texts[i]) continue;
    room->Texts[i]->SetText(420, ys[i], texts[i]);
    room->Texts[i]->Show(true);
  }
  if (room->JoinButton) room->JoinButton->Show(true);
}

void RoomCreate(engine::cTASK* task) {
  sChatRoom* room = gLobby.Room.Current();
  // The picture list comes first because every Frame call below reads it. A null Owner passes a
  // null bank.
  room->Pictures = FetchPictureList(gLobby.Owner ? *gLobby.Owner : nullptr, kLobbyPictureEntry);
  InitTextStyle(&room->Style, 13, 13, 0x111313, 0x080808, 0, 4, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(Frame(kBackgroundFrame));
  // JOIN stays hidden until ShowMap displays a joinable game's map.
  room->JoinButton = NewButton(task, kLobbyJoinId, kJoinFrame, kJoinFrame + 1);
  if (room->JoinButton) room->JoinButton->Show(false);
  NewButton(task, kLobbyCreateId, kCreateFrame, kCreateFrame + 1);
  NewButton(task, kLobbyBackId, kBackFrame, kBackFrame + 1);
  room->Preview = task->NewLayer();
  if (room->Preview) room->Preview->Show(false);
  for (engine::cLAYER*& text : room->Texts) {
    text = NewStyledText(task, 0, 0, "", &room->Style);
    if (text) text->Show(false);
  }
}

void RoomRun(engine::cTASK* task) {
  // Clicks are ignored once the source is gone, after the lobby has been left.
  if (!(task->Events & engine::kTaskClick) || !gLobby.Source) return;
  switch (task->ClickId) {
    case kLobbyJoinId:
      gLobby.Source->Join();
      break;
    case kLobbyCreateId:
      OpenLobbyMapList();
      break;
    case kLobbyBackId:
      // The source ends the screens, its link and opens the title.
      PlaySound(kClickSound);
      gLobby.Source->Back();
      return;
    default:
      return;
  }
  // Reached only by JOIN and CREATE. BACK plays its sound before Back ends the screens, and other
  // ids make no sound.
  PlaySound(kClickSound);
}

// --- Game list.

void SetupGameRange() {
  sGameList* list = gLobby.Games.Current();
  // The scroll maximum is how many games do not fit: with three more games than rows it is 3, and
  // with no more than kGameRows games it is 0. First is clamped so that a shrinking list does not
  // leave the view scrolled past its end.
  const auto count = static_cast<int32_t>(gLobby.Source->GameCount());
  const int32_t maximum = count >= kGameRows + 1 ? count - kGameRows : 0;
  list->First = std::clamp(list->First, 0, maximum);
  InitScrollRange(&list->Range, 0, maximum, 1, kGameRows, 0, 0, 0, 89, &list->First);
}

void DrawGameRows() {
  sGameList* list = gLobby.Games.Current();
  const auto count = static_cast<int32_t>(gLobby.Source->GameCount());
  // Rows past the last game are hidden; with 2 games, only rows 0 and 1 show.
  const int32_t shown = std::min(kGameRows, count - list->First);
  for (int32_t r = 0; r < kGameRows; ++r) {
    engine::cLAYER* row = list->Rows[static_cast<size_t>(r)];
    if (!row) continue;
    if (r < shown) {
      StyleButtonCaption(row, &list->Normal);
      row->SetCaption(row->ControlId, kCaptionX, kCaptionY,
                      gLobby.Source->GameCaption(static_cast<size_t>(list->First + r)).c_str());
    }
    row->Show(r < shown);
  }
  // Every redraw clears the choice and gives every row the normal style, so no row stays
  // highlighted.
  list->Chosen = -1;
}

void SelectGameRow(int32_t r) {
  sGameList* list = gLobby.Games.Current();
  // Only visible rows are restyled; row r is highlighted and the others are set to normal.
  for (int32_t k = 0; k < kGameRows; ++k) {
    engine::cLAYER* row = list->Rows[static_cast<size_t>(k)];
    if (row && !(row->State & engine::kLayerHidden))
      StyleButtonCaption(row, k == r ? &list->Selected : &list->Normal);
  }
  list->Chosen = r < 0 ? -1 : list->First + r;
  // A click on a row that no longer has a game clears the choice and hides the map.
  if (list->Chosen < 0 || list->Chosen >= static_cast<int32_t>(gLobby.Source->GameCount())) {
    list->Chosen = -1;
    HideMap();
    return;
  }
  const auto game = static_cast<size_t>(list->Chosen);
  const eGameCheck check = gLobby.Source->CheckGame(game);
  if (check == eGameCheck::kJoinable) {
    ShowMap(gLobby.Source->GameMap(game));
    return;
  }
  // While the source is still waiting (kAsked), GameListRun polls for the answer; kOffered hands
  // the choice on without polling.
  if (check == eGameCheck::kAsked || check == eGameCheck::kOffered) {
    // The selection stays for the answer or the join task.
    HideMap();
    list->Checking = check == eGameCheck::kAsked;
    return;
  }
  // A missing or different map removes the highlight and the choice, then tells the player which
  // of the two it was.
  if (engine::cLAYER* row = list->Rows[static_cast<size_t>(r)]) StyleButtonCaption(row, &list->Normal);
  list->Chosen = -1;
  HideMap();
  ShowMessageBox(gShareBank,
                 LanText(check == eGameCheck::kMapMissing ? eLanText::kMapMissing : eLanText::kMapDiffers),
                 0);
}

// What the lists hold, for the scripted runs: logged when the list opens and whenever its games change.
void LogLists(const cLobbySource& source) {
  ShellLog("lobby lists: %zu games, %zu players", source.GameCount(), source.PlayerCount());
}

void GameListCreate(engine::cTASK* task) {
  sGameList* list = gLobby.Games.Current();
  // The normal style is dark text with a shadow colour; the selected style is a light colour.
  InitTextStyle(&list->Normal, 13, 13, 0x111313, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&list->Selected, 13, 13, 0xC8DEDB, 0, 0, 0, 0, 0);
  NewStyledText(task, 48, 14, LanText(eLanText::kGameListTitle), &list->Normal);
  // The range is set before the scroll bar is built on it.
  SetupGameRange();
  AddScrollBar(task, &list->Range, kGameUpId, kGameUpFrame, kGameDownFrame, kGameThumbFrame);
  for (int32_t r = 0; r < kGameRows; ++r) {
    engine::cLAYER* row =
        NewButton(task, kGameRowId + static_cast<uint32_t>(r), kGameRowFrame, kGameRowFrame);
    if (!row) continue;
    // Rows fire when the button is pressed, so a double click is seen in the same frame as its
    // row's click.
    row->ClickMode = engine::kClickAtPress;
    row->Y = kRowSpacing * r;
    list->Rows[static_cast<size_t>(r)] = row;
  }
  // The current version is recorded so that the first run does not treat the list as changed.
  list->Version = gLobby.Source->GamesVersion();
  LogLists(*gLobby.Source);
  DrawGameRows();
}

void GameListRun(engine::cTASK* task) {
  sGameList* list = gLobby.Games.Current();
  cLobbySource* source = gLobby.Source;
  // A change of the list sets the range again; the rows are redrawn (and the choice cleared) only when the
  // chosen game is no longer where it was.
  if (source->GamesVersion() != list->Version) {
    list->Version = source->GamesVersion();
    LogLists(*source);
    SetupGameRange();
    // DrawGameRows clears Chosen, so the old choice is saved first to know whether a shown map
    // must be hidden.
    const int32_t chosen = list->Chosen;
    DrawGameRows();
    if (chosen >= 0) HideMap();
  }
  if (list->Checking) {
    // The source is asked each frame until the answer is no longer kAsked. Clicks are not handled
    // while a check is pending, because this branch replaces the click branch.
    const eGameCheck answer = source->AnswerGameCheck(list->Chosen);
    if (answer != eGameCheck::kAsked) {
      list->Checking = false;
      const bool shown = answer == eGameCheck::kJoinable && list->Chosen >= 0;
      if (shown) ShowMap(source->GameMap(static_cast<size_t>(list->Chosen)));
      // A change of the list cleared the choice under the check: a double click's join still goes, and the
      // join tells the player when the game has gone.
      if (list->JoinWhenChecked && (shown || list->Chosen < 0)) source->Join();
      list->JoinWhenChecked = false;
    }
  } else if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    if (id >= kGameRowId && id < kGameRowId + kGameRows) {
      SelectGameRow(static_cast<int32_t>(id - kGameRowId));
      // If the map check is still pending, the double click only marks the join, and the answer
      // branch above sends it later.
      if (list->Chosen >= 0 && DoubleClicked()) {
        if (list->Checking) {
          list->JoinWhenChecked = true;
        } else {
          source->Join();
        }
      }
      PlaySound(kClickSound);
    } else if (id >= kGameUpId && id <= kGameThumbId) {
      DrawGameRows();
      HideMap();
    }
  }
  // A double click counts only in the frame its click arrives in.
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
}

// --- Player list.

void SetupPlayerRange() {
  sPlayerList* list = gLobby.Players.Current();
  const auto count = static_cast<int32_t>(gLobby.Source->PlayerCount());
  // The same range rule as the game list: the maximum is the number of players that do not fit.
  const int32_t maximum = count >= kPlayerRows + 1 ? count - kPlayerRows : 0;
  list->First = std::clamp(list->First, 0, maximum);
  InitScrollRange(&list->Range, 0, maximum, 1, kPlayerRows, 0, 0, 0, 204, &list->First);
}

void PlayerListCreate(engine::cTASK* task) {
  sPlayerList* list = gLobby.Players.Current();
  InitTextStyle(&list->Style, 13, 13, 0x111313, 0x080808, 0, 0, 0, 0);
  NewStyledText(task, 48, 189, LanText(eLanText::kPlayerListTitle), &list->Style);
  SetupPlayerRange();
  AddScrollBar(task, &list->Range, kPlayerUpId, kPlayerUpFrame, kPlayerDownFrame, kPlayerThumbFrame);
  for (int32_t r = 0; r < kPlayerRows; ++r) {
    engine::cLAYER* row =
        NewButton(task, kPlayerRowId + static_cast<uint32_t>(r), kPlayerRowFrame, kPlayerRowFrame);
    if (!row) continue;
    row->Y = kRowSpacing * r;
    StyleButtonCaption(row, &list->Style);
    list->Rows[static_cast<size_t>(r)] = row;
  }
}

void PlayerListRun(engine::cTASK*) {
  sPlayerList* list = gLobby.Players.Current();
  // Only a change of version resets the range. The captions below are rewritten every frame, so a
  // name that changes without a version change still appears.
  if (gLobby.Source->PlayersVersion() != list->Version) {
    list->Version = gLobby.Source->PlayersVersion();
    ShellLog("lobby players: %zu", gLobby.Source->PlayerCount());
    SetupPlayerRange();
  }
  const auto count = static_cast<int32_t>(gLobby.Source->PlayerCount());
  const int32_t shown = std::min(kPlayerRows, count - list->First);
  for (int32_t r = 0; r < kPlayerRows; ++r) {
    engine::cLAYER* row = list->Rows[static_cast<size_t>(r)];
    if (!row) continue;
    if (r < shown) {
      row->SetCaption(row->ControlId, kCaptionX, kCaptionY,
                      gLobby.Source->PlayerAt(static_cast<size_t>(list->First + r)).c_str());
    }
    row->Show(r < shown);
  }
}

// --- Chat box.

void SetupChatRange() {
  sChatBox* chat = gLobby.Chat.Current();
  // The range drives ChatLines.First directly, so scrolling and Add move the same view.
  InitScrollRange(&chat->Range, 0, chat->ChatLines.Maximum(), 1, kChatLinesShown, 0, 0, 0, 173,
                  &chat->ChatLines.First);
}

void DrawChatStyles() {
  sChatBox* chat = gLobby.Chat.Current();
  for (int32_t s = 0; s < kChatStyles; ++s) {
    engine::cLAYER* button = chat->StyleButtons[static_cast<size_t>(s)];
    if (!button) continue;
    // Style s uses frames 36 + 2s and 37 + 2s, so style 2 uses 40 and 41. The chosen style shows
    // its pressed frame as a plain picture with no id, so clicking it again does nothing.
    const auto frame = kChatStyleFrame + 2 * static_cast<uint32_t>(s);
    if (s == chat->Style) {
      button->SetPicture(Frame(frame + 1));
    } else {
      button->SetButton(kChatStyleId + static_cast<uint32_t>(s), Frame(frame), Frame(frame),
                        Frame(frame + 1));
    }
  }
}

void DrawChatLines() {
  sChatBox* chat = gLobby.Chat.Current();
  const cChatLines& lines = chat->ChatLines;
  for (int32_t i = 0; i < kChatLinesShown; ++i) {
    engine::cLAYER* layer = chat->Lines[static_cast<size_t>(i)];
    if (!layer) continue;
    const int32_t index = lines.First + i;
    const bool shown = index >= 0 && index < lines.Count();
    if (shown) {
      layer->SetPicture(
          Frame(kChatLineFrame + static_cast<uint32_t>(std::clamp(lines.At(index).first, 0, 10))));
      layer->Y = kRowSpacing * i;
      layer->SetCaption(0, kChatCaptionX, kCaptionY, lines.At(index).second.c_str());
    }
    layer->Show(shown);
  }
}

void ChatCreate(engine::cTASK* task) {
  sChatBox* chat = gLobby.Chat.Current();
  InitTextStyle(&chat->InputStyle, 14, 14, 0x111313, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&chat->LineStyle, 13, 13, 0x111313, 0x080808, 0, 0, 0, 0);
  for (engine::cLAYER*& line : chat->Lines) {
    line = task->NewLayer();
    if (line) StyleButtonCaption(line, &chat->LineStyle);
  }
  for (engine::cLAYER*& button : chat->StyleButtons) button = task->NewLayer();
  chat->Input = NewStyledText(task, 0, 0, "", &chat->InputStyle);
  if (chat->Input && gInputFont) chat->Input->Font = gInputFont;
  if ((chat->Caret = task->NewLayer()))
    chat->Caret->SetCycle(kCaretRate, Frame(kChatCaretFrame), nullptr, nullptr);
  NewButton(task, kChatSendId, kChatSendFrame, kChatSendFrame + 1);
  NewStyledText(task, 289, 183, LanText(eLanText::kChatTitle), &chat->InputStyle);
  chat->Style = 0;
  DrawChatStyles();
  SetupChatRange();
  AddScrollBar(task, &chat->Range, kChatUpId, kChatUpFrame, kChatDownFrame, kChatThumbFrame);
  DrawChatLines();
  // The shared typed line is emptied, limited to 41 characters and switched on for the chat box.
  gInputLine.Active = 1;
  gInputLine.Text.clear();
  gInputLine.Limit = kChatInputLimit;
}

void ChatRun(engine::cTASK* task) {
  sChatBox* chat = gLobby.Chat.Current();
  // Every line heard since the last frame is taken from the source, so no line is added twice, and
  // the range is reset after each line.
  for (auto& [style, text] : gLobby.Source->TakeHeardLines()) {
    ShellLog("lobby chat %d: %s", style, text.c_str());
    chat->ChatLines.Add(style, text);
    SetupChatRange();
  }
  if (chat->Input) chat->Input->SetText(260, 452, gInputLine.Text.c_str());
  if (chat->Caret) chat->Caret->X = kCharacterWidth * static_cast<int32_t>(gInputLine.Text.size());
  DrawChatLines();
  const bool click = (task->Events & engine::kTaskClick) != 0;
  const uint32_t id = click ? task->ClickId : 0;
  if (id >= kChatStyleId && id < kChatStyleId + kChatStyles) {
    chat->Style = static_cast<int32_t>(id - kChatStyleId);
    DrawChatStyles();
    PlaySound(kClickSound);
  } else if (id == kChatSendId || (!click && gInputLine.Active && engine::gFrameKey == engine::kKeyEnter)) {
    const uint32_t now = gGameWorld ? gGameWorld->Now() : 0;
    // The text is copied for the log because SendLobbyChat empties the typed line when it sends.
    const std::string typed = gInputLine.Text;
    const bool sent = SendLobbyChat(*gLobby.Source, chat->Style, &gInputLine.Text, now, &chat->LastSent);
    ShellLog("lobby chat %s: %s", sent ? "sent" : "kept", typed.c_str());
    PlaySound(kClickSound);
  }
}

// --- Map-file list.

void DrawMapRows() {
  sMapList* list = gLobby.MapList.Current();
  const auto count = static_cast<int32_t>(list->Maps.size());
  const int32_t shown = std::min(kMapRows, count - list->First);
  for (int32_t r = 0; r < kMapRows; ++r) {
    engine::cLAYER* row = list->Rows[static_cast<size_t>(r)];
    if (!row) continue;
    if (r < shown) {
      const bool chosen = list->First + r == list->Chosen;
      // The chosen row's button is rebuilt with the selected frame on every draw; the other rows
      // use the plain row frame.
      const uint32_t frame = chosen ? kMapSelectedFrame : kMapRowFrame;
      row->SetButton(kMapRowId + static_cast<uint32_t>(r), Frame(frame), Frame(frame), Frame(frame));
      SetButtonCaption(row, kCaptionX, kCaptionY, list->Maps[static_cast<size_t>(list->First + r)].c_str(),
                       &list->RowStyle);
    }
    row->Show(r < shown);
  }
}

void CloseMapList(int32_t result) {
  sMapList* list = gLobby.MapList.Current();
  if (!list) return;
  // Result is stored before the close because the destructor, which runs when the task goes,
  // decides on it whether to create the game.
  list->Result = result;
  CloseScreen(gLobby.MapList);
}

void MapListCreate(engine::cTASK* task) {
  sMapList* list = gLobby.MapList.Current();
  InitTextStyle(&list->RowStyle, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&list->NameStyle, 13, 13, 0xFFFFFF, 0, 0, 0, 0, 0);
  InitTextStyle(&list->CaptionStyle, 13, 13, 0x68FFFF, 0xFFFFFF, 0, 0, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(Frame(kMapBackgroundFrame));
  NewStyledText(task, 9, 285, LanText(eLanText::kChooseMap), &list->CaptionStyle);
  for (int32_t r = 0; r < kMapRows; ++r) {
    engine::cLAYER* row = NewButton(task, kMapRowId + static_cast<uint32_t>(r), kMapRowFrame, kMapRowFrame);
    if (!row) continue;
    row->ClickMode = engine::kClickAtPress;
    row->Y = kRowSpacing * r;
    StyleButtonCaption(row, &list->RowStyle);
    list->Rows[static_cast<size_t>(r)] = row;
  }
  // The map names are read once here; a map added while the list is open does not appear.
  list->Maps = gLobby.Source->MapNames();
  const auto count = static_cast<int32_t>(list->Maps.size());
  InitScrollRange(&list->Range, 0, count >= kMapRows + 1 ? count - kMapRows : 0, 1, kMapRows, 0, 0, 0, 231,
                  &list->First);
  AddScrollBar(task, &list->Range, kMapUpId, kMapUpFrame, kMapDownFrame, kMapThumbFrame);
  list->OkButton = NewButton(task, kMapOkId, kMapOkFrame, kMapOkFrame + 1);
  // OK stays hidden until MapListRun finds both a chosen map and a name.
  if (list->OkButton) list->OkButton->Show(false);
  NewButton(task, kMapCancelId, kMapCancelFrame, kMapCancelFrame + 1);
  list->Name = NewStyledText(task, 0, 0, "", &list->NameStyle);
  if (list->Name && gInputFont) list->Name->Font = gInputFont;
  if ((list->Caret = task->NewLayer()))
    list->Caret->SetCycle(kCaretRate, Frame(kMapCaretFrame), nullptr, nullptr);
  DrawMapRows();
  // The chat line is switched off and the second typed line is switched on, emptied and limited to
  // 19 characters, so typing goes to the game name. The destructor switches them back.
  gInputLine.Active = 0;
  gInputLine2.Active = 1;
  gInputLine2.Text.clear();
  gInputLine2.Limit = kGameNameLimit;
}

// OK: a map whose scenario is not complete cannot be used.
void MapListOk(bool checked) {
  sMapList* list = gLobby.MapList.Current();
  // MapUsable is asked only when checked is true. A refused map leaves the list open behind the
  // message box.
  if (checked && !gLobby.Source->MapUsable(list->Maps[static_cast<size_t>(list->Chosen)])) {
    ShowMessageBox(gShareBank, LanText(eLanText::kMapIncomplete), 0);
    return;
  }
  CloseMapList(1);
}

void MapListRun(engine::cTASK* task) {
  sMapList* list = gLobby.MapList.Current();
  if (list->Name) list->Name->SetText(403, 326, gInputLine2.Text.c_str());
  if (list->Caret) list->Caret->X = kCharacterWidth * static_cast<int32_t>(gInputLine2.Text.size());
  DrawMapRows();
  // OK is shown only with a chosen map and a non-empty name, and Enter is accepted under the same
  // condition.
  const bool okShown = list->Chosen >= 0 && !gInputLine2.Text.empty();
  if (list->OkButton) list->OkButton->Show(okShown);
  const bool click = (task->Events & engine::kTaskClick) != 0;
  const uint32_t id = click ? task->ClickId : 0;
  if (id >= kMapRowId && id < kMapRowId + kMapRows) {
    const int32_t chosen = list->First + static_cast<int32_t>(id - kMapRowId);
    if (chosen < static_cast<int32_t>(list->Maps.size())) {
      list->Chosen = chosen;
      // Choosing a row replaces the typed name with the map's name cut to 19 characters: a
      // 25-character map name keeps its first 19.
      gInputLine2.Text = list->Maps[static_cast<size_t>(chosen)].substr(0, kGameNameLimit);
      DrawMapRows();
      // A double click on a row works as OK, with the map check.
      if (DoubleClicked()) MapListOk(true);
      PlaySound(kClickSound);
    }
  } else if (id == kMapOkId && okShown) {
    MapListOk(true);
    PlaySound(kClickSound);
  } else if (id >= kMapUpId && id <= kMapThumbId) {
    // Scrolling drops the choice, because the chosen row may move out of view.
    list->Chosen = -1;
    DrawMapRows();
  } else if (id == kMapCancelId || (task->Events & engine::kTaskCancel)) {
    CloseMapList(0);
    PlaySound(kClickSound);
  } else if (!click && okShown && engine::gFrameKey == engine::kKeyEnter) {
    MapListOk(false);
    PlaySound(kClickSound);
  }
  // The double-click flag is cleared every frame, so it counts only in the frame its click
  // arrives.
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
}

sMapList::~sMapList() {
  // The chat line gets the keyboard back whatever the list's result.
  gInputLine2.Active = 0;
  gInputLine.Active = 1;
  // The game is created only after OK, with a chosen map and a source still present, using the
  // name typed at that moment.
  if (Result == 1 && gLobby.Source && Chosen >= 0)
    gLobby.Source->Create(gInputLine2.Text, Maps[static_cast<size_t>(Chosen)]);
}

}  // namespace

void cChatLines::Add(int32_t style, const std::string& text) {
  lines_.emplace_back(style, text);
  // Past kChatLinesKept lines the oldest is dropped.
  if (lines_.size() > kChatLinesKept) lines_.erase(lines_.begin());
  // With fewer lines than the view holds, the view stays at the top.
  if (Count() <= kChatLinesShown - 1) {
    First = 0;
  } else if (Count() == First + kChatLinesShown + 1) {
    // The view showed the last line before this one.
    First = Count() - kChatLinesShown;
  }
  First = std::clamp(First, 0, Maximum());
}

int32_t cChatLines::Maximum() const {
  // The highest First: the number of lines beyond one view, or 0 when they all fit.
  return Count() >= kChatLinesShown + 1 ? Count() - kChatLinesShown : 0;
}

bool SendLobbyChat(cLobbySource& source, int32_t style, std::string* typed, uint32_t now,
                   uint32_t* lastSent) {
  // An empty line, or one sent no more than kChatGapMs after the last, is refused and stays typed;
  // with lastSent 1000, now must exceed 1000 + kChatGapMs.
  if (typed->empty() || !(now > *lastSent + kChatGapMs)) return false;
  std::string text = *typed;
  // Only the copy is filtered; the typed line is cleared after the send either way.
  FilterChatText(text.data());
  source.SendChat(style, text.c_str());
  typed->clear();
  *lastSent = now;
  return true;
}

cLobbySource* CurrentLobbySource() {
  return gLobby.Source;
}

int32_t SelectedLobbyGame() {
  return gLobby.Games.Current() ? gLobby.Games.Current()->Chosen : -1;
}

void ClearLobbyGameSelection() {
  if (!gLobby.Games.Current() || !gLobby.Source) return;
  // A pending map check and a deferred join are dropped, and DrawGameRows clears the choice.
  gLobby.Games.Current()->Checking = gLobby.Games.Current()->JoinWhenChecked = false;
  DrawGameRows();
  HideMap();
}

void EnterLobbyScreens(cLobbySource* source, engine::cBANKREAD** owner) {
  // If the room is already open, the call is only traced, and the lobby keeps its current source
  // and owner.
  if (gLobby.Room.Current()) {
    TraceNew(gLobby.Room.ClassName(), true);
    return;
  }
  gLobby.Source = source;
  gLobby.Owner = owner;
  // The screens are named before they open, so each task carries its source set's class name.
  NameScreens(source->SetName());
  source->SetScreensOpen(true);
  // The room opens before the screens that draw frames from its picture list.
  gLobby.Room.Open(kScreenTaskFlags, &RoomCreate, &RoomRun);
  gLobby.Games.Open(kScreenTaskFlags, &GameListCreate, &GameListRun);
  gLobby.Players.Open(kScreenTaskFlags, &PlayerListCreate, &PlayerListRun);
  gLobby.Chat.Open(kScreenTaskFlags, &ChatCreate, &ChatRun);
}

void LeaveLobbyScreens() {
  HideMap();
  // The map list is closed first; its destructor gives the chat line back the keyboard before the
  // check below runs.
  if (gLobby.MapList.Current()) CloseScreen(gLobby.MapList);
  CloseScreen(gLobby.Chat);
  CloseScreen(gLobby.Players);
  CloseScreen(gLobby.Games);
  CloseScreen(gLobby.Room);
  // A waiting room entered before the lobby is left has switched the typed line on for its own chat.
  if (!gLanRoom.IsOpen && !gInternetRoom.IsOpen) gInputLine.Active = 0;
  // The source is told the screens are closed before it is dropped, and CurrentLobbySource returns
  // null from here on.
  if (gLobby.Source) gLobby.Source->SetScreensOpen(false);
  gLobby.Source = nullptr;
}

void OpenLobbyMapList() {
  // The map list opens only over an open room, as a modal task.
  if (!gLobby.Room.Current()) return;
  gLobby.MapList.Open(kModalTaskFlags, &MapListCreate, &MapListRun);
}

bool LobbyMapListOpen() {
  return gLobby.MapList.Current() != nullptr;
}

void ResetLobbyScreens() {
  // Forgets every screen and the source without closing anything, and restores the default LAN
  // names.
  gLobby.Source = nullptr;
  gLobby.Owner = nullptr;
  gLobby.Room.Reset();
  gLobby.Games.Reset();
  gLobby.Players.Reset();
  gLobby.Chat.Reset();
  gLobby.MapList.Reset();
  NameScreens("Lan");
}

void CloseLobbyScreens() {
  // The join and hosting tasks and the internet create screen close before the lobby screens, and
  // the internet login leaves last.
  cJoinGame::Leave();
  if (cLanYarvonetToClientServer::Current()) cLanYarvonetToClientServer::Delete();
  if (cInternetCreateGame::Current()) cInternetCreateGame::Delete();
  LeaveLobbyScreens();
  if (cInternetLogin::Current()) cInternetLogin::Leave();
}

}  // namespace client
