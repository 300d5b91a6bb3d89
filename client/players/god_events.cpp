// The gods on the characters: a god attaches, passes from one character to another or leaves, and what it
// does when it arrives.
#include "client/players/god_events.h"

#include <algorithm>
#include <cstdio>

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/event_texts.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/player/money_rules.h"
#include "localserver/player/server_player.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

using localserver::kGodAngel;
using localserver::kGodBadLuck;
using localserver::kGodChest;
using localserver::kGodDeath;
using localserver::kGodDog;
using localserver::kGodFortune;
using localserver::kGodPoverty;
using localserver::kGodWealth;

constexpr int kNoteFrame = 0;
constexpr int32_t kGodSound = 27;
constexpr int32_t kChestSound = 26;
constexpr int32_t kLuckPoints = 100;
constexpr int32_t kCountdownLabel = 103;
constexpr int kHandSlots = localserver::kPlayerCardSlots;
// LoseHalf's shift wraps at this count, so only shifts 0 through 9 of the seed pick the start
// slots.
constexpr int kPickShifts = 10;
constexpr int32_t kPoolCap = localserver::kMoneyCap;

// Notes appear only for the local character; every other character's god effects change state
// without a popup.
void NoteToLocal(const cPLAYER& character, const char* text) {
  if (&character == gGameWorld->LocalPlayer) ShowPopupNote(gShareBank, text, kNoteFrame, 0);
}

cNPC* Actor(int32_t god) {
  return god >= 0 && god < kGodActors ? gGameWorld->GodActors[static_cast<size_t>(god)] : nullptr;
}

// Actor and Row accept the same index range, so once Actor has returned non-null, Row for the same
// god is non-null too.
localserver::sGodInfo* Row(int32_t god) {
  auto& table = gGameWorld->GodTable;
  return god >= 0 && god < kGodActors ? &table[static_cast<size_t>(god)] : nullptr;
}

// The death god's countdown label goes with it.
void DropDeathLabel(cPLAYER& character) {
  // Does nothing unless Block.God still names the death god, so callers run it before clearing
  // Block.God.
  if (character.Block.God != kGodDeath) return;
  if (character.Label) character.Label->Show(false);
  character.LabelTimer = 0;
  character.LabelState = 0;
}

// What the god held before goes back to wait for its next appearance.
void SendHeldGodAway(cPLAYER& character, int32_t newGod) {
  const int32_t previous = character.Block.God;
  if (previous < 0 || previous == newGod) return;
  if (previous == kGodDeath) {
    DropDeathLabel(character);
    character.SetPose(cPLAYER::kStandingPose);
  }
  // SendGodAway rewrites word 4 of the god's row from the clock and hides its actor.
  SendGodAway(previous);
}

// Half of the slots (a single one entirely) go back to the stock, each picked from (seed >> k) mod 14 on
// to the next filled slot, k running 0-9 over both hands as the server's; the count lost.
int LoseHalf(int32_t* slots, uint32_t seed, int* k, void (*toStock)(int32_t, int)) {
  int used = 0;
  for (int i = 0; i < kHandSlots; ++i) used += slots[i] >= 0;
  // Half rounds down except for a single item: 5 filled slots lose 2, 1 loses 1, 0 loses none.
  const int lose = used == 1 ? 1 : used / 2;
  for (int n = 0; n < lose; ++n) {
    const int start = static_cast<int>((seed >> *k) % static_cast<uint32_t>(kHandSlots));
    *k = (*k + 1) % kPickShifts;
    // Scans forward from start, wrapping around, to the first filled slot; since lose never
    // exceeds the filled count, each pick finds one.
    for (int i = 0; i < kHandSlots; ++i) {
      int32_t& slot = slots[(start + i) % kHandSlots];
      if (slot < 0) continue;
      toStock(slot, 1);
      slot = -1;
      break;
    }
  }
  return lose;
}

