// The status bar.
#include "client/hud/status_bar.h"

#include <cstdio>
#include <cstring>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/startup_banks.h"
#include "client/hud/hud_manager.h"
#include "client/play/board_task.h"
#include "client/players/player.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {

// Set by the constructor and cleared by the destructor; the task's callbacks reach the bar only
// through it.
cStatusBar* gStatusBar = nullptr;
engine::cTASK* gStatusBarTask = nullptr;

namespace {

// Every layer of the bar reports this one id; the ground is a drag button, so dragging the bar
// moves its task.
constexpr uint32_t kBarId = 6040;
constexpr int32_t kRollSteps = 10;
constexpr uint32_t kTextColour = 0xFFEFE7, kNameColour = 0x080808;
// Text in the second pass only: plain glyphs of the style's second colour.
constexpr int32_t kPlainStyle = 2;
// The highlight box starts at (-1, -1) and covers the whole bar with a pixel to spare.
constexpr int32_t kHighlightWidth = 642, kHighlightHeight = 52;
constexpr uint32_t kHighlightFill = 32, kHighlightColour = 0xFFFF;
constexpr int32_t kIconY = 5;
constexpr int32_t kMateX = 550, kMateY[2] = {5, 27};
constexpr int32_t kMateNameX = 28, kMateNameY = 2;
constexpr uint32_t kMateFaceBase = 12;
constexpr uint32_t kGodIconBase = 12, kFollowerIcon = 20, kAllyIcon = 21, kProtectionIcon = 22,
                   kInsuranceIcon = 23;

struct sHotArea {
  int32_t X, Y, Width;
};
// The index of an entry is the hot area number StatusBarAreaAt returns. Each area spans [X, X +
// Width) and 18 px down from Y, so the point (200, 10) falls in area 1 (x 180-314, y 6-23). The
// areas do not overlap.
constexpr sHotArea kHotAreas[] = {{91, 29, 72},  {180, 6, 135}, {180, 29, 135}, {320, 6, 95},
                                  {320, 29, 95}, {419, 6, 50},  {419, 29, 50},  {475, 6, 50},
                                  {475, 29, 50}, {530, 6, 108}, {530, 29, 108}};
constexpr int32_t kHotAreaHeight = 18;

// Row n - 1 holds the x positions for n icons: the spacing narrows from 20 px to 12 px as more
// icons share the space, e.g. four icons at 340, 359, 378, 397.
constexpr int32_t kIconXs[6][6] = {{340},
                                   {340, 360},
                                   {340, 360, 380},
                                   {340, 359, 378, 397},
                                   {340, 354, 368, 382, 396},
                                   {340, 352, 364, 376, 388, 400}};

engine::sTextStyle Plain(int32_t width, int32_t height, uint32_t colour) {
  return {width, height, 0, 0, kPlainStyle, 0, 0, static_cast<int32_t>(colour), 0, 0, 0, 0, 0};
}

engine::cLAYER* TextLayer(engine::cTASK* task, int32_t x, int32_t y, const char* text,
                          const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, text);
  layer->NormalStyle = style;
  return layer;
}

engine::cLAYER* NumberLayer(engine::cTASK* task, int32_t x, int32_t y, int32_t* value,
                            const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  // The layer keeps the pointer and prints the int behind it, so Update only has to store the
  // figures in the bar's fields.
  layer->SetNumber(x, y, value, "%3d      ");
  layer->NormalStyle = style;
  return layer;
}

// A text layer's text, set only when it changed.
void ShowText(engine::cLAYER* layer, const char* text) {
  if (!layer) return;
  const char* shown = static_cast<const char*>(layer->Content);
  // The shown string is compared first, so an unchanged text does not cost a SetText each frame.
  if (shown && std::strcmp(shown, text) == 0) return;
  layer->SetText(layer->X, layer->Y, text);
}

bool Ahead(int32_t time, uint32_t now) {
  // Zero means no time set. The difference is taken unsigned and read as signed, so the test holds
  // across the 32-bit clock's wrap: time 5 against now 0xFFFFFFF0 gives +21, still ahead.
  return time != 0 && static_cast<int32_t>(static_cast<uint32_t>(time) - now) > 0;
}

