// Floating numbers and money texts over the board.
#include "client/board/floating_texts.h"

#include <cstdio>

#include "client/board/board_character.h"
#include "client/board/board_npc.h"
#include "client/board/board_view.h"
#include "client/core/shell_state.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

// 20 x 20 characters drawn with an outline ring in white; colour values hold red in bits 0-7.
constexpr engine::sTextStyle TextStyle(int32_t colour) {
  return {20, 20, 0, 0, 38, 0, 0, colour, 0, 0xFFFFFF, 0, 0, 0};
}
constexpr engine::sTextStyle kOverCharacterStyle = TextStyle(0xFF00FF);
constexpr engine::sTextStyle kOverGodStyle = TextStyle(0xFF0000);
constexpr engine::sTextStyle kGainStyle = TextStyle(0x0000FF);
constexpr engine::sTextStyle kLossStyle = TextStyle(0x265800);

// A god actor's number leans off the figure by its facing.
constexpr int32_t kGodDx[4] = {-42, -42, 42, 42};
constexpr int32_t kGodDy[4] = {30, -15, -15, 30};
// Holder indexes from this one on hold nobody.
constexpr int32_t kNoHolderFrom = 20;

// These lists are file-local and are reached from outside only through FloatingNumbers and
// MoneyFloats.
mapdoc::cObjectList<cFloatingNumber> gFloatingNumbers;
mapdoc::cObjectList<cMoneyFloat> gMoneyFloats;

// The index is range-checked before the table is read, and a hidden actor counts as no actor.
cNPC* ShownGod(int32_t god) {
  if (!gGameWorld || god < 0 || god >= kGodActors) return nullptr;
  cNPC* actor = gGameWorld->GodActors[static_cast<size_t>(god)];
  return actor && actor->Shown ? actor : nullptr;
}

// A text layer of the board task in front of all others, clipped to the view.
engine::cLAYER* NewTextLayer(const char* text, const engine::sTextStyle* style, int32_t level) {
  engine::cLAYER* layer = gBoardTask->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(0, 0, text);
  layer->NormalStyle = style;
  layer->Effect.Level = level;
  ClipToBoardView(layer);
  layer->Show(true);
  // A layer that is already last is not placed beside itself.
  if (layer->Task->LastLayer != layer) layer->PlaceBeside(layer->Task->LastLayer, 1);
  return layer;
}

void Place(engine::cLAYER* layer, int32_t pixelX, int32_t pixelY) {
  if (!layer) return;
  // No shake offset is taken here, unlike the NPCs' and labels' layers.
  layer->X = pixelX - gGameWorld->ViewLeft();
  layer->Y = pixelY - gGameWorld->ViewTop();
}

void DeleteLayer(engine::cLAYER*& layer) {
  if (layer) layer->Task->DeleteLayer(layer);
  // The pointer is taken by reference and cleared, so a second call does nothing.
  layer = nullptr;
}

}  // namespace

cFloatingNumber::cFloatingNumber(int32_t value, int32_t index, int overGod)
    : mapdoc::cListMember<cFloatingNumber>(gFloatingNumbers),
      OverGod(overGod ? 1 : 0),
      Index(index),
      Value(value) {}

cFloatingNumber* cFloatingNumber::Make(int32_t value, int32_t index, int overGod) {
  if (!gBoardTask) return nullptr;
  // The owner is checked before anything is allocated, so no entry joins the list without one.
  if (overGod ? !ShownGod(index) : !CharacterAtSeat(index)) return nullptr;
  auto* number = new cFloatingNumber(value, index, overGod);
  char text[16];
  // 16 bytes hold any int32 in decimal; the longest, the most negative value, takes 11 characters.
  std::snprintf(text, sizeof text, "%d", value);
  // A failed layer leaves Layer null; the number still lives and counts frames, since Place
  // ignores null.
  number->Layer = NewTextLayer(text, overGod ? &kOverGodStyle : &kOverCharacterStyle, kFirstLevel);
  number->FollowOwner();
  return number;
}

cFloatingNumber::~cFloatingNumber() {
  DeleteLayer(Layer);
}

bool cFloatingNumber::FollowOwner() {
  if (OverGod) {
    const cNPC* god = ShownGod(Index);
    if (!god) return false;
    const uint32_t facing = god->Facing & 3;
    // Example: facing 2 adds 73 + 42 = 115 to x and -20 - 15 = -35 to y of the god's pixel
    // position.
    Place(Layer, god->PixelX + kDx + kGodDx[facing], god->PixelY + kDy + kGodDy[facing]);
    return true;
  }
  const cBoardCharacter* character = CharacterAtSeat(Index);
  if (!character) return false;
  Place(Layer, character->PixelX + kDx, character->PixelY + kDy);
  return true;
}