void GiveChestItem(cPLAYER& character, const sCharacterEvent& node) {
  char text[96];
  if (node.Extra == localserver::kChestNothing) {
    NoteToLocal(character, EventText(eEventText::kGodChestNothing));
    return;
  }
  // Nothing and full slots show a note and give nothing; a negative D takes the full-slots note
  // too.
  if (node.Extra == localserver::kChestSlotsFull || node.D < 0) {
    NoteToLocal(character, EventText(eEventText::kGodChestFull));
    return;
  }
  // D packs the prize: any nonzero high 16 bits mean a tool, the low 16 bits are the slot, and
  // Extra is the kind; e.g. D = 0x10003 puts a tool into slot 3.
  const bool tool = (node.D >> 16) != 0;
  const int slot = node.D & 0xFFFF;
  const int32_t kind = node.Extra;
  // An out-of-range slot or kind returns without a note and without touching the stock.
  if (slot >= kHandSlots || kind >= (tool ? localserver::kToolKinds : localserver::kCardKinds)) return;
  if (tool) {
    TakeToolFromStock(kind);
    character.Block.ToolSlots[slot] = kind;
  } else {
    TakeCardFromStock(kind);
    character.Block.CardSlots[slot] = kind;
  }
  std::snprintf(text, sizeof text, EventText(eEventText::kGodChestItem),
                tool ? ToolName(kind) : CardName(kind));
  NoteToLocal(character, text);
}

// The god dog takes the character to the hospital cell of the node's position word.
void StartGodDog(cPLAYER& character, const sCharacterEvent& node, int32_t value) {
  const int32_t x = localserver::PositionWordX(value);
  const int32_t y = localserver::PositionWordY(value);
  character.SetFacing(localserver::PositionWordDirection(value));
  // Stale instant nodes up to this node's step are finished before the dog starts.
  character.CutPendingEvents(node.Step);
  const localserver::sGodInfo* row = Row(kGodDog);
  auto* dog = new cITEM(0, character.CellX, character.CellY, 0, cITEM::kDog, "", 0);
  if (const cNPC* actor = Actor(kGodDog)) mapdoc::CopyName(dog->Name, sizeof dog->Name, actor->Name);
  // The dog's stay is word 6 of the god's row; with no row it is 0.
  const uint32_t stay = row ? static_cast<uint32_t>(row->Word[6]) : 0;
  if (!dog->Start(
          character.CellX, character.CellY, cITEM::kDog, character.Seat,
          static_cast<uint32_t>(localserver::PositionWord(x, y, localserver::PositionWordDirection(value))),
          gGameWorld->Now() - gGameWorld->ClockOffset + stay, 0)) {
    delete dog;
    return;
  }
  dog->CarryToHospital(&character, x, y, gGameWorld->Now() + stay);
}

void GodAttaches(cPLAYER& character, sCharacterEvent& node) {
  const int32_t god = node.C;
  cNPC* actor = Actor(god);
  if (!actor) return;
  // A holder at or above 0 means a character carries the god; only a free god leaves its board
  // cell.
  const bool held = actor->Holder >= 0;
  actor->CompleteWalk();
  if (!held) actor->LeaveCell();
  actor->WalkActive = 0;
  actor->StepsLeft = 0;
  // Runs before Block.God is overwritten, so the character's previous god is the one sent away.
  SendHeldGodAway(character, god);
  // The chest and the dog act once and stay with no one: the character ends with no god and the
  // god is sent away at once.
  if (god == kGodChest || god == kGodDog) {
    character.Block.God = -1;
    character.Block.GodEnd = 0;
    SendGodAway(god);
  } else {
    actor->Holder = character.Seat;
    character.Block.God = god;
    // Row is non-null here because Actor accepted the same index above.
    character.Block.GodEnd = Row(god)->Word[6];
    actor->Show(1, character.CellX, character.CellY, static_cast<uint32_t>(character.Facing));
  }
  ApplyGodArrival(god, character, node.D, node);
  // The chest and the dog share one sound; a held god plays kGodSound plus its index, e.g. god 2
  // plays 29.
  const int32_t sound = god == kGodChest || god == kGodDog ? kChestSound : kGodSound + character.Block.God;
  PlaySoundAt(sound, character.PixelX, character.PixelY);
}

