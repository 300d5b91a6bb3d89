// The command panel and the move indicator.
#include "client/hud/command_panel.h"

#include <algorithm>
#include <iterator>

#include "client/core/game_options.h"
#include "client/core/shell_log.h"
#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/play_dialogs.h"
#include "client/hud/hud_manager.h"
#include "client/hud/interface_hooks.h"
#include "client/net/game_action_sends.h"
#include "client/net/player_command.h"
#include "client/panels/card_panel.h"
#include "client/panels/skill_dialog.h"
#include "client/play/board_task.h"
#include "client/players/player.h"
#include "client/stock/stock_panel.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/cards/card_kinds.h"
#include "platform/key_numbers.h"

namespace client {

// Each object sets its pointers when it is constructed and clears them when it is destroyed.
cCommandPanel* gCommandPanel = nullptr;
engine::cTASK* gCommandPanelTask = nullptr;
cMoveIndicator* gMoveIndicator = nullptr;
engine::cTASK* gMoveIndicatorTask = nullptr;

namespace {

namespace step_card_kind = localserver::step_card_kind;

constexpr int32_t kCardY = 21;
// A selected card is drawn 9 pixels higher, at y 12 instead of 21.
constexpr int32_t kRaise = 9;
constexpr int32_t kCardX[3] = {8, 48, 88};
// Card values 0 to 14 have faces, and the walking faces follow from frame 15.
constexpr uint32_t kWalkingFaces = 15;
// Frames of the panel's picture list.
constexpr uint32_t kGroundFrame = 0, kGoFrame = 1, kDragFrame = 17;
// Each tool button uses its frame and the two after it for its three looks.
constexpr uint32_t kToolFrames[4] = {14, 11, 8, 5};
constexpr int32_t kHighlightX = -1, kHighlightY = -15, kHighlightWidth = 202, kHighlightHeight = 132;
constexpr uint32_t kHighlightFill = 32, kHighlightColour = 0xFFFF;
// The keyboard cursor's spots: the three cards, go, the four tool buttons.
constexpr int32_t kSpots[8][2] = {{30, 40},  {70, 40},  {110, 40},  {170, 50},
                                  {40, 110}, {80, 110}, {120, 110}, {160, 110}};
constexpr int32_t kSpotCount = 8;
// Marks an unplayed slot in the move command.
constexpr uint8_t kNoCard = 255;
// The played cards blink this often, then they go back.
constexpr int32_t kBlinkCount = 6;
// Values of the local walk's PoseRefresh that the indicator acts on.
constexpr int32_t kMoveDone = 1;
constexpr int32_t kMoveReset = 2;

bool Held(uint32_t key) {
  return engine::KeyHeld(key);
}

// Takes a key that is down: its state is cleared.
bool Take(uint32_t key) {
  // The key's state is zeroed so a held key acts once rather than on every frame.
  if (!Held(key)) return false;
  engine::gKeyboardObj->KeyState[key] = 0;
  return true;
}

bool ModifierHeld() {
  using namespace platform;
  for (uint32_t key :
       {kKeyLeftControl, kKeyRightControl, kKeyLeftShift, kKeyRightShift, kKeyLeftAlt, kKeyRightAlt}) {
    if (Held(key)) return true;
  }
  return false;
}

bool PlayDialogOpen() {
  // True while any play dialog task is registered.
  return std::any_of(gPlayDialogTasks.begin(), gPlayDialogTasks.end(), [](engine::cTASK* t) { return t; });
}

void PanelCreate(engine::cTASK* task) {
  cCommandPanel& panel = *gCommandPanel;
  panel.PanelPictures = FetchPictureList(panel.Bank, kCommandPanelEntry);
  panel.CardPictures = FetchPictureList(panel.Bank, kMoveCardsEntry);
  engine::cPICLINK* pictures = panel.PanelPictures;
  if (engine::cLAYER* ground = task->NewLayer()) {
    void* picture = ListFrame(pictures, kGroundFrame);
    // The background is a button with id 6940, which the click handler ignores.
    ground->SetButton(6940, picture, picture, picture);
  }
  if (engine::cLAYER* drag = task->NewLayer()) {
    void* picture = ListFrame(pictures, kDragFrame);
    drag->SetDragButton(kCommandPanelDragId, picture, picture, picture);
  }
  if ((panel.GoButton = task->NewLayer())) {
    panel.GoButton->SetButton(kGoButtonId, ListFrame(pictures, kGoFrame), ListFrame(pictures, kGoFrame + 1),
                              ListFrame(pictures, kGoFrame + 2));
  }
  for (size_t i = 0; i < panel.ToolButtons.size(); ++i) {
    engine::cLAYER* button = task->NewLayer();
    panel.ToolButtons[i] = button;
    if (!button) continue;
    const uint32_t frame = kToolFrames[i];
    button->SetButton(kCardPanelButtonId + static_cast<uint32_t>(i), ListFrame(pictures, frame),
                      ListFrame(pictures, frame + 1), ListFrame(pictures, frame + 2));
  }
  // The card layers are made empty; ShowCards gives them pictures.
  for (size_t i = 0; i < panel.CardLayers.size(); ++i) panel.CardLayers[i] = task->NewLayer();
  if ((panel.Highlight = task->NewLayer())) {
    panel.Highlight->SetBox(kHighlightX, kHighlightY, kHighlightWidth, kHighlightHeight, kHighlightFill,
                            kHighlightColour);
    panel.Highlight->Show(false);
  }
  // The panel opens in normal mode, which also draws the cards.
  panel.SetMode(1);
  if (gCurrentHudLayout) {
    *task->XPointer = gCurrentHudLayout->Word[kLayoutCommandPanelX];
    *task->YPointer = gCurrentHudLayout->Word[kLayoutCommandPanelX + 1];
  }
}

void PanelClose(engine::cTASK*) {
  delete gCommandPanel;
}

void IndicatorRun(engine::cTASK*) {
  RunMoveIndicator();
}

void IndicatorClose(engine::cTASK*) {
  delete gMoveIndicator;
}

void MovePointerToCursor(const engine::cTASK& task, int32_t cursor) {
  if (!engine::gMouseObj) return;
  // Spots are offsets from the panel's position.
  engine::gMouseObj->SetPos(*task.XPointer + kSpots[cursor][0], *task.YPointer + kSpots[cursor][1]);
}

void PanelKeys(cCommandPanel& panel, engine::cTASK& task) {
  using namespace platform;
  // Keys are ignored from Go until the next reset.
  if (!panel.TakesInput) return;
  if (Take(kKeySpace)) {
    panel.Go();
    return;
  }
  const uint32_t cardKeys[3] = {kKeyNavDelete, kKeyNavEnd, kKeyNavPageDown};
  // Delete, End and Page Down toggle cards 0, 1 and 2.
  for (int i = 0; i < 3; ++i) {
    if (Take(cardKeys[i])) panel.ToggleCard(i, false);
  }
  int32_t cursor = panel.Cursor;
  // Up or down switches rows: spot 1 goes to 5, and spot 6 goes to 2.
  if (Take(kKeyArrowUp) || Take(kKeyArrowDown)) cursor = cursor < 4 ? cursor + 4 : cursor - 4;
  // Left and right wrap around all eight spots, so left from 0 gives 7.
  if (Take(kKeyArrowLeft)) cursor = (cursor + kSpotCount - 1) % kSpotCount;
  if (Take(kKeyArrowRight)) cursor = (cursor + 1) % kSpotCount;
  if (cursor != panel.Cursor) {
    panel.Cursor = cursor;
    MovePointerToCursor(task, cursor);
  }
}

}  // namespace

cCommandPanel::cCommandPanel(engine::cBANKREAD* bank) : Bank(bank) {
  gCommandPanel = this;
  if (!engine::gTaskListObj) return;
  // The panel's task runs RunCommandPanel every frame.
  gCommandPanelTask =
      engine::gTaskListObj->NewTask(0, &PanelCreate, &RunCommandPanel, &PanelClose, nullptr, nullptr);
}

cCommandPanel::~cCommandPanel() {
  FreePictureList(&PanelPictures);
  FreePictureList(&CardPictures);
  gCommandPanel = nullptr;
  gCommandPanelTask = nullptr;
}

void cCommandPanel::SetCards(int32_t first, int32_t second, int32_t third) {
  // New cards clear every selection and put the indicator back to idle.
  Values = {first, second, third};
  Selected = {};
  SelectedCount = 0;
  LastSelected = -1;
  ShowCards();
  if (gMoveIndicator) {
    gMoveIndicator->State = cMoveIndicator::kIdle;
    gMoveIndicator->Blinks = 0;
    gMoveIndicator->LastBlink = 0;
  }
}

void cCommandPanel::ShowCards() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  for (size_t i = 0; i < CardLayers.size(); ++i) {
    engine::cLAYER* layer = CardLayers[i];
    if (!layer) continue;
    const int32_t value = Values[i];
    // Values outside 0-14, such as -1 for an empty slot, hide the layer.
    if (value < 0 || value >= static_cast<int32_t>(kWalkingFaces)) {
      layer->SetPicture(nullptr);
      layer->Show(false);
      continue;
    }
    // Mode 1 shows the value's face under the card ids. The other mode uses walking faces under
    // the walking-card ids.
    if (Mode == 1) {
      void* face = ListFrame(CardPictures, static_cast<uint32_t>(value));
      layer->SetButton(kFirstCardId + static_cast<uint32_t>(i), face, face, face);
    } else {
      // While walking a played question card shows the value the walk drew for it.
      int32_t shown = value;
      if (value == step_card_kind::kQuestion && Selected[i] && local && local->Walk.CardsShown[i] >= 0)
        shown = local->Walk.CardsShown[i];
      // A walking face is frame 15 plus the shown value mod 15.
      void* face = ListFrame(CardPictures, kWalkingFaces + static_cast<uint32_t>(shown % 15));
      layer->SetButton(kFirstWalkingCardId + static_cast<uint32_t>(i), face, face, face);
    }
    layer->X = kCardX[i];
    layer->Y = Selected[i] ? kCardY - kRaise : kCardY;
    layer->Show(true);
  }
}

