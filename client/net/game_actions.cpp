// The server's game actions in the client world: the lottery, the hospital and the jail, insurance,
// points, the magic house, lot states, players leaving, saved games, the pause, and re-placements.
#include "client/net/game_actions.h"

#include <cstdio>
#include <cstring>

#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/map/board_map.h"
#include "client/net/game_action_hooks.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/play/game_end_screen.h"
#include "client/play/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using namespace localserver;

constexpr int kFrame0 = 0;
constexpr int kFrame1 = 1;
constexpr int32_t kLotteryWinSound = 168;
constexpr int32_t kLotteryWinSoundCharacter6 = 289;
constexpr int32_t kCharacterSoundStride = 20;
constexpr int32_t kLotteryNoteSound = 154;
constexpr int32_t kMagicHouseSound = 153;
constexpr int32_t kMagicHouseJailLead = 22000;
constexpr int32_t kPersonRows = 16;
constexpr int32_t kNamedPersons = 10;
constexpr int32_t kDeathGod = 4;
constexpr int32_t kMissionGame = 1;
constexpr int kEndScreenGameOver = 1;
constexpr int kEndScreenMissionOver = 3;
constexpr int kEndScreenLoad = 5;
constexpr int kEndScreenPause = 7;

// The record's fields by byte offset: +5, +9, +13, +17 and the 16-bit +21.
struct sFields {
  int32_t At5, At9, At13, At17;
  int32_t At21;
};

sFields FieldsOf(const sGameAction& record) {
  return {record.B.Args[0], record.B.Args[1], record.B.Args[2], record.B.Args[3], record.B.LastArg};
}

