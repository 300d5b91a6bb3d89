// The chat commands.
#include "client/hud/chat_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "client/core/big5_texts.h"
#include "client/core/shell_log.h"
#include "client/dialogs/bank_dialog.h"
#include "client/dialogs/event_dialogs.h"
#include "client/dialogs/shop_dialog.h"
#include "client/info/notice_panel.h"
#include "client/net/room_sends.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "localserver/protocol/player_stat_codes.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

using namespace localserver;

// Command indices. Each one matches the word and the message at the same place in kWords and
// kMessages, and kCommands is their count.
enum eCommand : int {
  kGetCard,
  kGetTool,
  kMoney,
  kBankMoney,
  kMp,
  kLevel,
  kHp,
  kChange,
  kRole,
  kTime,
  kMode,
  kPriceIndex,
  kUnlessened,
  kCommands
};

constexpr const char* kWords[kCommands] = {"!getcard", "!gettool",    "!money",     "!bankmoney", "!mp",
                                           "!level",   "!hp",         "!change",    "!role",      "!time",
                                           "!mode",    "!priceindex", "!unlessened"};

// The messages, %d the final value. "Card no. %d got by cheat", "tool no. %d", "cash changed to %d",
// "deposit changed to %d", "MP changed to %d", "level changed to %d", "HP changed to %d", "game time
// changed to %d seconds", "special place called", "price index changed to %d", "lessened state of cards,
// tools and skills changed to %d".
constexpr const char* kMessages[kCommands] = {"使用密技得到 %d 號卡片",
                                              "使用密技得到 %d 號道具",
                                              "使用密技改變金錢為 %d 元",
                                              "使用密技改變存款為 %d 元",
                                              "使用密技改變 MP 為 %d 點",
                                              "使用密技改變等級為 %d 級",
                                              "使用密技改變 HP 為 %d 點",
                                              "",
                                              "",
                                              "使用密技改變遊戲時間為 %d 秒",
                                              "使用密技呼叫踩踏點",
                                              "使用密技改變物價指數為 %d ",
                                              "使用密技改變卡片道具特技減少狀態為 %d"};
// The message table is converted once, on first use, and read by command index.
const cBig5Texts<kCommands>& Messages() {
  static const cBig5Texts<kCommands> texts(kMessages);
  return texts;
}

constexpr int32_t kSlots = 14;
// Cash and deposit are clamped to plus or minus two billion, which fits the 32-bit value the
// request carries.
constexpr int64_t kMoneyLimit = 2000000000;
constexpr int32_t kPointsRollPoints = 932;

// The number at the start of text (blanks skipped, a sign allowed), saturated to 64 bits; false without a
// digit.
bool ReadArgument(const char* text, int64_t* value) {
  while (*text == ' ' || *text == '\t') ++text;
  // The sign is stepped over only to check for a digit. strtoll still reads from text, so the sign
  // counts: "-5" gives -5, while "x5" or a lone "-" returns false.
  const char* digits = text + (*text == '-' || *text == '+');
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  const long long read = std::strtoll(text, nullptr, 10);
  *value = read;
  return true;
}

// Narrows only after clamping, so the cast cannot overflow when both bounds fit in 32 bits.
int32_t Clamp(int64_t value, int64_t low, int64_t high) {
  return static_cast<int32_t>(std::clamp(value, low, high));
}

// The first empty slot of the 14, or -1.
int32_t FirstEmpty(const int32_t* slots) {
  // -1 marks an empty slot.
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    if (slots[slot] == -1) return slot;
  }
  return -1;
}

// The event of a special place, called locally; false for a value outside 0-12.
bool CallSpecialPlace(cPLAYER& local, int32_t value) {
  // 0 and 6 are accepted and do nothing. -1 and 13, which the !mode clamp can produce, fall to
  // default and refuse the command.
  switch (value) {
    case 0:
    case 6:
      return true;
    case 1:
      // Game type 1 opens the plain insurance dialog; every other type opens the random one.
      if (gGameWorld->Scenario.GameType == 1) {
        OpenInsuranceDialog();
      } else {
        OpenRandomInsuranceDialog();
      }
      return true;
    case 2:
      OpenBankDialog();
      return true;
    case 3:
      OpenPointsRollDialog(kPointsRollPoints);
      return true;
    case 4:
      OpenShopDialog();
      return true;
    case 5:
      OpenMagicHouseDialog();
      return true;
    case 7:
      OpenLotteryDialog();
      return true;
    case 8:
      OpenJailDialog();
      return true;
    case 9:
      OpenHospitalDialog();
      return true;
    case 10:
    case 11:
    case 12: {
      // Values 10, 11 and 12 add 10, 30 and 50 points straight to the local block, and no request
      // is sent. For example, !mode 11 adds 30.
      constexpr int32_t kPoints[3] = {10, 30, 50};
      local.Block.Points += kPoints[value - 10];
      return true;
    }
    default:
      return false;
  }
}