// The task's create step: loads the four picture lists and three text styles, builds the ground,
// the local player's colour mark and portrait, the text, number, icon, highlight and mate layers,
// places the task from the HUD layout, and fills every figure at once with Update.
void BarCreate(engine::cTASK* task) {
  cStatusBar& bar = *gStatusBar;
  bar.BarPictures = FetchPictureList(bar.Bank, kStatusBarEntry);
  bar.Portraits = FetchPictureList(bar.Bank, kPortraitsEntry);
  bar.MatePictures = FetchPictureList(bar.Bank, kTeamMatesEntry);
  bar.Icons = FetchPictureList(bar.Bank, kStateIconsEntry);
  bar.StyleA = Plain(15, 15, kTextColour);
  bar.StyleB = Plain(13, 15, kTextColour);
  bar.StyleC = Plain(15, 15, kNameColour);
  if (engine::cLAYER* ground = task->NewLayer()) {
    void* picture = ListFrame(bar.BarPictures, 0);
    ground->SetDragButton(kBarId, picture, picture, picture);
  }
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (local) {
    if (engine::cLAYER* mark = task->NewLayer()) {
      // The colour mark is frame Colour + 1, since frame 0 of the list is the bar's ground.
      void* picture = ListFrame(bar.BarPictures, static_cast<uint32_t>(local->Block.Colour + 1));
      mark->SetButton(kBarId, picture, picture, picture);
    }
    if (engine::cLAYER* portrait = task->NewLayer()) {
      void* picture = ListFrame(bar.Portraits, static_cast<uint32_t>(local->Block.CharacterIndex));
      portrait->SetButton(kBarId, picture, picture, picture);
    }
    TextLayer(task, 110, 6, local->Name, &bar.StyleC);
  }
  bar.CashText = TextLayer(task, 207, 7, "", &bar.StyleA);
  bar.DepositText = TextLayer(task, 207, 29, "", &bar.StyleA);
  bar.ClockText = TextLayer(task, 112, 29, "", &bar.StyleB);
  for (engine::cLAYER*& icon : bar.IconLayers) {
    icon = task->NewLayer();
    if (icon) icon->Show(false);
  }
  bar.PointsText = TextLayer(task, 349, 29, "", &bar.StyleA);
  NumberLayer(task, 443, 7, &bar.Stamina, &bar.StyleA);
  NumberLayer(task, 443, 29, &bar.PriceIndex, &bar.StyleA);
  NumberLayer(task, 498, 7, &bar.Level, &bar.StyleA);
  NumberLayer(task, 498, 29, &bar.LevelSteps, &bar.StyleA);
  if ((bar.Highlight = task->NewLayer())) {
    bar.Highlight->SetBox(-1, -1, kHighlightWidth, kHighlightHeight, kHighlightFill, kHighlightColour);
    bar.Highlight->Show(false);
  }
  for (int m = 0; m < cStatusBar::kMates; ++m) {
    if ((bar.MatePortraits[m] = task->NewLayer())) {
      bar.MatePortraits[m]->NormalStyle = &bar.StyleC;
      bar.MatePortraits[m]->Show(false);
    }
    if ((bar.MateFaces[m] = task->NewLayer())) bar.MateFaces[m]->Show(false);
  }
  if (gCurrentHudLayout) {
    *task->XPointer = gCurrentHudLayout->Word[kLayoutStatusBarX];
    *task->YPointer = gCurrentHudLayout->Word[kLayoutStatusBarX + 1];
  }
  // With Shown at 0, the first Update sets the targets and the cash and deposit then roll up from
  // zero.
  bar.CashRoll = bar.DepositRoll = {};
  bar.Update();
}

// The task's frame step: the frame on which dragging stops logs where the bar was dropped, then
// the bar refreshes.
void BarRun(engine::cTASK* task) {
  if (!gStatusBar) return;
  const bool dragged = task->Flags & engine::kTaskDragged;
  if (gStatusBar->Dragged && !dragged)
    ShellLog("status bar dropped at %d %d", *task->XPointer, *task->YPointer);
  gStatusBar->Dragged = dragged;
  gStatusBar->Update();
}

