// The server's game actions in the client world: the lottery, the hospital and the jail, insurance,
// points, the magic house, lot states, players leaving, saved games, the pause, and re-placements.
#include "client/net/game_actions.h"

#include <cstdio>
#include <cstring>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/net/game_action_hooks.h"
#include "client/net/message_queue.h"
#include "client/net/send_records.h"
#include "client/players/character_lines.h"
#include "client/players/money_text.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/end_screen_modes.h"
#include "client/world/game_world.h"
#include "mapdoc/map_grid.h"

namespace client {

namespace {

using namespace localserver;

// Frame numbers handed to ShowPopupNote for the notes below.
constexpr int kFrame0 = 0;
constexpr int kFrame1 = 1;
// Character 6's lottery win plays this sound instead of its own line's (kept as specified).
constexpr int32_t kLotteryWinSoundCharacter6 = 289;
constexpr int32_t kLotteryNoteSound = 154;
constexpr int32_t kMagicHouseSound = 153;
// The magic-house jail record carries only the release time, so the jail's start time is set this
// far before it.
constexpr int32_t kMagicHouseJailLead = 22000;
// Magic-house person rows that are accepted. Rows at or past kPersonKinds but below this limit get
// the reserved text.
constexpr int32_t kPersonRows = 16;
// The GameKind value for which GameOver opens the mission's end screen.
constexpr int32_t kMissionGame = 1;

// Records pack seat pairs and cells as two signed 16-bit halves. For example, 0x0003FFFF gives
// High 3 and Low -1.
int32_t High(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
}

int32_t Low(int32_t word) {
  return static_cast<int16_t>(static_cast<uint32_t>(word) & 0xFFFF);
}

// A seat out of range, or an empty seat, gives null, and the callers drop the record. gGameWorld
// must be set, which OnGameAction checks before any handler runs.
cPLAYER* PlayerAt(int32_t seat) {
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

bool IsLocal(const cPLAYER* player) {
  return player && player == gGameWorld->LocalPlayer;
}

// Up to three strings are formatted into 256 bytes; snprintf cuts longer text. Unused arguments
// default to empty strings, so every %s in the format still gets a valid pointer.
void Note(int frame, const char* format, const char* first, const char* second = "", const char* third = "") {
  char text[256];
  std::snprintf(text, sizeof text, format, first, second, third);
  ShowPopupNote(gShareBank, text, frame, 0);
}

void SoundAt(int32_t sound, const cPLAYER& player) {
  PlaySoundAt(sound, player.PixelX, player.PixelY);
}

// A cell the map has.
bool OnMap(int32_t x, int32_t y) {
  // False while the world has no map, so cell-based records are dropped until a map exists.
  const cZANDMAP* map = gGameWorld->Map.get();
  return map && map->Grid.Contains(x, y);
}

// Cash is set from every ticket answer. The sound plays only on a win, and the prize note shows
// only for the local player.
void LotteryPrize(const sLotteryTicketEvent& ticket) {
  cPLAYER* player = PlayerAt(ticket.Seat);
  if (!player) return;
  player->Block.Cash = ticket.Cash;
  if (ticket.Won == 0) return;
  const int32_t character = player->Block.CharacterIndex;
  SoundAt(character == 6 ? kLotteryWinSoundCharacter6 : CharacterLineSound(character, kLineLotteryWin),
          *player);
  if (!IsLocal(player)) return;
  const cMoneyText prize(ticket.Prize, 0);
  Note(kFrame0, PlayerText(ePlayerText::kLotteryWin), prize.GetText());
  SoundAt(kLotteryNoteSound, *player);
}

// The higher bits of the high word mean nothing.
void LotteryState(const sLotteryStateEvent& state) {
  cGameWorld& world = *gGameWorld;
  world.LotteryPool = static_cast<uint64_t>(int64_t{state.PrizePool});
  // SoldHigh supplies bits 32 to 35 above SoldLow, and bit n of the result marks number n as sold.
  // For example, SoldLow 5 with SoldHigh 0 marks numbers 0 and 2.
  const uint64_t sold = state.SoldLow | uint64_t{state.SoldHigh & 0xF} << 32;
  for (int n = 0; n < localserver::kLotteryNumbers; ++n)
    world.Lottery.Sold[static_cast<size_t>(n)] = sold >> n & 1;
  if (gGameActionHooks.LotteryNumbers) gGameActionHooks.LotteryNumbers();
}

// The ride to the jail or the hospital.
void SendAway(const sSentAwayEvent& sent, bool jail) {
  // Cell packs x in its high half and y in its low half. A missing player or an off-map cell drops
  // the record; otherwise Interrupt makes the player re-read its events after the move.
  cPLAYER* player = PlayerAt(sent.Seat);
  const int32_t x = High(sent.Cell);
  const int32_t y = Low(sent.Cell);
  if (!player || !OnMap(x, y)) return;
  if (jail) {
    player->SendToJail(sent.ReleaseTime, sent.StartTime, x, y, -1);
  } else {
    player->SendToHospital(sent.ReleaseTime, sent.StartTime, x, y, -1);
  }
  Interrupt(*player);
}

// Another player framed the seat; its stay grows.
void StayExtended(const sStayLengthenedEvent& lengthened, int32_t condition, ePlayerText text) {
  // Both seats must be valid. The release time is converted with LocalTime before it is stored as
  // ConditionEnd, and the actor's points are replaced by the server's count.
  cPLAYER* player = PlayerAt(lengthened.Seat);
  cPLAYER* actor = PlayerAt(lengthened.ActorSeat);
  if (!player || !actor) return;
  player->Block.Condition = condition;
  player->Block.ConditionEnd = static_cast<int32_t>(gGameWorld->LocalTime(lengthened.ReleaseTime));
  actor->Block.Points = lengthened.ActorPoints;
  if (IsLocal(player)) Note(kFrame1, PlayerText(text), actor->Name);
}

// Another player ended the seat's stay.
void StayEnded(const sStayEndedEvent& ended, bool jail) {
  cPLAYER* player = PlayerAt(ended.Seat);
  cPLAYER* actor = PlayerAt(ended.ActorSeat);
  if (!player || !actor) return;
  if (jail) {
    player->ReleaseFromJail();
  } else {
    player->Discharge();
  }
  actor->Block.Points = ended.ActorPoints;
  if (IsLocal(player))
    Note(kFrame1, PlayerText(jail ? ePlayerText::kBailed : ePlayerText::kDischarged), actor->Name);
}

// A null player changes nothing. InsuranceEnd goes through LocalTime in the same way as the stay
// ends.
void Insurance(cPLAYER* player, int32_t insuranceEnd, int32_t cash, int32_t deposit) {
  if (!player) return;
  player->Block.Cash = cash;
  player->Block.Deposit = deposit;
  player->Block.InsuranceEnd = static_cast<int32_t>(gGameWorld->LocalTime(insuranceEnd));
}

// Rows below kPersonKinds map to consecutive texts starting at kPersonNearest; higher rows share
// the reserved text.
const char* PersonText(int32_t row) {
  if (row < sMagicHouseEvent::kPersonKinds) {
    return PlayerText(static_cast<ePlayerText>(static_cast<int>(ePlayerText::kPersonNearest) + row));
  }
  return PlayerText(ePlayerText::kPersonReserved);
}

// Returns an empty string for a negative or out-of-range kind, so kind -1 prints nothing.
const char* ItemName(bool card, int32_t kind) {
  const cGameWorld& world = *gGameWorld;
  if (kind < 0) return "";
  if (card) return kind < kCardKinds ? RuleText(world.Cards[static_cast<size_t>(kind)].Name) : "";
  return kind < kToolKinds ? RuleText(world.Tools[static_cast<size_t>(kind)].Name) : "";
}

bool KnownKind(bool card, int32_t kind) {
  // Kind -1 passes alongside the real kinds, so the magic house can write -1 into a slot.
  return kind >= -1 && kind < (card ? kCardKinds : kToolKinds);
}

void MagicHouseItem(const sMagicHouseEvent& event, const char* person) {
  const bool card = event.Result == sMagicHouseEvent::kCard;
  const sMagicHouseEvent::sItem& item = event.Item;
  // Seats packs the recipient in the high half and the visitor in the low half. A null slot, a
  // missing visitor or an unknown kind drops the record before any slot changes.
  cPLAYER* recipient = PlayerAt(High(item.Seats));
  cPLAYER* visitor = PlayerAt(Low(item.Seats));
  int32_t* slot =
      recipient ? (card ? recipient->CardSlot(item.Slot) : recipient->ToolSlot(item.Slot)) : nullptr;
  if (!slot || !visitor || !KnownKind(card, item.Kind)) return;
  *slot = item.Kind;
  if (!IsLocal(recipient)) return;
  Note(kFrame1, PlayerText(ePlayerText::kMagicHouseItem), visitor->Name, person, ItemName(card, item.Kind));
  SoundAt(kMagicHouseSound, *recipient);
}

void MagicHouseTurnRound(const sMagicHouseEvent::sTurnRound& turn, const char* person) {
  cPLAYER* player = PlayerAt(turn.Seat);
  cPLAYER* visitor = PlayerAt(turn.Visitor);
  if (!player || !visitor) return;
  // The facing alone: a player in a condition keeps its look.
  player->Facing = player->SavedFacing = turn.Facing & 3;
  player->StepPhase = 0;
  // The standing pose is set only for a player with no condition who is not under the death god.
  if (player->Block.Condition == kConditionNone && player->Block.God != kGodDeath)
    player->SetPose(cPLAYER::kStandingPose);
  if (IsLocal(player)) {
    Note(kFrame0, PlayerText(ePlayerText::kMagicHouseTurn), visitor->Name, person);
    SoundAt(kMagicHouseSound, *player);
  }
  Interrupt(*player);
}

void MagicHouseJail(const sMagicHouseEvent::sJail& jail, const char* person) {
  cPLAYER* player = PlayerAt(High(jail.Seats));
  cPLAYER* visitor = PlayerAt(Low(jail.Seats));
  const int32_t x = High(jail.Cell);
  const int32_t y = Low(jail.Cell);
  if (!player || !visitor || !OnMap(x, y)) return;
  // The local player's dialogs close before the jail takes effect.
  if (IsLocal(player) && gPlayerHooks.CloseDialogs) gPlayerHooks.CloseDialogs();
  // Subtracting as unsigned makes a release time below the lead wrap around instead of overflowing
  // a signed int.
  const int32_t start = static_cast<int32_t>(static_cast<uint32_t>(jail.ReleaseTime) - kMagicHouseJailLead);
  player->SendToJail(jail.ReleaseTime, start, x, y, -1);
  if (IsLocal(player)) Note(kFrame0, PlayerText(ePlayerText::kMagicHouseJail), visitor->Name, person);
  Interrupt(*player);
}

void MagicHouse(const sMagicHouseEvent& event) {
  // A person row outside 0..15 drops the whole record, and unknown results do nothing.
  if (event.Person < 0 || event.Person >= kPersonRows) return;
  const char* person = PersonText(event.Person);
  switch (event.Result) {
    case sMagicHouseEvent::kCard:
    case sMagicHouseEvent::kTool:
      MagicHouseItem(event, person);
      break;
    case sMagicHouseEvent::kTurnRound:
      MagicHouseTurnRound(event.TurnRound, person);
      break;
    case sMagicHouseEvent::kJail:
      MagicHouseJail(event.Jail, person);
      break;
    default:
      break;
  }
}

// Every lot of the street still in that state since that stamp becomes plain.
void LotStateEnded(const sLotStateEvent& ended) {
  cBUILDIN* lot = ended.Lot >= 0 ? LotAt(ended.Lot) : nullptr;
  if (!lot) return;
  // Walks the street's chain from its first lot, or takes the lot alone when there is no chain.
  // Only lots whose flags and end both match the record are cleared, so a lot that has taken a
  // newer state keeps it.
  for (cBUILDIN* each = lot->ChainFirst ? lot->ChainFirst : lot; each; each = each->ChainNext) {
    if (each->StateFlags != static_cast<uint32_t>(ended.State) || each->StateEnd != ended.StateEnd) continue;
    each->StateFlags = 0;
    each->StateEnd = 0;
    each->RefreshPictures();
  }
}

void PlayerLeaves(const sSeatEvent& left) {
  cPLAYER* player = PlayerAt(left.Seat);
  // A player no longer InGame is skipped, so a second leave record does nothing. The result hook
  // sees the player before LeavePlay and RemovePlayerAssets run.
  if (!player || !player->InGame) return;
  if (gPlayerHooks.AddPlayerResult) gPlayerHooks.AddPlayerResult(player, 0);
  player->LeavePlay();
  RemovePlayerAssets(player);
  Note(kFrame0, PlayerText(ePlayerText::kLeftGame), player->Name);
}

void Replace(const sGameActionPlacement& p) {
  cPLAYER* player = PlayerAt(p.Seat);
  if (!player || !OnMap(p.CellX, p.CellY)) return;
  // The player leaves its old cell unless it is lifted and not yet landing, or already has a
  // destination cell. It then enters the new one.
  if (!(player->Lifted == 1 && player->Landing == 0) && player->DestinationCell == -1) player->LeaveCell();
  player->CellX = p.CellX;
  player->CellY = p.CellY;
  player->EnterCell();
  player->Facing = p.Facing & 3;
  player->SavedFacing = p.SavedFacing & 3;
  player->ServerClockMark = p.ClockMark;
  player->Block.LevelSteps = p.LevelSteps;
  player->Block.Level = p.Level;
  // All walking and lifting state is cleared so the player stands on the new cell, and its pixel
  // position is taken from that cell.
  player->WalkCounter = 0;
  player->DestinationCell = -1;
  player->DestinationTime = 0;
  player->Lifted = player->Landing = 0;
  player->MotionFlags = 0;
  player->EventsChanged = 1;
  player->PixelX = mapdoc::CellPictureX(p.CellX);
  player->PixelY = mapdoc::CellPictureY(p.CellY);
  if (player->Block.Condition == kConditionNone && player->Block.God != kGodDeath)
    player->SetPose(cPLAYER::kStandingPose);
  player->PlaceView();
}

}  // namespace

void GameOver() {
  // Needs a world, since it is reached from OnGameAction only after the world check.
  cGameWorld& world = *gGameWorld;
  if (gPlayerHooks.AddPlayerResult) gPlayerHooks.AddPlayerResult(world.LocalPlayer, 0);
  if (gPlayerHooks.OpenEndScreen)
    gPlayerHooks.OpenEndScreen(world.GameKind == kMissionGame ? kEndScreenMissionLost : kEndScreenLost, -1);
}

void Interrupt(cPLAYER& player) {
  // The cut point is the stamp of the next queued message, or the world's current stamp when the
  // queue is empty.
  const int32_t stamp = gMessageQueue.empty() ? gGameWorld->EventStamp : gMessageQueue.front().Stamp;
  player.CutPendingEvents(stamp);
  player.EventsChanged = 1;
}

void OnGameAction(const sGameAction& received) {
  if (!gGameWorld) return;
  // The handlers below read this copy, not received. The next send request reuses the same record.
  sGameAction& record = gSendRecords.GameAction;
  std::memcpy(&record, &received, sizeof record);
  cGameWorld& world = *gGameWorld;
  switch (record.Code) {
    case kLotteryTicket:
      LotteryPrize(record.LotteryTicket);
      break;
    case kLotteryState:
      LotteryState(record.LotteryState);
      break;
    case kSendToJail:
      SendAway(record.SentAway, true);
      break;
    case kLengthenJail:
      StayExtended(record.StayLengthened, kConditionJail, ePlayerText::kJailExtended);
      break;
    case kBailOut:
      StayEnded(record.StayEnded, true);
      break;
    case kSendToHospital:
      SendAway(record.SentAway, false);
      break;
    case kLengthenHospital:
      StayExtended(record.StayLengthened, kConditionHospital, ePlayerText::kHospitalExtended);
      break;
    case kDischarge:
      StayEnded(record.StayEnded, false);
      break;
    case kInsurance: {
      const sInsuranceEvent& taken = record.Insurance;
      // The prize pool is updated only when the seat is valid; kSeatInsurance leaves the pool
      // alone.
      if (!PlayerAt(taken.Seat)) break;
      world.LotteryPool = static_cast<uint64_t>(int64_t{taken.PrizePool});
      Insurance(PlayerAt(taken.Seat), taken.InsuranceEnd, taken.Cash, taken.Deposit);
      break;
    }
    case kSeatInsurance: {
      const sSeatInsuranceEvent& insured = record.SeatInsurance;
      Insurance(PlayerAt(insured.Seat), insured.InsuranceEnd, insured.Cash, insured.Deposit);
      break;
    }
    case kMagicHouse:
      MagicHouse(record.MagicHouse);
      break;
    case kPointsRoll:
      if (cPLAYER* player = PlayerAt(record.PointsRoll.Seat)) {
        player->Block.Points = record.PointsRoll.Points;
        player->Block.StoredPoints = record.PointsRoll.StoredPoints;
      }
      break;
    case kUseSkill:
    case kSkillRefused:
    case kUseCard:
    case kCardRefused:
    case kUseTool:
      // Item results and refusals go to the panel hook as they are.
      if (gGameActionHooks.ItemResult) gGameActionHooks.ItemResult(record);
      break;
    case kLotStateEnds:
      LotStateEnded(record.LotState);
      break;
    case kQuitGame:
      GameOver();
      break;
    case kPlayerLeaves:
      PlayerLeaves(record.SeatEvent);
      break;
    case kSaveGame:
    case kLoadGame:
      if (gGameActionHooks.SavedGame) gGameActionHooks.SavedGame(record.Code, record.SaveSlot.Slot);
      break;
    case kCloseForLoad:
      if (gPlayerHooks.OpenEndScreen) gPlayerHooks.OpenEndScreen(kEndScreenLoadInGame, record.SaveSlot.Slot);
      break;
    case kPauseGame:
      // Pause and resume act only in a local game; other transports ignore them.
      if (gTransportMode == kTransportLocal && gPlayerHooks.OpenEndScreen)
        gPlayerHooks.OpenEndScreen(kEndScreenPause, -1);
      break;
    case kResumeGame:
      if (gTransportMode == kTransportLocal) world.PauseClock(0);
      break;
    case kPlacePlayer:
      Replace(record.Placement);
      break;
    default:
      break;
  }
}

}  // namespace client