void cCommandPanel::ResetFromPlayer() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (local) {
    const int32_t* cards = local->Block.StepSlots;
    SetCards(cards[0], cards[1], cards[2]);
  }
  if (gMoveIndicator) gMoveIndicator->Waiting = 0;
  TakesInput = 1;
}

void cCommandPanel::ResetFromStored() {
  SetCards(Values[0], Values[1], Values[2]);
  if (gMoveIndicator) gMoveIndicator->Waiting = 0;
  TakesInput = 1;
}

void cCommandPanel::ToggleCard(int index, bool forceOff) {
  // Out-of-range indices and empty slots are ignored.
  if (index < 0 || index >= 3 || Values[static_cast<size_t>(index)] < 0) return;
  const size_t i = static_cast<size_t>(index);
  // forceOff always deselects, and a second click on a selected card deselects it.
  if (Selected[i] || forceOff) {
    if (Selected[i]) --SelectedCount;
    Selected[i] = 0;
  } else {
    Selected[i] = 1;
    ++SelectedCount;
    // MostSelectable is the vehicle plus one, set on every frame by RunCommandPanel.
    if (SelectedCount > MostSelectable) {
      // The last selected goes; when it was deselected since, the first other selected one.
      int drop = LastSelected;
      if (drop < 0 || drop == index || !Selected[static_cast<size_t>(drop)]) {
        drop = -1;
        for (int other = 0; other < 3 && drop < 0; ++other) {
          if (other != index && Selected[static_cast<size_t>(other)]) drop = other;
        }
      }
      // With one card selectable and card 0 selected, selecting card 2 drops card 0, and the count
      // is back to 1.
      if (drop >= 0) ToggleCard(drop, true);
    }
    // A direct or fate card is played alone. Selecting one deselects the others, and selecting any
    // card deselects a selected direct or fate card.
    const bool alone = Values[i] == step_card_kind::kDirect || Values[i] == step_card_kind::kFate;
    for (int other = 0; other < 3; ++other) {
      if (other == index || !Selected[static_cast<size_t>(other)]) continue;
      const int32_t value = Values[static_cast<size_t>(other)];
      if (alone || value == step_card_kind::kDirect || value == step_card_kind::kFate)
        ToggleCard(other, true);
    }
    // Recorded after the drops, so the next overflow drops this card first.
    LastSelected = index;
  }
  // Only the height changes here; the face is left as it is.
  if (engine::cLAYER* layer = CardLayers[i]) layer->Y = Selected[i] ? kCardY - kRaise : kCardY;
}