// The command's request; false when it is not handled. *shown is the value the message shows.
bool Perform(eCommand command, int64_t argument, cPLAYER& local, int32_t* shown) {
  const int seat = local.Seat;
  switch (command) {
    case kGetCard:
    case kGetTool: {
      const bool card = command == kGetCard;
      // Kinds at or past the card or tool count are refused, and so are negative ones.
      if (argument < 0 || argument >= (card ? localserver::kCardKinds : localserver::kToolKinds))
        return false;
      // Card kinds 17 and 18 are refused.
      if (card && (argument == 17 || argument == 18)) return false;
      int32_t* slots = card ? local.Block.CardSlots : local.Block.ToolSlots;
      const int32_t slot = FirstEmpty(slots);
      // With all 14 slots filled nothing changes, and the line is sent as ordinary chat.
      if (slot < 0) return false;
      *shown = static_cast<int32_t>(argument);
      // The slot is written locally before the request. The stat index is the first card or tool
      // stat plus the slot, so slot 3 of the cards sends kStatFirstCard + 3.
      slots[slot] = *shown;
      SendPlayerStatRequest((card ? kStatFirstCard : kStatFirstTool) + slot, seat, *shown);
      return true;
    }
    case kMoney:
    case kBankMoney:
      *shown = Clamp(argument, -kMoneyLimit, kMoneyLimit);
      SendPlayerStatRequest(command == kMoney ? kStatCash : kStatDeposit, seat, *shown);
      return true;
    case kMp:
    case kLevel:
      *shown = Clamp(argument, 0, 999);
      SendPlayerStatRequest(command == kMp ? kStatPoints : kStatLevel, seat, *shown);
      return true;
    case kHp:
      *shown = Clamp(argument, 0, 255);
      SendPlayerStatRequest(kStatEnergy, seat, *shown);
      return true;
    case kTime:
      // Refused while the game has no time limit.
      if (gGameWorld->TimeLimitEnd == 0) return false;
      *shown = Clamp(argument, 0, 10800);
      // The clamp allows up to 10800 seconds. The request carries the value times 1000, so 60
      // sends 60000 and 10800 sends 10,800,000, which still fits in 32 bits.
      SendPlayerStatRequest(kStatTimeLimitEnd, seat, *shown * 1000);
      return true;
    case kMode:
      *shown = Clamp(argument, -1, 13);
      return CallSpecialPlace(local, *shown);
    case kPriceIndex:
      *shown = Clamp(argument, 0, 100);
      SendPlayerStatRequest(kStatPriceIndex, seat, *shown);
      return true;
    case kUnlessened:
      *shown = Clamp(argument, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
      SendPlayerStatRequest(kStatFreeItems, seat, *shown);
      return true;
    // !change and !role are matched as words, but Perform returns false for them, so such lines go
    // out as ordinary chat.
    case kChange:
    case kRole:
    case kCommands:
      break;
  }
  return false;
}

}  // namespace

int RunChatCommand(const char* text) {
  // Nothing runs without text, a world, or a scenario that allows cheats. Returning 0 lets the
  // caller send the line as chat.
  if (!text || !gGameWorld || !gGameWorld->Scenario.CheatsAllowed) return 0;
  cPLAYER* local = gGameWorld->LocalPlayer;
  if (!local) return 0;
  const char* blank = std::strchr(text, ' ');
  // The command word ends at the first blank or at the end of the text.
  const size_t wordLength = blank ? static_cast<size_t>(blank - text) : std::strlen(text);
  int command = 0;
  // Both length and bytes must match, so "!mon" and "!moneyx" find no command while "!money 5"
  // does.
  while (command < kCommands &&
         (std::strlen(kWords[command]) != wordLength || std::strncmp(kWords[command], text, wordLength) != 0))
    ++command;
  if (command == kCommands) return 0;
  int64_t argument = 0;
  // A command with no number, such as "!money" alone, is not handled.
  if (!ReadArgument(text + wordLength, &argument)) return 0;
  int32_t shown = 0;
  if (!Perform(static_cast<eCommand>(command), argument, *local, &shown)) return 0;
  char message[96];
  // The message shows the value actually applied: "!hp 300" is clamped to 255, and the notice says
  // 255. snprintf cuts the message at 95 bytes.
  std::snprintf(message, sizeof message, Messages()[static_cast<size_t>(command)], shown);
  AddNoticeLine(message);
  ShellLog("chat command %d value %d", command, shown);
  return 1;
}

}  // namespace client