cMoneyFloat::cMoneyFloat(int64_t amount, int32_t seat)
    : mapdoc::cListMember<cMoneyFloat>(gMoneyFloats),
      Seat(seat),
      Dx(OffsetX(amount)),
      Amount(amount),
      Text(std::to_string(amount)) {}

cMoneyFloat* cMoneyFloat::Make(uint32_t low, int32_t high, int32_t seat) {
  if (!gBoardTask || !CharacterAtSeat(seat)) return nullptr;
  // high goes through uint32 first so its sign is not extended over the low word. Example: high -1
  // with low 0xFFFFFFFF makes -1, and high 0 with low 5 makes 5.
  const auto amount = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
  auto* money = new cMoneyFloat(amount, seat);
  // Zero counts as a gain.
  money->Layer = NewTextLayer(money->Text.c_str(), amount < 0 ? &kLossStyle : &kGainStyle, kFirstLevel);
  money->FollowOwner();
  return money;
}

cMoneyFloat::~cMoneyFloat() {
  DeleteLayer(Layer);
}

int32_t cMoneyFloat::OffsetX(int64_t amount) {
  // The magnitude in 64 bits: the most negative amount has none in int64_t.
  const uint64_t magnitude = amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  // 45, not 50, below a million: intended.
  constexpr struct {
    uint64_t Below;
    int32_t Dx;
  } kSteps[] = {{10, 75},     {100, 70},     {1000, 65},     {10000, 60},
                {100000, 55}, {1000000, 45}, {10000000, 40}, {100000000, 35}};
  // Magnitudes of 100000000 and above take 30. Example: -2500 has magnitude 2500, below 10000, so
  // 60, then 50 for the loss.
  int32_t dx = 30;
  for (const auto& step : kSteps) {
    if (magnitude < step.Below) {
      dx = step.Dx;
      break;
    }
  }
  return amount < 0 ? dx - 10 : dx;
}

bool cMoneyFloat::FollowOwner() {
  const cBoardCharacter* character = CharacterAtSeat(Seat);
  if (!character) return false;
  Place(Layer, character->PixelX + Dx, character->PixelY + Dy);
  return true;
}

mapdoc::cObjectList<cFloatingNumber>& FloatingNumbers() {
  return gFloatingNumbers;
}

mapdoc::cObjectList<cMoneyFloat>& MoneyFloats() {
  return gMoneyFloats;
}

void TickFloatingNumbers() {
  for (cFloatingNumber* number = gFloatingNumbers.Head(); number;) {
    // Next is read first because the node may be deleted below.
    cFloatingNumber* next = number->Next();
    // Frame is tested before it counts up, so a number follows its owner for 70 ticks and is
    // deleted on the 71st; meanwhile its level falls from 252 to 112.
    bool lost = number->Frame >= cFloatingNumber::kFrames;
    if (number->OverGod && !lost) {
      const cNPC* god = ShownGod(number->Index);
      // Holders outside 0 to 19 count as none, which ends a number over that god.
      lost = !god || god->Holder < 0 || god->Holder >= kNoHolderFrom;
    }
    if (!lost) {
      ++number->Frame;
      lost = !number->FollowOwner();
      if (number->Layer) number->Layer->Effect.Level -= cFloatingNumber::kLevelStep;
    }
    if (lost) delete number;
    number = next;
  }
}

void TickMoneyFloats() {
  for (cMoneyFloat* money = gMoneyFloats.Head(); money;) {
    cMoneyFloat* next = money->Next();
    bool moving;
    if (money->Amount < 0) {
      // A loss counts Dy up from 0 to 40 and a gain down from 0 to -40. After those 40 moving
      // ticks the next tick deletes it, the level having fallen from 255 to 135.
      moving = money->Dy < cMoneyFloat::kTravel;
      if (moving) ++money->Dy;
    } else {
      moving = money->Dy >= 1 - cMoneyFloat::kTravel;
      if (moving) --money->Dy;
    }
    // A vanished character deletes the text at once as well.
    if (moving && money->FollowOwner()) {
      if (money->Layer) money->Layer->Effect.Level -= cMoneyFloat::kLevelStep;
    } else {
      delete money;
    }
    money = next;
  }
}

void ForgetFloatingTexts() {
  // Layers are forgotten before DestroyAll, so the destructors' DeleteLayer finds null and leaves
  // the board task's layers alone.
  for (cFloatingNumber* number = gFloatingNumbers.Head(); number; number = number->Next())
    number->Layer = nullptr;
  for (cMoneyFloat* money = gMoneyFloats.Head(); money; money = money->Next()) money->Layer = nullptr;
  gFloatingNumbers.DestroyAll();
  gMoneyFloats.DestroyAll();
}

}  // namespace client