void cCommandPanel::Go() {
  cGameWorld& world = *gGameWorld;
  cPLAYER* local = world.LocalPlayer;
  if (!local) return;
  // Free scrolling ends, and the board view returns to the world's view position.
  world.FreeScrollX = world.FreeScrollY = 0;
  ScrollBoardView(world.ViewX, world.ViewY);
  // With nothing selected, card 0 is played. When slot 0 is empty nothing gets selected, and all
  // three slots send kNoCard.
  if (SelectedCount == 0) ToggleCard(0, false);
  uint8_t cards[3];
  for (size_t i = 0; i < 3; ++i) {
    cards[i] = Selected[i] && Values[i] >= 0 ? static_cast<uint8_t>(Values[i]) : kNoCard;
  }
  // The command carries the seat plus 10 and one byte per slot.
  SendPlayerCommand(0, static_cast<uint8_t>(local->Seat + 10), localserver::kCommandMove, cards[0], cards[1],
                    cards[2]);
  // Input stays off until ResetFromPlayer or ResetFromStored.
  TakesInput = 0;
  if (gMoveIndicator) {
    gMoveIndicator->Waiting = 1;
    gMoveIndicator->WalkSeen = 0;
  }
  // Cleared so the indicator waits for this move's own result.
  local->Walk.PoseRefresh = 0;
}