void GodPasses(cPLAYER& character, sCharacterEvent& node) {
  const int32_t god = node.C;
  cNPC* actor = Actor(god);
  if (!actor || god == kGodChest || god == kGodDog) return;
  SendHeldGodAway(character, god);
  // The one who held it: the node's extra byte does not say, the god's holder does.
  for (cPLAYER* loser = gGameWorld->Players.Head(); loser; loser = loser->Next()) {
    // Every other character still marked with this god loses it, the death label going first while
    // Block.God still names it.
    if (loser == &character || loser->Block.God != god) continue;
    DropDeathLabel(*loser);
    loser->Block.God = -1;
    loser->Block.GodEnd = 0;
  }
  actor->Holder = character.Seat;
  character.Block.God = god;
  character.Block.GodEnd = Row(god)->Word[6];
  if (!actor->Shown)
    actor->Show(1, character.CellX, character.CellY, static_cast<uint32_t>(character.Facing));
  ApplyGodArrival(god, character, node.D, node);
  actor->Follow(0);
  PlaySoundAt(kGodSound + god, character.PixelX, character.PixelY);
}

void GodLeaves(cPLAYER& character, const sCharacterEvent& node) {
  // The leaving god comes from the node's Seat field; C is written into word 4 of the god's row
  // instead of the clock-based value SendGodAway would store.
  const int32_t god = node.Seat;
  if (!Actor(god)) return;
  if (character.Block.God == kGodDeath) {
    // With no condition the holder stands again; otherwise the label timer takes the condition's
    // end and the pose is left as it is.
    if (character.Block.Condition == localserver::kConditionNone) {
      DropDeathLabel(character);
      character.SetPose(cPLAYER::kStandingPose);
    } else {
      character.LabelTimer = character.Block.ConditionEnd;
    }
  }
  character.Block.God = -1;
  character.Block.GodEnd = 0;
  Row(god)->Word[4] = node.C;
  Actor(god)->Show(0, 0, 0, 0);
}

}  // namespace

void SendGodAway(int32_t god) {
  cGameWorld& world = *gGameWorld;
  if (localserver::sGodInfo* row = Row(god)) {
    // Word 4 becomes the time since GameStartTime plus word 5, in unsigned arithmetic; e.g. 50,000
    // elapsed and a word 5 of 30,000 store 80,000.
    row->Word[4] = static_cast<int32_t>(world.Now() - static_cast<uint32_t>(world.GameStartTime) +
                                        static_cast<uint32_t>(row->Word[5]));
  }
  if (cNPC* actor = Actor(god)) actor->Show(0, 0, 0, 0);
}

void BringGodToCharacter(int32_t god, cPLAYER& character) {
  cNPC* actor = Actor(god);
  if (!actor) return;
  actor->CompleteWalk();
  actor->WalkActive = 0;
  actor->StepsLeft = 0;
  // A held god is taken off its holder, death label and pose first, and only if that holder still
  // marks it; a free god leaves its board cell instead.
  if (cPLAYER* holder = PlayerAtSeat(actor->Holder)) {
    if (holder->Block.God == god) {
      if (god == kGodDeath) {
        DropDeathLabel(*holder);
        holder->SetPose(cPLAYER::kStandingPose);
      }
      holder->Block.God = -1;
    }
  } else {
    actor->LeaveCell();
  }
  // The god ends unheld, shown on the character's cell at its pixel position, with word 4 set to
  // -1.
  actor->Holder = -1;
  actor->Show(1, character.CellX, character.CellY, static_cast<uint32_t>(character.Facing));
  actor->PixelX = character.PixelX;
  actor->PixelY = character.PixelY;
  actor->PlaceLayer();
  actor->EnterCell();
  if (localserver::sGodInfo* row = Row(god)) row->Word[4] = -1;
  if (character.Block.Condition == localserver::kConditionNone) character.SetPose(cPLAYER::kStandingPose);
}