void BarClose(engine::cTASK*) {
  // The destructor frees the picture lists and clears both globals.
  delete gStatusBar;
}

// The other characters in play of the local one's team, at most two, in seat order.
int FindMates(const cPLAYER& local, const cPLAYER* (&mates)[cStatusBar::kMates]) {
  int found = 0;
  for (const cPLAYER* p : gGameWorld->SeatPlayers) {
    if (found == cStatusBar::kMates) break;
    if (!p || p == &local || !p->InGame || p->Block.Team != local.Block.Team) continue;
    mates[found++] = p;
  }
  return found;
}

void ShowMates(cStatusBar& bar, const cPLAYER& local) {
  const cPLAYER* mates[cStatusBar::kMates] = {};
  const int found = FindMates(local, mates);
  for (int m = 0; m < cStatusBar::kMates; ++m) {
    engine::cLAYER* portrait = bar.MatePortraits[m];
    engine::cLAYER* face = bar.MateFaces[m];
    if (!portrait || !face) continue;
    if (m >= found) {
      portrait->Show(false);
      face->Show(false);
      continue;
    }
    const cPLAYER& mate = *mates[m];
    void* frame = ListFrame(bar.MatePictures, static_cast<uint32_t>(mate.Block.Colour));
    // The portrait is set again only when the mate's colour frame or name differs from what it
    // shows.
    if (portrait->Content != frame || !portrait->Caption || std::strcmp(portrait->Caption, mate.Name) != 0) {
      portrait->SetButton(kBarId, frame, frame, frame);
      portrait->SetCaption(0, kMateNameX, kMateNameY, mate.Name);
    }
    void* picture =
        ListFrame(bar.MatePictures, kMateFaceBase + static_cast<uint32_t>(mate.Block.CharacterIndex) * 2);
    if (face->Content != picture) face->SetButton(kBarId, picture, picture, picture);
    portrait->X = face->X = kMateX;
    // The two mates stack at y 5 and 27 in the bar's right end.
    portrait->Y = face->Y = kMateY[m];
    portrait->Show(true);
    face->Show(true);
  }
}

// Gathers up to six icon frames in a fixed order (condition, god 0-7, follower, ally, protection,
// insurance), packs them to the left and positions them by the count shown through StateIconX; any
// icon layer past the count is hidden.
void ShowIcons(cStatusBar& bar, const cPLAYER& local, uint32_t now) {
  const localserver::sPlayerBlock& block = local.Block;
  uint32_t frames[cStatusBar::kIcons];
  int shown = 0;
  if (block.Condition >= 0) frames[shown++] = static_cast<uint32_t>(block.Condition);
  if (block.God >= 0 && block.God <= 7) frames[shown++] = kGodIconBase + static_cast<uint32_t>(block.God);
  if (block.Follower != -1) frames[shown++] = kFollowerIcon;
  if (block.OwnTeam != -1) frames[shown++] = kAllyIcon;
  // Status128 and InsuranceEnd are end times; their icons show while the end lies ahead of now.
  if (Ahead(block.Status128, now)) frames[shown++] = kProtectionIcon;
  if (Ahead(block.InsuranceEnd, now)) frames[shown++] = kInsuranceIcon;
  for (int i = 0; i < cStatusBar::kIcons; ++i) {
    engine::cLAYER* icon = bar.IconLayers[i];
    if (!icon) continue;
    if (i >= shown) {
      icon->Show(false);
      continue;
    }
    void* picture = ListFrame(bar.Icons, frames[i]);
    if (icon->Content != picture) icon->SetButton(kBarId, picture, picture, picture);
    icon->X = StateIconX(shown, i);
    icon->Y = kIconY;
    icon->Show(true);
  }
}

}  // namespace

// A new target only sets the step, a tenth of the distance from the value shown, and moves nothing
// that frame. Each later frame adds the step, and the tenth snaps to the target so the division's
// remainder is not lost. From 0 toward 1005 the step is 100: frames show 100, 200 ... 900, then
// 1005.
int64_t sRollingValue::Advance(int64_t target) {
  if (target != Target) {
    Target = target;
    StepsLeft = kRollSteps;
    Step = (target - Shown) / kRollSteps;
  } else if (StepsLeft > 0) {
    --StepsLeft;
    Shown = StepsLeft == 0 ? Target : Shown + Step;
  }
  return Shown;
}

