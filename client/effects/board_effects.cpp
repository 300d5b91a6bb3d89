// The timed board effects: making them on the board screen's task, their frame step, and their saved form.
#include "client/effects/board_effects.h"

#include <algorithm>

#include "client/board/board_map.h"
#include "client/board/lot.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/players/player.h"
#include "client/world/game_world.h"
#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "mapdoc/map_cells.h"

namespace client {

// The one set of running effects: the makers add to it, RunBoardEffects finishes and removes from
// it, and ClearBoardEffects empties it.
sBoardEffects gBoardEffects;

namespace {

// Skills whose recorded condition end is the server's condition value, not a time: kept as it is when saved.
bool SkillEndIsValue(int32_t skill) {
  // These skills' ends are saved and restored as they are. Every other skill's end is a game-clock
  // time, saved as the time left.
  return skill == 8 || skill == 29 || (skill >= 38 && skill <= 43);
}
// Kinds 12, 13 and 15 keep their end as it is when saved. Every other card's end is saved as the
// time left.
bool CardEndIsValue(int32_t kind) {
  return kind == 12 || kind == 13 || kind == 15;
}

cGameWorld& World() {
  return *gGameWorld;
}

// The unsigned difference read as signed stays right when the clock wraps. For example, end 1500
// and now 1000 give 500, while end 900 and now 1000 give -100, which is clamped to 0.
int32_t Left(uint32_t end, uint32_t now) {
  const int32_t left = static_cast<int32_t>(end - now);
  return left > 0 ? left : 0;
}

// An owned, unpacked, display-format copy of a bank entry; null when the bank lacks it.
OwnedEntry TakeEntry(engine::cBANKREAD* bank, int32_t index) {
  // A missing bank or a negative index gives an empty entry, which ListOf and PictureOf turn into
  // null.
  if (!bank || index < 0) return OwnedEntry();
  return OwnedEntry(bank->GetEntry(static_cast<uint32_t>(index), engine::kBankUnpack | engine::kBankConvert));
}

engine::cPICLINK* ListOf(const OwnedEntry& entry) {
  void* block = entry.get();
  // A picture list is known by the tag that BlockTag reads at the block's size. Any other block,
  // or an empty entry, is not a list and gives null.
  if (!block || engine::BlockTag(block, engine::BlockSize(block)) != engine::kPicLinkTag) return nullptr;
  return static_cast<engine::cPICLINK*>(block);
}

// A card's picture: the entry itself, or the first frame of a list.
engine::cPICDATA* PictureOf(const OwnedEntry& entry) {
  if (!entry) return nullptr;
  // An empty list yields no picture rather than reading a frame that is not there.
  if (engine::cPICLINK* list = ListOf(entry)) return list->FrameCount ? list->Frame(0) : nullptr;
  return static_cast<engine::cPICDATA*>(entry.get());
}

// Gives the grid cell under the lot's position, or -1 when there is no lot, no map, or the
// position is off the grid. Saved forms keep this cell instead of the lot index.
int32_t CellOfLot(int32_t lotIndex) {
  const cBUILDIN* lot = lotIndex >= 0 ? LotAt(lotIndex) : nullptr;
  const cZANDMAP* map = World().Map.get();
  if (!lot || !map || !map->Grid.Contains(lot->X, lot->Y)) return -1;
  return static_cast<int32_t>(map->Grid.CellIndex(lot->X, lot->Y));
}

// The lot whose object index the cell's object word holds; -1 for none or a cell outside the map.
int32_t LotOfCell(int32_t cell) {
  cZANDMAP* map = World().Map.get();
  // Rejects negative cells and cells at or past the grid's count before converting the cell to x
  // and y.
  if (cell < 0 || !map || static_cast<uint32_t>(cell) >= map->Grid.CellCount()) return -1;
  int32_t x = 0, y = 0;
  map->Grid.CellAt(static_cast<uint32_t>(cell), &x, &y);
  const uint32_t* word = map->SymAt(x, y);
  if (!word) return -1;
  const mapdoc::sMapSymCell sym{*word};
  // Only a lot-kind symbol carries an object index. Every other kind of cell maps to no lot.
  return sym.Kind() == mapdoc::kKindBuildin ? static_cast<int32_t>(sym.ObjectIndex()) : -1;
}

template <class Record>
void SaveCommon(const cBoardEffect& effect, uint32_t now, Record& record) {
  // The absolute end becomes the time left, so a restore at any clock can rebuild it.
  record.EndTime = Left(effect.EndTime, now);
  record.X = effect.X;
  record.Y = effect.Y;
  record.Target = effect.Target;
  // The lot is saved as its cell, and RestoreCommon turns the cell back into whatever lot the map
  // names there at that time.
  record.LotCell = CellOfLot(effect.LotIndex);
  for (size_t i = 0; i < 3; ++i) record.Values[i] = effect.Values[i];
  record.TargetCondition = effect.TargetCondition;
  record.TargetConditionEnd = effect.TargetConditionEnd;
  record.LotLevel = effect.LotLevel;
  record.LotOwner = effect.LotOwner;
  // Only the counts go into the record. The list entries themselves travel beside it in the saved
  // form.
  record.PlayerCount = static_cast<int32_t>(effect.Players.size());
  record.LotCount = static_cast<int32_t>(effect.Lots.size());
}

template <class Record>
void RestoreCommon(const Record& record, uint32_t now, cBoardEffect& effect) {
  // A non-positive time left makes the end equal to now, so the effect finishes on the first frame
  // whose clock has moved past it.
  effect.EndTime = now + static_cast<uint32_t>(record.EndTime > 0 ? record.EndTime : 0);
  effect.X = record.X;
  effect.Y = record.Y;
  effect.Target = record.Target;
  // An empty cell, or a cell that is off the map, gives -1, so Lot() is null and the LotUnchanged
  // checks fail.
  effect.LotIndex = LotOfCell(record.LotCell);
  for (size_t i = 0; i < 3; ++i) effect.Values[i] = record.Values[i];
  effect.TargetCondition = record.TargetCondition;
  effect.TargetConditionEnd = record.TargetConditionEnd;
  effect.LotLevel = record.LotLevel;
  effect.LotOwner = record.LotOwner;
}

int32_t SavedEnd(bool shifted, int32_t end, uint32_t now) {
  if (!shifted) return end;
  // A zero end stays 0. Any other end becomes the time left, for example end 7000 at now 5000
  // saves 2000.
  return end == 0 ? 0 : Left(static_cast<uint32_t>(end), now);
}

int32_t RestoredEnd(bool shifted, int32_t saved, uint32_t now) {
  // Shifted ends are moved onto the new clock, for example a saved 2000 restored at now 100
  // becomes 2100.
  return shifted ? static_cast<int32_t>(now + static_cast<uint32_t>(saved)) : saved;
}

// Finishes every effect of the list whose end is before now and takes it out; moves the others' layers.
template <class Effect>
void RunList(std::vector<std::unique_ptr<Effect>>& list, uint32_t now) {
  for (size_t i = 0; i < list.size();) {
    // The test is strictly before now, so an effect whose end equals now runs one more frame.
    if (static_cast<int32_t>(list[i]->EndTime - now) < 0) {
      // Taken out first: a finish step may make or end other effects.
      std::unique_ptr<Effect> done = std::move(list[i]);
      // The index is not advanced here, because the next effect has moved into slot i. When done
      // goes out of scope, the effect is deleted and its destructor removes its layer.
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      done->Finish();
      continue;
    }
    list[i]->FollowView();
    ++i;
  }
}

}  // namespace

void sBankEntryFree::operator()(void* block) const {
  engine::FreeBankEntry(block);
}

// What the kinds share.

cBoardEffect::~cBoardEffect() {
  // The layer is deleted only while the task that made it is still the board task. A layer of an
  // earlier task is left untouched.
  if (Layer && BoardTask && BoardTask == gBoardTask) BoardTask->DeleteLayer(Layer);
}

void cBoardEffect::FollowView() {
  if (!Layer) return;
  // The screen position is the board position less the view's origin. For example, X 640 with a
  // view left of 600 puts the layer at 40.
  Layer->X = X - World().ViewLeft();
  Layer->Y = Y - World().ViewTop();
}

cBUILDIN* cBoardEffect::Lot() const {
  return LotIndex >= 0 ? LotAt(LotIndex) : nullptr;
}

bool cBoardEffect::LotUnchanged() const {
  const cBUILDIN* lot = Lot();
  // Fails when the lot is gone. Otherwise it compares the lot's level and owner with the values
  // Place recorded.
  return lot && static_cast<int32_t>(lot->Level) == LotLevel && lot->Owner == LotOwner;
}

bool cBoardEffect::TargetUnchanged() const {
  const cPLAYER* target = PlayerAtSeat(Target);
  // A missing target counts as changed. This lets Finish dereference the target only after this
  // returns true.
  return target && target->Block.Condition == TargetCondition &&
         target->Block.ConditionEnd == TargetConditionEnd;
}

void cBoardEffect::Place(int32_t x, int32_t y, uint32_t end, int32_t user, int32_t target, int32_t lot) {
  X = x;
  Y = y;
  EndTime = end;
  User = user;
  Target = target;
  LotIndex = lot;
  // The layer belongs to whichever board task is current now, and the destructor compares against
  // that same task later.
  BoardTask = gBoardTask;
  // Without a board task there is no layer, and FollowView and the animations receive null.
  Layer = BoardTask ? BoardTask->NewLayer() : nullptr;
  FollowView();
  // The target's state is recorded only when the seat holds a player. Otherwise the defaults stay,
  // and TargetUnchanged fails for lack of a player anyway.
  if (const cPLAYER* player = PlayerAtSeat(target)) {
    TargetCondition = player->Block.Condition;
    TargetConditionEnd = player->Block.ConditionEnd;
  }
  if (const cBUILDIN* built = Lot()) {
    LotLevel = static_cast<int32_t>(built->Level);
    LotOwner = built->Owner;
  }
}

std::vector<sSavedEntry> cBoardEffect::SavedPlayers() const {
  std::vector<sSavedEntry> saved;
  for (const sEffectEntry& entry : Players)
    saved.push_back({0, entry.Index, entry.ConditionOrLevel, entry.EndOrOwner});
  return saved;
}

std::vector<sSavedEntry> cBoardEffect::SavedLots() const {
  std::vector<sSavedEntry> saved;
  for (const sEffectEntry& entry : Lots) {
    // A lot entry's object index is stored as its map cell, and -1 is stored when the lot cannot
    // be placed.
    saved.push_back({0, CellOfLot(entry.Index), entry.ConditionOrLevel, entry.EndOrOwner});
  }
  return saved;
}

void cBoardEffect::RestoreLists(const std::vector<sSavedEntry>& players,
                                const std::vector<sSavedEntry>& lots) {
  // The lists are emptied first, so a restore replaces whatever the effect already held.
  Players.clear();
  Lots.clear();
  for (const sSavedEntry& entry : players)
    Players.push_back({entry.SeatOrCell, entry.ConditionOrLevel, entry.EndOrOwner});
  for (const sSavedEntry& entry : lots) {
    Lots.push_back({LotOfCell(entry.SeatOrCell), entry.ConditionOrLevel, entry.EndOrOwner});
  }
}

// The makers.

cSkillEffect& MakeSkillEffect(int32_t picture, int32_t x, int32_t y, uint32_t end, int32_t skill,
                              sEffectValues values) {
  auto effect = std::make_unique<cSkillEffect>();
  effect->PictureNumber = picture;
  effect->Skill = skill;
  // The pictures are taken before Place and Start, because Start needs the list and Place creates
  // the layer that Start draws on.
  effect->Pictures = TakeEntry(gEventAnimBank, picture);
  effect->Place(x, y, end, values.User, values.Target, values.Lot);
  effect->Animation.Start(effect->Layer, 0, ListOf(effect->Pictures), end);
  // The values are moved in only after Place has read User, Target and Lot from them.
  effect->Values = values.Values;
  effect->Players = std::move(values.Players);
  effect->Lots = std::move(values.Lots);
  gBoardEffects.Skills.push_back(std::move(effect));
  // The reference stays valid after later makers push more effects, since only the owning pointer
  // moves. It lasts until RunList finishes the effect or ClearBoardEffects runs.
  return *gBoardEffects.Skills.back();
}

cCardEffect& MakeCardEffect(int32_t slot, int32_t kind, int32_t x, int32_t y, uint32_t end, uint8_t byte1,
                            uint8_t byte2, sEffectValues values) {
  auto effect = std::make_unique<cCardEffect>();
  effect->Slot = slot;
  effect->Kind = kind;
  effect->Byte1 = byte1;
  effect->Byte2 = byte2;
  // The card's picture is the interface bank entry at the card base plus the kind. A list entry
  // gives its first frame.
  effect->Picture = TakeEntry(gInterfaceBank, static_cast<int32_t>(kCardPicturesEntry) + kind);
  effect->Place(x, y, end, values.User, values.Target, values.Lot);
  effect->Fade.Start(effect->Layer, 0, PictureOf(effect->Picture), end);
  effect->Values = values.Values;
  effect->Players = std::move(values.Players);
  effect->Lots = std::move(values.Lots);
  gBoardEffects.Cards.push_back(std::move(effect));
  return *gBoardEffects.Cards.back();
}

cToolEffect& MakeToolEffect(int32_t picture, int32_t onePass, int32_t slot, int32_t kind, int32_t x,
                            int32_t y, uint32_t end, int32_t period, uint8_t byteValue, uint8_t phase,
                            sEffectValues values) {
  auto effect = std::make_unique<cToolEffect>();
  effect->PictureNumber = picture;
  effect->OnePass = onePass;
  effect->Slot = slot;
  effect->Kind = kind;
  effect->ByteValue = byteValue;
  effect->Phase = phase;
  effect->Pictures = TakeEntry(gEventAnimBank, picture);
  effect->Place(x, y, end, values.User, values.Target, values.Lot);
  engine::cPICLINK* list = ListOf(effect->Pictures);
  // A one-pass animation runs up to the end. A looping one starts only while the end is still
  // ahead of the game clock.
  if (onePass) {
    effect->Span.Start(effect->Layer, 0, list, end);
  } else if (static_cast<int32_t>(World().Now() - end) < 0) {
    const int32_t frames = list ? static_cast<int32_t>(list->FrameCount) : 0;
    // One loop lasts period times frames, with at least 1. For example, period 100 with 8 frames
    // gives 800. An empty list gives 0 frames, so the loop lasts 1.
    effect->Loop.Start(effect->Layer, 0, list, std::max(1, period * frames), period, -1);
  }
  effect->Values = values.Values;
  effect->Players = std::move(values.Players);
  effect->Lots = std::move(values.Lots);
  gBoardEffects.Tools.push_back(std::move(effect));
  return *gBoardEffects.Tools.back();
}

// The lists.

void RunBoardEffects() {
  // Nothing runs before the game world exists.
  if (!gGameWorld) return;
  // All three lists are judged against the same now. They run in order: skills, then cards, then
  // tools.
  const uint32_t now = World().Now();
  RunList(gBoardEffects.Skills, now);
  RunList(gBoardEffects.Cards, now);
  RunList(gBoardEffects.Tools, now);
}

void ClearBoardEffects() {
  // Each effect's destructor removes its layer, but Finish is not called, so no player's effect
  // counts are let go here.
  gBoardEffects.Skills.clear();
  gBoardEffects.Cards.clear();
  gBoardEffects.Tools.clear();
}

// The saved forms.

cSkillEffect::Saved cSkillEffect::SaveCopy(uint32_t now) const {
  Saved saved;
  sSkillEffectRecord& record = saved.Effect;
  SaveCommon(*this, now, record);
  record.PictureNumber = PictureNumber;
  record.Skill = Skill;
  record.Caster = User;
  // This overwrites the raw end that SaveCommon copied, keeping the value as it is only for the
  // skills that SkillEndIsValue names.
  record.TargetConditionEnd = SavedEnd(!SkillEndIsValue(Skill), TargetConditionEnd, now);
  saved.Look = Animation.SaveCopy(now);
  saved.Players = SavedPlayers();
  saved.Lots = SavedLots();
  return saved;
}

std::unique_ptr<cSkillEffect> cSkillEffect::RestoreCopy(const Saved& saved, uint32_t now) {
  const sSkillEffectRecord& record = saved.Effect;
  auto effect = std::make_unique<cSkillEffect>();
  RestoreCommon(record, now, *effect);
  effect->PictureNumber = record.PictureNumber;
  effect->Skill = record.Skill;
  effect->User = record.Caster;
  // This must follow RestoreCommon, which copied the saved end as it is.
  effect->TargetConditionEnd = RestoredEnd(!SkillEndIsValue(record.Skill), record.TargetConditionEnd, now);
  effect->RestoreLists(saved.Players, saved.Lots);
  effect->Pictures = TakeEntry(gEventAnimBank, effect->PictureNumber);
  // The layer is made the same way Place makes it, but the target's and lot's recorded state comes
  // from the record instead.
  effect->BoardTask = gBoardTask;
  effect->Layer = gBoardTask ? gBoardTask->NewLayer() : nullptr;
  effect->FollowView();
  // The pictures were taken just above, so the animation continues from its saved copy on the new
  // layer.
  effect->Animation.RestoreCopy(saved.Look, now, effect->Layer, ListOf(effect->Pictures));
  return effect;
}

cCardEffect::Saved cCardEffect::SaveCopy(uint32_t now) const {
  Saved saved;
  sCardEffectRecord& record = saved.Effect;
  SaveCommon(*this, now, record);
  // The picture kind and the kind are saved as the same value. The restore rebuilds the picture
  // from Kind.
  record.PictureKind = Kind;
  record.Slot = Slot;
  record.Kind = Kind;
  record.User = User;
  record.Byte1 = Byte1;
  record.Byte2 = Byte2;
  record.TargetConditionEnd = SavedEnd(!CardEndIsValue(Kind), TargetConditionEnd, now);
  saved.Look = Fade.SaveCopy(now);
  saved.Players = SavedPlayers();
  saved.Lots = SavedLots();
  return saved;
}

std::unique_ptr<cCardEffect> cCardEffect::RestoreCopy(const Saved& saved, uint32_t now) {
  const sCardEffectRecord& record = saved.Effect;
  auto effect = std::make_unique<cCardEffect>();
  RestoreCommon(record, now, *effect);
  effect->Slot = record.Slot;
  effect->Kind = record.Kind;
  effect->User = record.User;
  effect->Byte1 = record.Byte1;
  effect->Byte2 = record.Byte2;
  effect->TargetConditionEnd = RestoredEnd(!CardEndIsValue(record.Kind), record.TargetConditionEnd, now);
  effect->RestoreLists(saved.Players, saved.Lots);
  effect->Picture = TakeEntry(gInterfaceBank, static_cast<int32_t>(kCardPicturesEntry) + effect->Kind);
  effect->BoardTask = gBoardTask;
  effect->Layer = gBoardTask ? gBoardTask->NewLayer() : nullptr;
  effect->FollowView();
  effect->Fade.RestoreCopy(saved.Look, now, effect->Layer, PictureOf(effect->Picture));
  return effect;
}

cToolEffect::Saved cToolEffect::SaveCopy(uint32_t now) const {
  Saved saved;
  sToolEffectRecord& record = saved.Effect;
  SaveCommon(*this, now, record);
  record.OnePass = OnePass;
  record.PictureNumber = PictureNumber;
  record.Slot = Slot;
  record.Kind = Kind;
  record.User = User;
  record.ByteValue = ByteValue;
  record.Phase = Phase;
  // Tool effects always save their end as the time left.
  record.TargetConditionEnd = SavedEnd(true, TargetConditionEnd, now);
  // Both animation copies are saved, although only the one chosen by OnePass was started.
  saved.Look = {Loop.SaveCopy(now), Span.SaveCopy(now)};
  saved.Players = SavedPlayers();
  saved.Lots = SavedLots();
  return saved;
}

std::unique_ptr<cToolEffect> cToolEffect::RestoreCopy(const Saved& saved, uint32_t now) {
  const sToolEffectRecord& record = saved.Effect;
  auto effect = std::make_unique<cToolEffect>();
  RestoreCommon(record, now, *effect);
  effect->OnePass = record.OnePass;
  effect->PictureNumber = record.PictureNumber;
  effect->Slot = record.Slot;
  effect->Kind = record.Kind;
  effect->User = record.User;
  effect->ByteValue = record.ByteValue;
  effect->Phase = record.Phase;
  effect->TargetConditionEnd = RestoredEnd(true, record.TargetConditionEnd, now);
  effect->RestoreLists(saved.Players, saved.Lots);
  effect->Pictures = TakeEntry(gEventAnimBank, effect->PictureNumber);
  effect->BoardTask = gBoardTask;
  effect->Layer = gBoardTask ? gBoardTask->NewLayer() : nullptr;
  effect->FollowView();
  engine::cPICLINK* list = ListOf(effect->Pictures);
  // Only the animation that OnePass selects is restored. A looping effect whose end had passed
  // when it was made restores its loop copy as well.
  if (effect->OnePass) {
    effect->Span.RestoreCopy(saved.Look.Span, now, effect->Layer, list);
  } else {
    effect->Loop.RestoreCopy(saved.Look.Loop, now, effect->Layer, list);
  }
  return effect;
}

}  // namespace client