void ApplyGodArrival(int32_t god, cPLAYER& character, int32_t value, const sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  localserver::sPlayerBlock& block = character.Block;
  switch (god) {
    case kGodWealth:
      // The tenth goes through ChangeCash, then Cash is overwritten by value, so the final cash is
      // the value given whatever the tenth was; the luck god does the same with points.
      character.ChangeCash(block.Cash / 10);
      NoteToLocal(character, EventText(eEventText::kWealthGod));
      block.Cash = value;
      break;
    case kGodFortune:
      character.ChangePoints(kLuckPoints);
      NoteToLocal(character, EventText(eEventText::kLuckGod));
      block.Points = value;
      break;
    case kGodPoverty: {
      const int64_t tenth = block.Cash / 10;
      // With positive cash a tenth moves to the pool; at zero or below the tenth is zero or
      // negative, so -tenth still feeds the pool while ChangeCash lowers the cash, e.g. cash -500
      // gives the pool 50 and takes 50 more, with no note; cash then becomes value.
      if (block.Cash > 0) {
        world.LotteryPool = std::min<uint64_t>(world.LotteryPool + static_cast<uint64_t>(tenth), kPoolCap);
        character.ChangeCash(-tenth);
        NoteToLocal(character, EventText(eEventText::kPovertyGod));
      } else {
        world.LotteryPool = std::min<uint64_t>(world.LotteryPool + static_cast<uint64_t>(-tenth), kPoolCap);
        character.ChangeCash(tenth);
      }
      block.Cash = value;
      break;
    }
    case kGodBadLuck: {
      int k = 0;
      const auto seed = static_cast<uint32_t>(value);
      // Cards pick first, then tools, from the same seed with one running k; the note shows only
      // when anything was lost.
      const int cards = LoseHalf(block.CardSlots, seed, &k, ReturnCardToStock);
      const int tools = LoseHalf(block.ToolSlots, seed, &k, ReturnToolToStock);
      if (cards + tools > 0) NoteToLocal(character, EventText(eEventText::kMisfortuneGod));
      break;
    }
    case kGodDeath: {
      sCharacterWalk& walk = character.Walk;
      block.Condition = localserver::kConditionNone;
      walk.Walking = walk.Stop = walk.StepsLeft = 0;
      walk.End = 0;
      walk.PoseRefresh = 1;
      character.ClearDrawEffects();
      CloseMenusOfLocal(character);
      character.LabelState = kCountdownLabel;
      // GodEnd, ConditionEnd and the label timer all take value converted by LocalTime, after the
      // walk was stopped and the condition cleared.
      block.GodEnd = block.ConditionEnd = character.LabelTimer = static_cast<int32_t>(world.LocalTime(value));
      character.ShowTimeLeft();
      character.CutPendingEvents(node.Step);
      break;
    }
    case kGodAngel:
      block.Condition = localserver::kConditionNone;
      block.ConditionEnd = 0;
      character.HideStateMarks();
      if (character.Label) character.Label->Show(false);
      character.SetPose(cPLAYER::kStandingPose);
      block.FramingPoints = value;
      break;
    case kGodChest:
      GiveChestItem(character, node);
      break;
    case kGodDog:
      StartGodDog(character, node, value);
      break;
    default:
      break;
  }
}

bool PlayGodEvent(cPLAYER& character, sCharacterEvent& node) {
  switch (node.Kind) {
    case localserver::kOrderGodMeets:
      GodAttaches(character, node);
      break;
    case localserver::kOrderGodPassed:
      GodPasses(character, node);
      break;
    case localserver::kOrderGodLeavesPlayer:
      GodLeaves(character, node);
      break;
    default:
      break;
  }
  // Every kind returns false, so each god node finishes after one play.
  return false;
}

}  // namespace client