int32_t High(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

int32_t Low(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

cPLAYER* PlayerAt(int32_t seat) {
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

bool IsLocal(const cPLAYER* player) {
  return player && player == gGameWorld->LocalPlayer;
}

void Note(int frame, const char* format, const char* first, const char* second = "", const char* third = "") {
  char text[256];
  std::snprintf(text, sizeof text, format, first, second, third);
  ShowPopupNote(gShareBank, text, frame, 0);
}

void SoundAt(int32_t sound, const cPLAYER& player) {
  PlaySoundAt(sound, player.PixelX, player.PixelY);
}

// The player's pending events are cut up to the record next in the queue; it looks at its events again.
void Interrupt(cPLAYER& player) {
  const int32_t stamp = gMessageQueue.empty() ? gGameWorld->EventStamp : gMessageQueue.front().Stamp;
  player.CutPendingEvents(stamp);
  player.EventsChanged = 1;
}

// A cell the map has.
bool OnMap(int32_t x, int32_t y) {
  const cZANDMAP* map = gGameWorld->Map.get();
  return map && map->Grid.Contains(x, y);
}

void LotteryPrize(const sFields& f) {
  cPLAYER* player = PlayerAt(f.At21);
  if (!player) return;
  player->Block.Cash = f.At17;
  if (f.At13 == 0) return;
  const int32_t character = player->Block.CharacterIndex;
  SoundAt(character == 6 ? kLotteryWinSoundCharacter6 : kLotteryWinSound + kCharacterSoundStride * character,
          *player);
  if (!IsLocal(player)) return;
  const cMoneyText prize(f.At9, 0);
  Note(kFrame0, PlayerText(ePlayerText::kLotteryWin), prize.GetText());
  SoundAt(kLotteryNoteSound, *player);
}

// Bits 0-31 of +9 and the low four bits of +13 are the 36 numbers; the higher bits of +13 mean nothing.
void LotteryState(const sFields& f) {
  cGameWorld& world = *gGameWorld;
  world.LotteryPool = static_cast<uint64_t>(int64_t{f.At5});
  const uint64_t sold = static_cast<uint32_t>(f.At9) | uint64_t{static_cast<uint32_t>(f.At13) & 0xF} << 32;
  for (int n = 0; n < kLotteryNumbers; ++n) world.Lottery.Sold[static_cast<size_t>(n)] = sold >> n & 1;
  if (gGameActionHooks.LotteryNumbers) gGameActionHooks.LotteryNumbers();
}

// Codes 11 and 21: the ride to the jail or the hospital.
void SendAway(const sFields& f, bool jail) {
  cPLAYER* player = PlayerAt(f.At5);
  if (!player || !OnMap(High(f.At17), Low(f.At17))) return;
  if (jail) {
    player->SendToJail(f.At13, f.At9, High(f.At17), Low(f.At17), -1);
  } else {
    player->SendToHospital(f.At13, f.At9, High(f.At17), Low(f.At17), -1);
  }
  Interrupt(*player);
}

// Codes 12 and 22: another player framed the seat; its stay grows.
void StayExtended(const sFields& f, int32_t condition, ePlayerText text) {
  cPLAYER* player = PlayerAt(f.At5);
  cPLAYER* actor = PlayerAt(f.At13);
  if (!player || !actor) return;
  player->Block.Condition = condition;
  player->Block.ConditionEnd = static_cast<int32_t>(gGameWorld->LocalTime(f.At9));
  actor->Block.Points = f.At17;
  if (IsLocal(player)) Note(kFrame1, PlayerText(text), actor->Name);
}

// Codes 13 and 23: another player ended the seat's stay.
void StayEnded(const sFields& f, bool jail) {
  cPLAYER* player = PlayerAt(f.At5);
  cPLAYER* actor = PlayerAt(f.At9);
  if (!player || !actor) return;
  if (jail) {
    player->ReleaseFromJail();
  } else {
    player->Discharge();
  }
  actor->Block.Points = f.At13;
  if (IsLocal(player))
    Note(kFrame1, PlayerText(jail ? ePlayerText::kBailed : ePlayerText::kDischarged), actor->Name);
}

void Insurance(cPLAYER* player, const sFields& f) {
  if (!player) return;
  player->Block.Cash = f.At13;
  player->Block.Deposit = f.At17;
  player->Block.InsuranceEnd = static_cast<int32_t>(gGameWorld->LocalTime(f.At9));
}

const char* PersonText(int32_t row) {
  if (row < kNamedPersons) {
    return PlayerText(static_cast<ePlayerText>(static_cast<int>(ePlayerText::kPersonNearest) + row));
  }
  return PlayerText(ePlayerText::kPersonReserved);
}

const char* ItemName(bool card, int32_t kind) {
  const cGameWorld& world = *gGameWorld;
  if (kind < 0) return "";
  if (card) return kind < kCardKinds ? RuleText(world.Cards[static_cast<size_t>(kind)].Name) : "";
  return kind < kToolKinds ? RuleText(world.Tools[static_cast<size_t>(kind)].Name) : "";
}

bool KnownKind(bool card, int32_t kind) {
  return kind >= -1 && kind < (card ? kCardKinds : kToolKinds);
}

void MagicHouse(const sFields& f) {
  if (f.At21 < 0 || f.At21 >= kPersonRows) return;
  const char* person = PersonText(f.At21);
  switch (f.At5) {
    case 0:
    case 1: {
      const bool card = f.At5 == 0;
      cPLAYER* recipient = PlayerAt(High(f.At17));
      cPLAYER* visitor = PlayerAt(Low(f.At17));
      int32_t* slot = recipient ? (card ? recipient->CardSlot(f.At9) : recipient->ToolSlot(f.At9)) : nullptr;
      if (!slot || !visitor || !KnownKind(card, f.At13)) return;
      *slot = f.At13;
      if (!IsLocal(recipient)) return;
      Note(kFrame1, PlayerText(ePlayerText::kMagicHouseItem), visitor->Name, person, ItemName(card, f.At13));
      SoundAt(kMagicHouseSound, *recipient);
      break;
    }
    case 2: {
      cPLAYER* player = PlayerAt(f.At9);
      cPLAYER* visitor = PlayerAt(f.At17);
      if (!player || !visitor) return;
      // The facing alone: a player in a condition keeps its look.
      player->Facing = player->SavedFacing = f.At13 & 3;
      player->StepPhase = 0;
      if (player->Block.Condition == kConditionNone && player->Block.God != kDeathGod) player->SetPose('e');
      if (IsLocal(player)) {
        Note(kFrame0, PlayerText(ePlayerText::kMagicHouseTurn), visitor->Name, person);
        SoundAt(kMagicHouseSound, *player);
      }
      Interrupt(*player);
      break;
    }
    case 3: {
      cPLAYER* player = PlayerAt(High(f.At9));
      cPLAYER* visitor = PlayerAt(Low(f.At9));
      if (!player || !visitor || !OnMap(High(f.At17), Low(f.At17))) return;
      if (IsLocal(player) && gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
      const int32_t start = static_cast<int32_t>(static_cast<uint32_t>(f.At13) - kMagicHouseJailLead);
      player->SendToJail(f.At13, start, High(f.At17), Low(f.At17), -1);
      if (IsLocal(player)) Note(kFrame0, PlayerText(ePlayerText::kMagicHouseJail), visitor->Name, person);
      Interrupt(*player);
      break;
    }
    default:
      break;
  }
}

// Every lot of the street still in that state since that stamp becomes plain.
void LotStateEnded(const sFields& f) {
  cBUILDIN* lot = f.At5 >= 0 ? LotAt(f.At5) : nullptr;
  if (!lot) return;
  for (cBUILDIN* each = lot->ChainFirst ? lot->ChainFirst : lot; each; each = each->ChainNext) {
    if (each->StateFlags != static_cast<uint32_t>(f.At9) || each->StateEnd != f.At13) continue;
    each->StateFlags = 0;
    each->StateEnd = 0;
    each->RefreshPictures();
  }
}

void GameOver() {
  cGameWorld& world = *gGameWorld;
  if (gGameActionHooks.AddPlayerResult) gGameActionHooks.AddPlayerResult(world.LocalPlayer, 0);
  cGameEndScreen::New(world.GameKind == kMissionGame ? kEndScreenMissionOver : kEndScreenGameOver, -1);
}

void PlayerLeaves(const sFields& f) {
  cPLAYER* player = PlayerAt(f.At21);
  if (!player || !player->InGame) return;
  if (gGameActionHooks.AddPlayerResult) gGameActionHooks.AddPlayerResult(player, 0);
  player->LeavePlay();
  RemovePlayerAssets(player);
  Note(kFrame0, PlayerText(ePlayerText::kLeftGame), player->Name);
}

void Replace(const sGameActionPlacement& p) {
  cPLAYER* player = PlayerAt(p.Seat);
  if (!player || !OnMap(p.CellX, p.CellY)) return;
  if (!(player->Lifted == 1 && player->Landing == 0) && player->DestinationCell == -1) player->LeaveCell();
  player->CellX = p.CellX;
  player->CellY = p.CellY;
  player->EnterCell();
  player->Facing = p.Facing & 3;
  player->SavedFacing = p.SavedFacing & 3;
  player->ServerClockMark = p.ClockMark;
  player->Block.LevelSteps = p.LevelSteps;
  player->Block.Level = p.Level;
  player->WalkCounter = 0;
  player->DestinationCell = -1;
  player->DestinationTime = 0;
  player->Lifted = player->Landing = 0;
  player->MotionFlags = 0;
  player->EventsChanged = 1;
  player->PixelX = mapdoc::CellPictureX(p.CellX);
  player->PixelY = mapdoc::CellPictureY(p.CellY);
  if (player->Block.Condition == kConditionNone && player->Block.God != kDeathGod) player->SetPose('e');
  player->PlaceView();
}

}  // namespace

void OnGameAction(const sGameAction& received) {
  if (!gGameWorld) return;
  sGameAction& record = gSendRecords.GameAction;
  std::memcpy(&record, &received, sizeof record);
  cGameWorld& world = *gGameWorld;
  const sFields f = FieldsOf(record);
  switch (record.Code) {
    case 2:
      LotteryPrize(f);
      break;
    case 3:
      LotteryState(f);
      break;
    case 11:
      SendAway(f, true);
      break;
    case 12:
      StayExtended(f, kConditionJail, ePlayerText::kJailExtended);
      break;
    case 13:
      StayEnded(f, true);
      break;
    case 21:
      SendAway(f, false);
      break;
    case 22:
      StayExtended(f, kConditionHospital, ePlayerText::kHospitalExtended);
      break;
    case 23:
      StayEnded(f, false);
      break;
    case 31:
      if (!PlayerAt(f.At21)) break;
      world.LotteryPool = static_cast<uint64_t>(int64_t{f.At5});
      Insurance(PlayerAt(f.At21), f);
      break;
    case 32:
      Insurance(PlayerAt(f.At5), f);
      break;
    case 40:
      MagicHouse(f);
      break;
    case 50:
      if (cPLAYER* player = PlayerAt(f.At5)) {
        player->Block.Points = f.At9;
        player->Block.StoredPoints = f.At13;
      }
      break;
    case 60:
    case 61:
    case 70:
    case 71:
    case 80:
      if (gGameActionHooks.ItemResult) gGameActionHooks.ItemResult(record);
      break;
    case 90:
      LotStateEnded(f);
      break;
    case 100:
      GameOver();
      break;
    case 101:
      PlayerLeaves(f);
      break;
    case 110:
    case 127:
      if (gGameActionHooks.SavedGame) gGameActionHooks.SavedGame(record.Code, f.At5);
      break;
    case 120:
      cGameEndScreen::New(kEndScreenLoad, f.At5);
      break;
    case 121:
      if (gTransportMode == 0) cGameEndScreen::New(kEndScreenPause, -1);
      break;
    case 122:
      if (gTransportMode == 0) world.PauseClock(0);
      break;
    case 125:
      Replace(record.Placement);
      break;
    default:
      break;
  }
}

}  // namespace client
