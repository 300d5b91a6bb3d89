// The collisions as the server resolved them: both characters on the node's positions, the knocked one a
// cell on in the node's direction and stunned until the node's time; the gods' loot on the way.
#include "client/players/collision_events.h"

#include <cstdio>
#include <utility>

#include "client/board/board_item.h"
#include "client/board/board_npc.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/players/card_tool_stock.h"
#include "client/players/character_lines.h"
#include "client/players/god_events.h"
#include "client/players/player.h"
#include "client/players/player_hooks.h"
#include "client/players/player_texts.h"
#include "client/ui/popup_note.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/board_order_codes.h"
#include "localserver/world/board_cells.h"

namespace client {

namespace {

constexpr int32_t kMarkHitStar = 7;
constexpr int32_t kMarkHitText = 104;
constexpr int32_t kKnockSound = 22;
// The collision's voice lines 0 and 1 are the character's entries 15 and 16.
constexpr int32_t kFirstVoiceLine = 15;
constexpr int kNoteFrame = 0;
constexpr int kHandSlots = localserver::kPlayerCardSlots;

// Both characters stand where the server had them when they met, a walk still on its way run to its end.
void TakePosition(cPLAYER& character, int32_t word) {
  // The position word carries both pixel coordinates. If a walk is still under way it is run to
  // its end first, so its steps and counters are done before the snap.
  const int32_t x = localserver::PositionWordX(word);
  const int32_t y = localserver::PositionWordY(word);
  if (character.PixelX == x && character.PixelY == y) return;
  character.RunWalkToEnd();
  character.SnapTo(x, y);
}

// The stayer's voice: line 0 on an even pixel sum, line 1 on an odd one; the text only for the local one.
void SpeakVoiceLine(const cPLAYER& stayer) {
  // For example, a pixel sum of 122 is even and gives entry 15, while 123 gives entry 16.
  const int32_t entry = kFirstVoiceLine + ((stayer.PixelX + stayer.PixelY) & 1);
  const int32_t character = stayer.Block.CharacterIndex;
  if (&stayer == gGameWorld->LocalPlayer)
    ShowPopupNote(gShareBank, CharacterLine(character, entry), kNoteFrame, 0);
  PlaySoundAt(CharacterLineSound(character, entry), stayer.PixelX, stayer.PixelY);
}

// A negative id means there is no follower, and an id with no item found is left alone.
void SetFollowerSeat(int32_t itemId, int32_t seat) {
  if (itemId < 0) return;
  if (cITEM* item = FindItem(static_cast<uint32_t>(itemId))) item->Seat = seat;
}

// A follower of the knocked character passes to the stayer; two followers change places.
void PassFollowers(cPLAYER& stayer, cPLAYER& other) {
  // If the knocked character has no follower, nothing moves. Otherwise the swap also hands any
  // follower of the stayer to the knocked one, and each item's seat is updated to its new owner.
  int32_t& mine = stayer.Block.Follower;
  int32_t& theirs = other.Block.Follower;
  if (theirs == -1) return;
  std::swap(mine, theirs);
  SetFollowerSeat(mine, stayer.Seat);
  SetFollowerSeat(theirs, other.Seat);
}

// The knocked character's walk and queued events are cancelled at the node's step. It is then
// moved one cell in node B's direction and stunned until the node's time.
void KnockBack(cPLAYER& stayer, cPLAYER& other, const sCharacterEvent& node) {
  TakePosition(stayer, node.A);
  TakePosition(other, node.B);
  sCharacterWalk& walk = other.Walk;
  // A walk halted on the way needs its pose redrawn.
  if (walk.Stop == 1) walk.PoseRefresh = 1;
  walk.Walking = 0;
  walk.StepsLeft = 0;
  walk.Stop = 0;
  other.CutPendingEvents(node.Step);
  walk.PendingContinue = 0;

  PlaySoundAt(kKnockSound, stayer.PixelX, stayer.PixelY);
  // A fainted stayer makes no voice line.
  if (stayer.Block.Condition != localserver::kConditionFaint) SpeakVoiceLine(stayer);
  stayer.SetMark(kMarkHitStar);
  CloseMenusOfLocal(other);

  // The direction choice only keeps the seed in step with the server's: the node says where it went.
  walk.End = stayer.Walk.End + 1;
  const int32_t facing = localserver::PositionWordDirection(node.A);
  stayer.SetFacing(facing);
  other.LeaveCell();
  other.SetFacing(facing);
  // The counter is reset so the pick counts as 1. The pick only advances the seed, because node
  // B's direction replaces the chosen direction below.
  walk.PickCounter = 0;
  if (stayer.Walk.MoveFlags & sCharacterWalk::kReverse) {
    other.ChooseDirectionBack();
  } else {
    other.ChooseDirection();
  }
  walk.MoveFlags = 0;
  walk.Direction = localserver::PositionWordDirection(node.B);
  other.StepOneCell();
  other.SetFacing(walk.Direction);
  other.EnterCell();

  // Both the block's end and its copy take the node's server time as converted to the local clock.
  other.Block.ConditionEnd = other.ConditionEndCopy = static_cast<int32_t>(gGameWorld->LocalTime(node.C));
  other.SetConditionLook(localserver::kConditionFaint);
  other.SetMark(kMarkHitText);
  other.ClearDrawEffects();
  PassFollowers(stayer, other);
  // The camera is moved only for the local character; any other character just has its sprites
  // placed.
  if (&other == gGameWorld->LocalPlayer) {
    other.FollowWithCamera();
  } else {
    other.PlaceSprites();
  }
}

// A negative slot value is an empty slot. The function returns -1 when every slot is empty.
int FirstFilledSlot(const int32_t* slots) {
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (slots[slot] >= 0) return slot;
  }
  return -1;
}

int FirstFreeSlot(const int32_t* slots) {
  for (int slot = 0; slot < kHandSlots; ++slot) {
    if (slots[slot] < 0) return slot;
  }
  return -1;
}

// The slot's kind moves from one hand to the other's first free slot, else back to the stock; the kind, or
// -1 for no slot.
int32_t PassSlot(int32_t* from, int slot, int32_t* to, void (*backToStock)(int32_t, int)) {
  if (slot < 0) return -1;
  const int32_t kind = from[slot];
  from[slot] = -1;
  const int free = FirstFreeSlot(to);
  if (free >= 0) {
    to[free] = kind;
  } else {
    backToStock(kind, 1);
  }
  return kind;
}

// The format is chosen by which of card and tool is nonnegative, and the text is cut to fit 160
// bytes. Callers pass at least one that is nonnegative.
void ShowDemonNote(int32_t card, int32_t tool, ePlayerText cardText, ePlayerText toolText, ePlayerText both) {
  char text[160];
  if (card >= 0 && tool >= 0) {
    std::snprintf(text, sizeof text, PlayerText(both), CardName(card), ToolName(tool));
  } else if (card >= 0) {
    std::snprintf(text, sizeof text, PlayerText(cardText), CardName(card));
  } else {
    std::snprintf(text, sizeof text, PlayerText(toolText), ToolName(tool));
  }
  ShowPopupNote(gShareBank, text, kNoteFrame, 0);
}

// A seat number past the seat table gives null. A seat inside the table may still hold null.
cPLAYER* OtherCharacter(const sCharacterEvent& node) {
  return node.Other < kSeatCount ? gGameWorld->SeatPlayers[node.Other] : nullptr;
}

}  // namespace