void cCommandPanel::SetMode(int mode) {
  // -1 flips between mode 1 and mode 0.
  Mode = mode == -1 ? (Mode == 1 ? 0 : 1) : mode;
  const bool normal = Mode == 1;
  if (GoButton) GoButton->Show(normal);
  for (size_t i = 0; i < ToolButtons.size(); ++i) {
    if (!ToolButtons[i]) continue;
    // Mode 0 keeps only tool buttons 2 and 3. Button 2 is hidden in either mode when the stock
    // market is off.
    bool shown = normal || i >= 2;
    if (i == 2 && gGameWorld && gGameWorld->Scenario.StockMarketEnabled == 0) shown = false;
    ToolButtons[i]->Show(shown);
  }
  ShowCards();
}

cMoveIndicator::cMoveIndicator() {
  gMoveIndicator = this;
  if (!engine::gTaskListObj) return;
  // Made with no create function and no input; the task only runs the indicator.
  gMoveIndicatorTask = engine::gTaskListObj->NewTask(engine::kTaskNoInput, nullptr, &IndicatorRun,
                                                     &IndicatorClose, nullptr, nullptr);
}

cMoveIndicator::~cMoveIndicator() {
  gMoveIndicator = nullptr;
  gMoveIndicatorTask = nullptr;
}

void RunCommandPanel(engine::cTASK* task) {
  cCommandPanel& panel = *gCommandPanel;
  cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return;
  panel.MostSelectable = local->Block.Vehicle + 1;
  const bool ready = local->IsReadyToAct();
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    if (id == kGoButtonId) {
      if (panel.TakesInput && ready && !PlayDialogOpen()) panel.Go();
    } else if (id >= kCardPanelButtonId && id <= kChatButtonId) {
      // The openers follow the ids in order from kCardPanelButtonId: card panel, skills, stock,
      // chat.
      void (*open[4])() = {&OpenCardPanel, &OpenSkillDialog, &OpenStockPanel,
                           &cInterfaceManager::OpenChatPanel};
      open[id - kCardPanelButtonId]();
      PlaySound(kClickSound);
    } else if (id >= kFirstCardId && id < kFirstCardId + 3) {
      if (panel.TakesInput) panel.ToggleCard(static_cast<int>(id - kFirstCardId), false);
    }
    // A frame with a click skips the keys.
    return;
  }
  // Keys are read only when the chat panel lacks focus, the player can act and no modifier is
  // held.
  if (gFocusKind == kFocusChatPanel || !ready || ModifierHeld()) return;
  PanelKeys(panel, *task);
}