cStatusBar::cStatusBar(engine::cBANKREAD* bank) : Bank(bank) {
  // Set before the task is made so BarCreate can find the bar.
  gStatusBar = this;
  if (!engine::gTaskListObj || (engine::gTaskListObj->Flags & engine::kListClosing)) return;
  gStatusBarTask = engine::gTaskListObj->NewTask(0, &BarCreate, &BarRun, &BarClose, nullptr, nullptr);
}

cStatusBar::~cStatusBar() {
  FreePictureList(&BarPictures);
  FreePictureList(&Portraits);
  FreePictureList(&MatePictures);
  FreePictureList(&Icons);
  gStatusBar = nullptr;
  gStatusBarTask = nullptr;
}

void cStatusBar::Update() {
  cGameWorld* world = gGameWorld;
  const cPLAYER* local = world ? world->LocalPlayer : nullptr;
  if (!local) return;
  // The board's task takes the bar's position each frame, which is how dragging the bar carries
  // the board view.
  if (gStatusBarTask && gBoardTask) {
    *gBoardTask->XPointer = *gStatusBarTask->XPointer;
    *gBoardTask->YPointer = *gStatusBarTask->YPointer;
  }
  Cash.SetValue(CashRoll.Advance(local->Block.Cash));
  ShowText(CashText, Cash.GetText());
  Deposit.SetValue(DepositRoll.Advance(local->Block.Deposit));
  ShowText(DepositText, Deposit.GetText());
  // A zero end time means the game has no time limit, so dashes stand in the clock.
  if (world->TimeLimitEnd == 0) {
    std::snprintf(ClockBuffer, sizeof ClockBuffer, "--:--:--");
  } else {
    // TimeLeft is printed from its highest index down, each part % 100 so it stays within two
    // digits.
    std::snprintf(ClockBuffer, sizeof ClockBuffer, "%02d:%02d:%02d", world->TimeLeft[2] % 100,
                  world->TimeLeft[1] % 100, world->TimeLeft[0] % 100);
  }
  ShowText(ClockText, ClockBuffer);
  // Each figure is cut to four digits, so even two negative values fit the 16-byte buffer.
  std::snprintf(PointsBuffer, sizeof PointsBuffer, "%3d/%3d", local->Block.Points % 10000,
                local->Block.StoredPoints % 10000);
  ShowText(PointsText, PointsBuffer);
  Stamina = local->Block.Energy;
  PriceIndex = world->PriceIndex;
  Level = local->Block.Level;
  LevelSteps = local->Block.LevelSteps;
  ShowMates(*this, *local);
  ShowIcons(*this, *local, world->Now());
}

int32_t StateIconX(int32_t shown, int32_t index) {
  // Any count or index outside the table gives 0.
  if (shown < 1 || shown > cStatusBar::kIcons || index < 0 || index >= shown) return 0;
  return kIconXs[shown - 1][index];
}

int32_t StatusBarHitTest() {
  if (!gStatusBarTask || !engine::gMouseObj) return -1;
  int32_t x = 0, y = 0;
  if (!engine::gMouseObj->GetPos(&x, &y)) return -1;
  // The pointer is made relative to the bar's task, so the hot areas stay fixed while the bar is
  // dragged.
  return StatusBarAreaAt(x - *gStatusBarTask->XPointer, y - *gStatusBarTask->YPointer);
}

int32_t StatusBarAreaAt(int32_t x, int32_t y) {
  for (size_t i = 0; i < std::size(kHotAreas); ++i) {
    const sHotArea& area = kHotAreas[i];
    if (x >= area.X && x < area.X + area.Width && y >= area.Y && y < area.Y + kHotAreaHeight)
      return static_cast<int32_t>(i);
  }
  return -1;
}

bool StatusBarHidden() {
  return !gStatusBarTask || (gStatusBarTask->Flags & engine::kTaskHidden);
}

}  // namespace client