// Integer division leaves the holder at least two thirds. For example, cash of 100 moves 33 and
// leaves 67. Holdings and the most valuable card and tool pass next, then the god is sent off and
// the character rides to hospital.
void TransferDeathGodLoot(cPLAYER& holder, cPLAYER& other, const sCharacterEvent& node) {
  cGameWorld& world = *gGameWorld;
  localserver::sPlayerBlock& from = holder.Block;
  if (from.Cash > 0) {
    const int64_t third = from.Cash / 3;
    holder.ChangeCash(-third);
    other.ChangeCash(third);
  }
  if (from.Deposit > 0) {
    const int64_t third = from.Deposit / 3;
    holder.ChangeDeposit(-third);
    other.ChangeDeposit(third);
  }
  if (from.Points > 0) {
    const int32_t third = from.Points / 3;
    holder.ChangePoints(-third);
    other.ChangePoints(third);
  }
  holder.ShareHoldingsWith(&other);
  PassSlot(from.CardSlots, localserver::MostValuableSlot(from.CardSlots, kHandSlots, world.Cards),
           other.Block.CardSlots, ReturnCardToStock);
  PassSlot(from.ToolSlots, localserver::MostValuableSlot(from.ToolSlots, kHandSlots, world.Tools),
           other.Block.ToolSlots, ReturnToolToStock);

  // The god is sent away before the block forgets it by setting it to -1.
  SendGodAway(localserver::kGodDeath);
  from.God = -1;
  from.GodEnd = -1;

  holder.LabelTimer = 0;
  holder.LabelState = 0;
  // The hospital stay runs to node C. The ride ends kHospitalRideMs from now, and the destination
  // cell comes from node A.
  holder.SendToHospital(node.C, static_cast<int32_t>(world.Now() + kHospitalRideMs),
                        localserver::CellPairX(node.A), localserver::CellPairY(node.A), -1);
  if (holder.NameTag) holder.NameTag->Show(false);
}

void TransferDemonLoot(cPLAYER& loser, cPLAYER& winner) {
  const int32_t card = PassSlot(loser.Block.CardSlots, FirstFilledSlot(loser.Block.CardSlots),
                                winner.Block.CardSlots, ReturnCardToStock);
  const int32_t tool = PassSlot(loser.Block.ToolSlots, FirstFilledSlot(loser.Block.ToolSlots),
                                winner.Block.ToolSlots, ReturnToolToStock);
  // With no card and no tool passed, no note is shown.
  if (card < 0 && tool < 0) return;
  const cPLAYER* local = gGameWorld->LocalPlayer;
  // A note is shown only when the local player is the winner or the loser.
  if (&winner == local) {
    ShowDemonNote(card, tool, ePlayerText::kDemonGotCard, ePlayerText::kDemonGotTool,
                  ePlayerText::kDemonGotCardAndTool);
  } else if (&loser == local) {
    ShowDemonNote(card, tool, ePlayerText::kDemonLostCard, ePlayerText::kDemonLostTool,
                  ePlayerText::kDemonLostCardAndTool);
  }
}

// A node whose other seat is empty or is the character itself does nothing. In the robbery the
// other character is the holder who loses, and its own queued events are cut at the node's step.
bool PlayCollision(cPLAYER& character, sCharacterEvent& node) {
  cPLAYER* other = OtherCharacter(node);
  if (!other || other == &character) return false;
  switch (node.Kind) {
    case localserver::kOrderKnock:
      KnockBack(character, *other, node);
      break;
    case localserver::kOrderDeathRobbery:
      TransferDeathGodLoot(*other, character, node);
      other->CutPendingEvents(node.Step);
      break;
    case localserver::kOrderKnockDevil:
      KnockBack(character, *other, node);
      TransferDemonLoot(*other, character);
      break;
    default:
      break;
  }
  return false;
}

}  // namespace client
