// The server's player statistics and relayed chat lines in the client world.
#include <cstdio>
#include <cstring>

#include "client/board/lot.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/net/game_action_hooks.h"
#include "client/net/game_actions.h"
#include "client/net/send_records.h"
#include "client/players/character_lines.h"
#include "client/players/player.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "localserver/protocol/player_stat_codes.h"

namespace client {

namespace {

using namespace localserver;

constexpr int kFrame0 = 0;
// The field's last byte is left out; the copy is closed with a zero so the text ends inside the
// field even when the sender sent none.
constexpr size_t kChatTextBytes = sizeof(sRelayMessage::Text) - 1;

cPLAYER* PlayerAt(int32_t seat) {
  // A seat outside the table gives null; callers pass the seat byte as signed, so 255 is -1 and
  // gives null too.
  if (seat < 0 || seat >= kSeatCount) return nullptr;
  return gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
}

// The player's word of a statistic code, or null for a code that names none.
int32_t* PlayerWord(cPLAYER& player, uint8_t code) {
  sPlayerBlock& block = player.Block;
  switch (code) {
    case kStatFramingPoints:
      return &block.FramingPoints;
    case kStatFramingScore:
      return &block.FramingScore;
    case kStatLevel:
      return &block.Level;
    case kStatLevelSteps:
      return &block.LevelSteps;
    case kStatFacing:
      return &player.Facing;
    case kStatInsuranceEnd:
      return &block.InsuranceEnd;  // as sent, unlike the game action's
    case kStatCash:
      return &block.Cash;
    case kStatDeposit:
      return &block.Deposit;
    case kStatPoints:
      return &block.Points;
    case kStatStoredPoints:
      return &block.StoredPoints;
    case kStatEnergy:
      return &block.Energy;
    case kStatLotsOwned:
      return &player.LotsOwned;
    case kStatHouseFloors:
      return &player.HouseFloors;
    case kStatLevel9Count:
      return &player.Level9Count;
    case kStatLevel10Count:
      return &player.Level10Count;
    default:
      break;
  }
  // Codes past the named ones index the card slots, then the tool slots, counted from the range's
  // first code: kStatFirstCard + 2 is card slot 2.
  if (code >= kStatFirstCard && code < kStatFirstTool) return player.CardSlot(code - kStatFirstCard);
  if (code >= kStatFirstTool && code <= kStatToolsEnd) return player.ToolSlot(code - kStatFirstTool);
  return nullptr;
}

bool ValueFits(uint8_t code, int32_t value) {
  // Facing takes 0 to 3, card slots -1 up to one below kCardKinds, and every code from
  // kStatFirstTool on a tool range; other codes take any value.
  if (code == kStatFacing) return value >= 0 && value <= 3;
  if (code >= kStatFirstCard && code < kStatFirstTool) return value >= -1 && value < kCardKinds;
  if (code >= kStatFirstTool) return value >= -1 && value < kToolKinds;
  return true;
}

void VoiceLine(cPLAYER& player, int32_t voice) {
  // A voice outside 0..kLineVoices-1 plays nothing; inside that range, it is offset to the
  // character's first voice line.
  if (voice < 0 || voice >= kLineVoices) return;
  const int32_t character = player.Block.CharacterIndex;
  // Everyone hears the line at the player's position; only the local player gets the popup.
  PlaySoundAt(CharacterLineSound(character, kLineFirstVoice + voice), player.PixelX, player.PixelY);
  if (&player != gGameWorld->LocalPlayer) return;
  char text[160];
  std::snprintf(text, sizeof text, PlayerText(ePlayerText::kVoiceLine), player.Name,
                CharacterLine(character, kLineFirstVoice + voice));
  ShowPopupNote(gShareBank, text, kFrame0, 0);
}

}  // namespace

void OnPlayerStat(const sPlayerStat& received) {
  if (!gGameWorld) return;
  sPlayerStat& record = gSendRecords.PlayerStat;
  // The received record is kept in the send records, so the last statistic stays there.
  std::memcpy(&record, &received, sizeof record);
  cGameWorld& world = *gGameWorld;
  const int32_t value = record.Value;
  cPLAYER* player = PlayerAt(static_cast<int8_t>(record.Seat));
  switch (record.Code) {
    // World-wide codes are handled here and return whatever the seat; the lot and voice codes
    // still need a lot or a player.
    case kStatLotPlain:
      if (cBUILDIN* lot = value >= 0 ? LotAt(value) : nullptr) {
        lot->StateFlags = 0;
        lot->RefreshPictures();
      }
      return;
    case kStatPrizePool:
      // The value is sign-extended before the unsigned cast, so -1 becomes the largest 64-bit
      // value.
      world.LotteryPool = static_cast<uint64_t>(int64_t{value});
      return;
    case kStatVoiceLine:
      if (player) VoiceLine(*player, value);
      return;
    case kStatPriceIndex:
      world.PriceIndex = value;
      return;
    case kStatFreeItems:
      world.NoConsumption = value;
      return;
    case kStatEffectsCleared:
      if (player) player->RunningEffects = player->TargetedEffects = 0;
      return;
    case kStatTimeLimitEnd:
      world.GameEndTime = world.LocalTime(value);
      return;
    default:
      break;
  }
  // Per-player codes need a seated player and a value in its range; a code with no word is
  // ignored.
  if (!player || !ValueFits(record.Code, value)) return;
  if (int32_t* word = PlayerWord(*player, record.Code)) *word = value;
}

void OnRelayChat(const sRelayMessage& received) {
  if (!gGameWorld) return;
  sRelayMessage& record = gSendRecords.RelayMessage;
  std::memcpy(&record, &received, sizeof record);
  const cGameWorld& world = *gGameWorld;
  char text[kChatTextBytes + 1];
  std::memcpy(text, record.Text, kChatTextBytes);
  text[kChatTextBytes] = 0;
  // Every relayed line is logged, even when it is not addressed here.
  ShellLog("chat relay from seat %u to 0x%x: %s", record.Seat, record.Mask, text);
  if (world.LocalSeat < 0 || world.LocalSeat >= kSeatCount) return;
  // Bit n of the mask addresses seat n: local seat 2 reads bit 0x4.
  if (!(record.Mask >> world.LocalSeat & 1)) return;
  const cPLAYER* sender = PlayerAt(static_cast<int8_t>(record.Seat));
  if (!sender) return;
  char line[96];
  // Name, colon and text plus four spaces, cut to 95 characters by the buffer.
  std::snprintf(line, sizeof line, "%s:%s    ", sender->Name, text);
  // Each hook is called only when it is set.
  if (gGameActionHooks.ChatLine) gGameActionHooks.ChatLine(line);
  if (gGameActionHooks.NoticeLine) gGameActionHooks.NoticeLine(line);
}

}  // namespace client