void RunMoveIndicator() {
  cMoveIndicator* indicator = gMoveIndicator;
  cCommandPanel* panel = gCommandPanel;
  cGameWorld* world = gGameWorld;
  cPLAYER* local = world ? world->LocalPlayer : nullptr;
  if (!indicator || !panel || !local) return;
  // Between moves the panel follows the player's step slots, and it redraws only when one of them
  // differs.
  if (!indicator->Waiting) {
    const int32_t* cards = local->Block.StepSlots;
    if (panel->Values[0] != cards[0] || panel->Values[1] != cards[1] || panel->Values[2] != cards[2])
      panel->SetCards(cards[0], cards[1], cards[2]);
    return;
  }
  // Nothing blinks during the walk, and the walk is logged once per move.
  if (local->Walk.Walking) {
    if (!indicator->WalkSeen) ShellLog("local walk of %d steps", local->Walk.StepsLeft);
    indicator->WalkSeen = 1;
    return;
  }
  const uint32_t now = world->Now();
  switch (local->Walk.PoseRefresh) {
    case kMoveDone:
      // The first done frame starts the blinking and plays sound 0.
      if (indicator->State == cMoveIndicator::kIdle) {
        indicator->Blinks = 0;
        indicator->LastBlink = now;
        indicator->State = cMoveIndicator::kBlinking;
        PlaySound(0);
      } else if (indicator->State == cMoveIndicator::kBlinking) {
        // Blinking pauses while the received command flag is set.
        if (world->Messages.ReceivedCommandFlag != 0) break;
        // Cards blink once per fifth of the walk's duration: with a Duration of 1000, a toggle
        // needs more than 200 units of Now.
        if (now - indicator->LastBlink <= local->Walk.Duration / 5) break;
        for (size_t i = 0; i < 3; ++i) {
          engine::cLAYER* layer = panel->CardLayers[i];
          // Only the played cards blink, by flipping their hidden flag.
          if (panel->Selected[i] && layer) layer->State ^= engine::kLayerHidden;
        }
        indicator->LastBlink = now;
        // Six flips, an even count, leave the played cards visible again.
        if (++indicator->Blinks < kBlinkCount) break;
        // The played cards go back to the deck for new ones.
        localserver::sCheckedRequest7& dice = world->Messages.Dice;
        // The seat goes in the top byte, so seat 2 gives 0x02000000.
        dice.DeckPositionAndSeat = static_cast<uint32_t>(local->Seat) << 24;
        for (size_t i = 0; i < 3; ++i) {
          // Played slots carry their value, and the rest carry -1.
          dice.Slots[i] =
              panel->Selected[i] ? static_cast<int8_t>(panel->Values[i]) : static_cast<int8_t>(-1);
        }
        SendWorldBlock(localserver::sCheckedRequest7::kKind);
        // kDone stops further blinks until SetCards puts the state back to idle.
        indicator->State = cMoveIndicator::kDone;
      }
      break;
    case kMoveReset:
      // A reset puts back the same stored cards and lets the panel take input again.
      panel->ResetFromStored();
      break;
    default:
      break;
  }
}

void RedrawCardBar() {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  if (!local) return;
  const int32_t* cards = local->Block.StepSlots;
  ShellLog("move cards dealt %d %d %d", cards[0], cards[1], cards[2]);
  // The deal that answers the cards handed back ends the move: the panel takes input again.
  if (gCommandPanel) gCommandPanel->ResetFromPlayer();
}

bool LocalPlayBusy() {
  // True only while a move is pending and its cards are blinking.
  return gMoveIndicator && gMoveIndicator->Waiting && gMoveIndicator->State == cMoveIndicator::kBlinking;
}

}  // namespace client
