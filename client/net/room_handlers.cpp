// The handlers of the waiting room's records.
#include "client/net/room_handlers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/map/map_preview.h"
#include "client/net/game_core_hooks.h"
#include "client/net/internet_game_texts.h"
#include "client/net/internet_screens.h"
#include "client/net/lobby_requests.h"
#include "client/net/local_client_listener.h"
#include "client/net/room_sends.h"
#include "client/net/send_records.h"
#include "client/net/transports.h"
#include "client/net/waiting_rooms.h"
#include "client/players/player_hooks.h"
#include "client/ui/message_box.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"
#include "engine/base/random.h"
#include "localserver/protocol/room_command_codes.h"
#include "localserver/world/step_deck.h"
#include "net/lobby_client.h"
#include "net/lobby_protocol.h"

namespace client {
namespace {

using namespace localserver;

// Big5 texts: "some player has not chosen READY, the game cannot start!", "cannot join that team!",
// "cannot choose that colour!".
constexpr const char* kNotReadyText =
    "\xC1\xD9\xA6\xB3\xAA\xB1\xAE\x61\xA9|\xA5\xBC\xBF\xEF\xBE\xDC READY "
    "\xA1\x41\xB5L\xAAk\xB6}\xA9l\xB9\x43\xC0\xB8\xA1I";
constexpr const char* kTeamRefusedText = "\xB5L\xAAk\xA5[\xA4J\xB8\xD3\xB6\xA4\xA5\xEE\xA1I";
constexpr const char* kColourRefusedText = "\xB5L\xAAk\xBF\xEF\xBE\xDC\xB8\xD3\xC3\x43\xA6\xE2\xA1I";

template <typename T>
T& CopyIn(T* target, const void* record) {
  std::memcpy(target, record, sizeof(T));
  return *target;
}

bool IsSeat(int seat) {
  return seat >= 0 && seat < kSeatCount;
}

void ShowBox(const char* text) {
  ShowMessageBox(gShareBank, text, 0);
}

// The room's seats into the world, the room data block filled, the room hidden and the game entered.
void StartGameFromRoom(cWaitingRoom* room) {
  if (!gGameWorld) return;
  cGameWorld& world = *gGameWorld;
  sRoomData& data = world.RoomData;
  const int seatCount = gSendRecords.JoinGame.SeatCount > 0 && gSendRecords.JoinGame.SeatCount <= kSeatCount
                            ? gSendRecords.JoinGame.SeatCount
                            : kSeatCount;
  data.SeatCount = seatCount;
  data.SeatsHeld = 1;
  // The own seat's row: the board's set-up finds the local character by it, and the server's ready question
  // and clock echo come addressed to it until then.
  world.LocalSeat = IsSeat(room->OwnSeat) ? room->OwnSeat : 0;
  // The start command carries the server's start clock, which seeds the start placement.
  world.StartSeed = gSendRecords.RoomCommand.Argument;
  world.StartVehicle = room->Rules.StartVehicle;
  std::snprintf(data.MapFile, sizeof data.MapFile, gTransportMode == kTransportLobby ? "\\%s.ymd" : "%s.ymd",
                room->MapName.c_str());
  const int choice = room->Rules.TimeLimitIndex;
  data.TimeLimitChoice = choice;
  data.TimeLimitMs = choice < static_cast<int>(world.TimeLimits.size())
                         ? static_cast<int32_t>(static_cast<uint32_t>(world.TimeLimits[choice]) * 1000u)
                         : 0;
  data.StartMoneyGiven = room->StartMoneyGiven ? 1 : 0;
  // A room's rules are its own once one of their records came.
  world.RoomRules = room->Rules;
  world.RoomRulesKept = room->StartMoneyGiven ? 1 : 0;
  data.StartCash = room->StartCash;
  data.StartPoints = room->StartPoints;
  world.Seats = {};
  for (int seat = 0; seat < seatCount; ++seat) {
    const sRoomSeat& from = room->Seats[seat];
    sWorldSeat& to = world.Seats[seat];
    to.Seat = static_cast<uint8_t>(seat);
    to.Character = from.Character;
    to.Colour = from.Colour;
    to.Team = from.Team;
    to.Kind = from.Kind;
    to.Ready = from.Ready;
    std::memcpy(to.Name, from.Name, sizeof to.Name);
    to.Name[sizeof to.Name - 1] = 0;
  }
  room->Hidden = true;
  if (gTransportMode == kTransportLocal && gGameCoreHooks.LeaveLocalRoom) gGameCoreHooks.LeaveLocalRoom();
  ShellLog("game start: %d seats on %s, time limit %d ms", seatCount, data.MapFile, data.TimeLimitMs);
  if (gGameCoreHooks.EnterGameStart) gGameCoreHooks.EnterGameStart();
}

void CloseRoom(cWaitingRoom* room) {
  if (gTransportMode == kTransportLocal) {
    if (gGameCoreHooks.LeaveLocalRoom) gGameCoreHooks.LeaveLocalRoom();
    room->Close();
    cLocalClientListener::Delete();
    if (gGameCoreHooks.OpenSinglePlayerMenu) gGameCoreHooks.OpenSinglePlayerMenu();
    return;
  }
  room->Left = true;
}

}  // namespace

void BuildDrawPile(int32_t seed, bool strategy) {
  if (!gGameWorld) return;
  cGameWorld& world = *gGameWorld;
  int32_t count = 0;
  for (const sStepCardInfo& row : world.MoveCards) {
    const int32_t copies = strategy ? row.StrategyCount : row.FunCount;
    for (int32_t n = 0; n < copies && count < kDrawPileCapacity; ++n) {
      world.DrawPile[count++] = static_cast<int32_t>(&row - world.MoveCards.data());
    }
  }
  world.DrawPileCount = count;
  world.DrawPilePosition = 0;
  gDeckRandomState = static_cast<uint32_t>(seed);
  for (int32_t k = 0; k < count; ++k) {
    const uint32_t j = DeckRandom() % static_cast<uint32_t>(count);
    std::swap(world.DrawPile[k], world.DrawPile[j]);
  }
  gDeckRandomState = world.Now();
}

void OnCreateGameReply(const void* record) {
  const sCreateGame& reply = CopyIn(&gSendRecords.CreateGame, record);
  if (reply.Type == kCreated || reply.Type == kCreateFailed) {
    ShellLog("create game reply %u", reply.Type);
    if (reply.Type == kCreateFailed) {
      if (gGameCoreHooks.CreateGameRefused) gGameCoreHooks.CreateGameRefused();
    }
    return;
  }
  // A game loaded from a save slot answers with the request itself.
  if (reply.Type != kCreateFromSave || !gGameWorld) return;
  cLocalClientListener::New();
  gGameWorld->FromSave = 1;
  if (gGameCoreHooks.SavedGameLoaded) gGameCoreHooks.SavedGameLoaded(reply.Argument);
}

void OnJoinGameReply(const void* record) {
  const sJoinGame& reply = CopyIn(&gSendRecords.JoinGame, record);
  ShellLog("join reply %u seat %u", reply.Type, reply.Seat);
  if (gTransportMode == kTransportLocal) return;
  cWaitingRoom* room = gTransportMode == kTransportLan ? &gLanRoom : &gInternetRoom;
  if (gTransportMode == kTransportLobby && reply.Type == kJoinRequest) {
    room->JoinKey = reply.Carried25;
    SendJoinWithKey(room->JoinKey, reply.Carried21);
    return;
  }
  if (reply.Type == kJoined) {
    std::memcpy(room->JoinAddress, reply.Address, sizeof room->JoinAddress);
    room->JoinSeat = reply.Seat;
    room->JoinHost = reply.IsFirstSeat;
    room->JoinSeatCount = reply.SeatCount;
    room->JoinKind = static_cast<int8_t>(reply.SeatState);
    room->JoinTeam = static_cast<int8_t>(reply.Team);
    const uint32_t characters = gGameWorld && gGameWorld->Expansion ? 18 : 12;
    room->JoinCharacter = static_cast<int8_t>(engine::RandomBelow(characters));
    room->JoinColour = static_cast<int8_t>(reply.Colour);
    room->JoinState = 1;
  } else if (reply.Type == kJoinRoomFull) {
    room->JoinState = 2;
  } else if (gTransportMode == kTransportLan) {
    room->JoinState = 0;
  }
  // The Internet creation task waits for this answer.
  if (gTransportMode == kTransportLobby && gInternetScreens.CreationOpen &&
      (reply.Type == kJoined || reply.Type == kJoinRoomFull))
    gInternetScreens.ReplyStatus = reply.Type == kJoined ? 1 : 2;
}

void OnSeatLinkInfo(const void* record) {
  const sRoomSignal& signal = CopyIn(&gSendRecords.RoomSignal, record);
  cWaitingRoom* room = CurrentRoom();
  if (!room) return;
  if (signal.Flag == 0) {
    for (int seat = 0; seat < kSeatCount; ++seat) room->Seats[seat].LinkValue = signal.Values[seat];
  } else if (signal.Flag == 1 && gTransportMode == kTransportLobby) {
    // Every seat below the room's seat count, each probe blocking for up to its time-out.
    const int seats = std::min<int>(gSendRecords.JoinGame.SeatCount, kSeatCount);
    for (int seat = 0; seat < seats; ++seat) {
      const uint32_t address = signal.Values[seat];
      room->UpdateSeatPing(seat, &address);
    }
  }
}

void OnRoomChat(const void* record) {
  sRoomChat& chat = CopyIn(&gSendRecords.RoomChat, record);
  cWaitingRoom* room = CurrentRoom();
  if (!room) return;
  const size_t n = strnlen(chat.Text, sizeof chat.Text);
  room->AddChatLine(chat.Seat, chat.Text, n);
  ShellLog("room chat: %s", room->ChatLines.back().c_str());
  if (gGameCoreHooks.AddLine) gGameCoreHooks.AddLine(chat.Seat, room->ChatLines.back().c_str());
}

void OnSeatInfo(const void* record) {
  const sSeatInfo& info = CopyIn(&gSendRecords.SeatInfo, record);
  cWaitingRoom* room = CurrentRoom();
  // The server reports only the room's rows; a record for any other seat changes nothing.
  if (!room || info.SubCode != 0 || !IsSeat(info.Seat) || info.Seat >= room->SeatCount) return;
  sRoomSeat& seat = room->Seats[info.Seat];
  seat.Kind = info.State;
  seat.Team = info.Team;
  seat.Character = info.Character;
  seat.Colour = info.Colour;
  if (info.Ready != seat.Ready) ShellLog("seat %d ready %d", info.Seat, info.Ready);
  seat.Ready = info.Ready;
  const size_t n = strnlen(info.Name, sizeof info.Name - 1);
  std::memset(seat.Name, 0, sizeof seat.Name);
  std::memcpy(seat.Name, info.Name, n);
  if (gGameCoreHooks.UpdateSeatRow) gGameCoreHooks.UpdateSeatRow(info.Seat);
}

void OnRoomCommand(const void* record) {
  const sRoomCommand& command = CopyIn(&gSendRecords.RoomCommand, record);
  // The lobby closes the room of a game under way when the game's server is gone: the game ends and the
  // player is back in the lobby, whose link stays (a game already ending goes its own way).
  if (command.SubCode == kRoomClose && gTransportMode == kTransportLobby && (gGameStartTask || gBoardTask) &&
      !(gGameCoreHooks.EndScreenOpen && gGameCoreHooks.EndScreenOpen())) {
    ShellLog("the game's server is gone");
    if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(kEndScreenServerGone, -1);
    return;
  }
  cWaitingRoom* room = CurrentRoom();
  // The lobby's close of a game's room carries why the game ended (its refusal code); the game's server
  // itself sends none.
  const bool serverGone = command.SubCode == kRoomClose && gTransportMode == kTransportLobby &&
                          command.Argument == net::lobby::kRefusedGameServerGone;
  if (!room) {
    // The lobby closes the room it made for a create or a join whose seat has not come yet: no seat will
    // come.
    if (command.SubCode == kRoomClose && gTransportMode == kTransportLobby)
      EndCreation(command.Argument == 0 ? InternetGameText(eInternetGameText::kGameServerGone)
                                        : LobbyRefusalText(command.Argument));
    return;
  }
  const bool network = gTransportMode != kTransportLocal;
  switch (command.SubCode) {
    case kRoomLeave:
      if (network) room->Left = true;
      break;
    case kRoomClose:
      // The room is left with the message when its game's server is gone under it.
      if (serverGone) room->LeftMessage = InternetGameText(eInternetGameText::kGameServerGone);
      CloseRoom(room);
      break;
    case kRoomStart:
      StartGameFromRoom(room);
      break;
    case kRoomLeaveGame:
      if (gTransportMode == kTransportLobby && g_pIClient) g_pIClient->LeaveGame();
      break;
    case kRoomNotReady:
      // The start may be pressed again; the local room, too, gets its panel's input back.
      if (network) ShowBox(kNotReadyText);
      room->StartPressed = 0;
      break;
    case kRoomTeamTable:
      std::memcpy(room->TeamSizes.data(), command.Table, sizeof command.Table);
      if (gGameCoreHooks.UpdateSeatButtons) gGameCoreHooks.UpdateSeatButtons();
      break;
    case kRoomTeamFull:
      ShowBox(kTeamRefusedText);
      break;
    case kRoomRemovePlayer:
      if (network) room->State = 2;
      break;
    case kRoomNewTeam:
      if (network) room->State = 1;
      break;
    case kRoomColourTable:
      std::memcpy(room->ColoursInUse.data(), command.Table, sizeof command.Table);
      if (gGameCoreHooks.UpdateColorButtons) gGameCoreHooks.UpdateColorButtons();
      break;
    case kRoomColourTaken:
      if (network) ShowBox(kColourRefusedText);
      break;
    case kRoomDeckSeed:
      if (gTransportMode != kTransportLobby) BuildDrawPile(command.Argument, room->Rules.GameType == 1);
      break;
    default:
      break;
  }
}

void OnRoomRules(const void* record) {
  const sRoomRules& rules = CopyIn(&gSendRecords.RoomRules, record);
  cWaitingRoom* room = CurrentRoom();
  if (!room || rules.Flag > 1) return;
  room->Rules = rules;
  // An answer gives one seat's amounts, a change of the rules every seat's.
  constexpr uint8_t kRulesAnswer = 0;
  sMapScenario& scenario = gMapPreview.Scenario;
  for (int seat = 0; seat < kSeatCount; ++seat) {
    if (rules.Flag == kRulesAnswer && seat != rules.Seat) continue;
    room->StartCash[static_cast<size_t>(seat)] = rules.StartCash;
    room->StartPoints[static_cast<size_t>(seat)] = rules.StartPoints;
    room->StartMoneyGiven = true;
    if (seat >= room->SeatCount) continue;
    scenario.PlayerSlots[seat].SlotCash = static_cast<uint32_t>(rules.StartCash);
    scenario.PlayerSlots[seat].SlotPoints = static_cast<uint32_t>(rules.StartPoints);
  }
  scenario.GameType = rules.GameType;
  scenario.WinCondition = rules.WinCondition;
  scenario.FinishLaps = static_cast<uint32_t>(static_cast<uint8_t>(rules.FinishLaps));
  scenario.GameTimeIndex = rules.TimeLimitIndex;
  scenario.Difficulty = rules.Difficulty;
  if (gGameCoreHooks.RefreshGameInfo) gGameCoreHooks.RefreshGameInfo();
}

}  // namespace client
