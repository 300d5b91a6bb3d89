// The waiting room's game information, game edit and property change panels.
#include "client/front/game_settings_panels.h"

#include "client/core/shell_state.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/room_panel_texts.h"
#include "client/map/map_preview.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "localserver/protocol/game_records.h"

namespace client {
namespace {

// Frame numbers in the panels' picture list. A button's pressed picture is the frame just after
// its normal one, as in kEditButton + 1, kCancelFrame + 1, kMinusFrame + 1 and kPlusFrame + 1.
constexpr uint32_t kInfoBackground = 4, kEditButton = 5, kEditBackground = 16, kCancelFrame = 17,
                   kConfirmFrame = 19, kRowButtonFrame = 21, kSliderBackground = 27, kMinusFrame = 28,
                   kPlusFrame = 30, kThumbFrame = 32;
// Information rows step down by 18 from y 197, so the fourth row (index 3) stands at 197 + 3 * 18
// = 251.
constexpr int32_t kInfoLabelX = 479, kInfoValueX = 554, kInfoY = 197, kInfoSpacing = 18;
// Edit row buttons are shifted down by 25 per row, so the same spacing separates their captions.
constexpr int32_t kEditLabelX = 453, kEditValueX = 532, kEditY = 183, kEditSpacing = 25;
constexpr int32_t kOptionSpacing = 20, kOptionCaptionDx = 6, kOptionCaptionDy = 3;
// Track length handed to InitScrollRange for every slider row.
constexpr int32_t kSliderTrack = 70;
// Direction arguments for SetStepButton: minus steps back, plus steps forward.
constexpr uint32_t kScrollBack = 0, kScrollForward = 1;
// One label for each of the nine consecutive ePanelText values starting at kGameTypeLabel. Both
// panels hide the ninth.
constexpr size_t kLabels = 9;
// The edit panel makes ten row buttons, one more than kSettingRows. Button 9 is created hidden,
// and Refresh only captions rows 0 to 8.
constexpr size_t kEditRows = 10;
constexpr size_t kHiddenRow = 9;

// The information panel's rows name these settings; the edit panel's rows are the settings themselves.
constexpr int32_t kInfoRows[8] = {kRowGameType, kRowStartCash, kRowStartPoints, kRowTravelMode,
                                  kRowGameTime, kRowVictory,   kRowDifficulty,  kRowFreezeTime};
// The edit panel's labels, row 6 (the victory value) having none.
constexpr int32_t kEditLabelY[kLabels] = {183, 208, 233, 258, 283, 308, 358, 383, 408};

// A setting picked from a list. It holds the setting row, the background, normal and pressed
// frames, the option count, and the function that names option i. Count must not exceed the eight
// entries of cGamePropertyChange::Options, which is indexed by option.
struct sOptionRow {
  int32_t Row;
  uint32_t Background, Normal, Pressed;
  int32_t Count;
  const char* (*Name)(int32_t);
};
// A row that is neither in this table nor a slider row gets an empty property change panel,
// because PropertyCreate returns before making controls.
constexpr sOptionRow kOptionRows[] = {{kRowGameType, 24, 25, 26, kGameTypes, &GameTypeName},
                                      {kRowTravelMode, 33, 34, 35, kTravelModes, &TravelModeName},
                                      {kRowGameTime, 36, 37, 38, kGameTimes, &GameTimeName},
                                      {kRowVictory, 39, 40, 41, kVictoryConditions, &VictoryName},
                                      {kRowDifficulty, 42, 43, 44, kDifficulties, &DifficultyName}};

// The panels' class names follow the transport in use: each open and delete names it anew.
cScreenSlot<cGameInfo> gGameInfo{"cLocalGameInfo"};
cScreenSlot<cGameEdit> gGameEdit{"cLocalGameEdit"};
cScreenSlot<cGamePropertyChange> gPropertyChange{"cLocalGamePropertyChange"};

// Index 0 serves the local transport, 1 LAN and 2 the lobby. Any other mode also gets the local
// name.
const char* TransportName(const char* const (&names)[3]) {
  return gTransportMode == kTransportLan ? names[1] : gTransportMode == kTransportLobby ? names[2] : names[0];
}

// With no room open, readers get a shared default-constructed room, so callers never test for
// null.
const cWaitingRoom& Room() {
  static const cWaitingRoom kNoRoom{};
  const cWaitingRoom* room = CurrentRoom();
  return room ? *room : kNoRoom;
}

int32_t OwnSeat() {
  return Room().OwnSeat;
}

// Returns null when the task gives no layer; each caller tolerates that.
engine::cLAYER* NewText(engine::cTASK* task, int32_t x, int32_t y, const char* text,
                        const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, text);
  layer->FixedStyle = style;
  layer->State |= engine::kLayerFixedStyle;
  return layer;
}

engine::cLAYER* NewButton(engine::cTASK* task, engine::cPICLINK* list, uint32_t id, uint32_t normal,
                          uint32_t hover, uint32_t pressed) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) layer->SetButton(id, ListFrame(list, normal), ListFrame(list, hover), ListFrame(list, pressed));
  return layer;
}

void SetValueText(engine::cLAYER* layer, const std::string& text) {
  if (layer) layer->SetText(layer->X, layer->Y, text.c_str());
}

// A value written on its row's button, at the value's place: a click on it is a click on the row.
void SetRowValue(engine::cLAYER* button, const std::string& text, const engine::sTextStyle* style) {
  // The caption offset is measured from the button picture's own place. For example, a picture at
  // x 450 gives a caption dx of 532 - 450 = 82. Since the button was already moved down by its row
  // spacing, the caption follows that row.
  if (!button) return;
  // A caption stands from its picture's place.
  const auto* picture = static_cast<const engine::cPICDATA*>(button->Picture1);
  const int32_t x = picture ? picture->OffsetX : 0, y = picture ? picture->OffsetY : 0;
  SetButtonCaption(button, kEditValueX - x, kEditY - y, text.c_str(), style);
}

void ShowLayer(engine::cLAYER* layer, bool show) {
  if (layer) layer->Show(show);
}

// Value and label text share size and outline; only the label's main colour differs.
void InitStyles(engine::sTextStyle* value, engine::sTextStyle* label) {
  InitTextStyle(value, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  InitTextStyle(label, 13, 13, 0x2E6BE6, 0x080808, 0, 0, 0, 0);
}

// --- Game information.

void InfoCreate(engine::cTASK* task) {
  // The panel's picture list is fetched here and freed by the destructor.
  cGameInfo& panel = *gGameInfo.Current();
  InitStyles(&panel.ValueStyle, &panel.LabelStyle);
  panel.Pictures = FetchPictureList(gLoginBank, kMapPropertyEntry);
  if (engine::cLAYER* background = task->NewLayer())
    background->SetPicture(ListFrame(panel.Pictures, kInfoBackground));
  for (size_t i = 0; i < kLabels; ++i) {
    const auto text =
        static_cast<ePanelText>(static_cast<int>(ePanelText::kGameTypeLabel) + static_cast<int>(i));
    engine::cLAYER* label = NewText(task, kInfoLabelX, kInfoY + kInfoSpacing * static_cast<int32_t>(i),
                                    PanelText(text), &panel.LabelStyle);
    if (i + 1 == kLabels) ShowLayer(label, false);
  }
  for (size_t i = 0; i < panel.Values.size(); ++i) {
    panel.Values[i] =
        NewText(task, kInfoValueX, kInfoY + kInfoSpacing * static_cast<int32_t>(i), "", &panel.ValueStyle);
  }
  // Only a host gets the edit button, and only when the scenario's MapSettingsUsable is 0.
  if (Room().Host && gMapPreview.Scenario.MapSettingsUsable == 0) {
    panel.EditButton =
        NewButton(task, panel.Pictures, kGameEditButtonId, kEditButton, kEditButton, kEditButton + 1);
  }
  // The values start as empty text and are filled from the room here.
  panel.Refresh();
}

// A click counts only while EditButton exists, so a guest's panel never opens the edit panel.
void InfoRun(engine::cTASK* task) {
  if ((task->Events & engine::kTaskClick) && task->ClickId == kGameEditButtonId &&
      gGameInfo.Current()->EditButton) {
    cGameEdit::New();
    PlaySound(kClickSound);
  }
}

// --- Game edit.

void EditCreate(engine::cTASK* task) {
  cGameEdit& panel = *gGameEdit.Current();
  // OpenPanel refuses to open without a current room, so this dereference has a room to read.
  cWaitingRoom& room = *CurrentRoom();
  InitStyles(&panel.ValueStyle, &panel.LabelStyle);
  // These three saved values are what Cancel writes back, because each property change writes
  // straight into the room and scenario.
  panel.SavedTravelMode = room.Rules.StartVehicle;
  panel.SavedFreezeTime = room.Rules.FreezeSeconds;
  panel.SavedScenario = std::make_unique<sMapScenario>(gMapPreview.Scenario);
  // Owner points at the information panel's Pictures; it is null when that panel was not open.
  engine::cPICLINK* list = panel.Owner ? *panel.Owner : nullptr;
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(list, kEditBackground));
  for (size_t i = 0; i < kLabels; ++i) {
    const auto text =
        static_cast<ePanelText>(static_cast<int>(ePanelText::kGameTypeLabel) + static_cast<int>(i));
    engine::cLAYER* label = NewText(task, kEditLabelX, kEditLabelY[i], PanelText(text), &panel.LabelStyle);
    if (i + 1 == kLabels) ShowLayer(label, false);
  }
  // Row r's button has id kSettingRowId + r and moves down 25 * r; row 4, for example, sits 100
  // below row 0.
  for (size_t row = 0; row < kEditRows; ++row) {
    engine::cLAYER* button = NewButton(task, list, kSettingRowId + static_cast<uint32_t>(row),
                                       kRowButtonFrame, kRowButtonFrame + 1, kRowButtonFrame + 1);
    if (!button) continue;
    button->Y += kEditSpacing * static_cast<int32_t>(row);
    if (row == kHiddenRow) button->Show(false);
    panel.RowButtons[row] = button;
  }

  // Cancel and confirm are not stored: they are only ever identified by their click ids.
  NewButton(task, list, kEditCancelId, kCancelFrame, kCancelFrame, kCancelFrame + 1);
  NewButton(task, list, kEditConfirmId, kConfirmFrame, kConfirmFrame, kConfirmFrame + 1);
  panel.Refresh();
}

void EditRun(engine::cTASK* task) {
  cGameEdit& panel = *gGameEdit.Current();
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    // Only ids 11050 to 11058 open a property change. The hidden button's id 11059 falls outside
    // the range.
    if (id >= kSettingRowId && id < kSettingRowId + kSettingRows) {
      cGamePropertyChange::New(panel.Owner, static_cast<int32_t>(id - kSettingRowId));
    } else if (id == kEditCancelId) {
      panel.Cancel();
    } else if (id == kEditConfirmId) {
      panel.Confirm();
    } else {
      // Clicks on anything else make no sound.
      return;
    }
    PlaySound(kClickSound);
    return;
  }
  // A cancel event acts like the cancel button.
  if (task->Events & engine::kTaskCancel) {
    panel.Cancel();
    PlaySound(kClickSound);
  }
}

// --- Property change.

const sOptionRow* OptionRow(int32_t row) {
  // Linear search over the five option rows; a slider row returns null.
  for (const sOptionRow& option : kOptionRows) {
    if (option.Row == row) return &option;
  }
  return nullptr;
}

// An option that the other settings rule out: no time limit while the condition needs one, the maze
// condition while the victory value is 0.
bool OptionDisabled(int32_t row, int32_t option) {
  // Both checks read seat 0, the host's seat, whatever the player's own seat is.
  const cWaitingRoom& room = Room();
  if (row == kRowGameTime && option == localserver::kNoTimeLimit)
    return !VictoryNeedsNoTimeLimit(SettingValue(room, 0, kRowVictory));
  if (row == kRowVictory && option == kCountVictory) return SettingValue(room, 0, kRowVictoryValue) == 0;
  return false;
}

void PropertyCreate(engine::cTASK* task) {
  cGamePropertyChange& panel = *gPropertyChange.Current();
  // Enabled options are drawn white and disabled ones grey.
  InitTextStyle(&panel.OptionStyle, 13, 13, 0xFFFFFF, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&panel.DisabledStyle, 13, 13, 0x808080, 0x080808, 0, 0, 0, 0);
  engine::cPICLINK* list = panel.Owner ? *panel.Owner : nullptr;
  // Every entry starts at -1, so a press on an id with no enabled option is ignored.
  panel.Options.fill(-1);
  // Slider rows edit the player's own seat's value, so cash and points are per seat.
  if (const sSliderRange* slider = SliderRange(panel.Row)) {
    panel.Value = SettingValue(Room(), OwnSeat(), panel.Row);
    // The thumb's track runs along the row: it is placed at the row's height by the range itself.
    const int32_t dy = kEditSpacing * panel.Row - kEditSpacing;
    InitScrollRange(&panel.Range, slider->Minimum, slider->Maximum, slider->Step, slider->PageStep, 0,
                    kSliderTrack, dy, dy, &panel.Value);
    // The four layers are the background, minus, plus and thumb.
    engine::cLAYER* layers[4] = {task->NewLayer(), task->NewLayer(), task->NewLayer(), task->NewLayer()};
    if (layers[0]) layers[0]->SetPicture(ListFrame(list, kSliderBackground));
    if (layers[1]) {
      layers[1]->SetStepButton(kSliderMinusId, &panel.Range, kScrollBack, ListFrame(list, kMinusFrame),
                               ListFrame(list, kMinusFrame), ListFrame(list, kMinusFrame + 1));
    }
    if (layers[2]) {
      layers[2]->SetStepButton(kSliderPlusId, &panel.Range, kScrollForward, ListFrame(list, kPlusFrame),
                               ListFrame(list, kPlusFrame), ListFrame(list, kPlusFrame + 1));
    }
    if (layers[3]) {
      engine::cPICDATA* thumb = ListFrame(list, kThumbFrame);
      layers[3]->SetScrollThumb(kSliderThumbId, &panel.Range, thumb, thumb, thumb);
    }
    // The thumb is left out here because the range already places it at dy.
    for (engine::cLAYER* layer : {layers[0], layers[1], layers[2]}) {
      if (layer) layer->Y += dy;
    }
    // A slider panel has no option controls, so Options stays all -1.
    return;
  }
  const sOptionRow* row = OptionRow(panel.Row);
  if (!row) return;
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(list, row->Background));
  engine::cPICDATA* normal = ListFrame(list, row->Normal);
  for (int32_t i = 0; i < row->Count; ++i) {
    // A disabled option leaves Options[i] at -1, so its id never applies a choice.
    if (OptionDisabled(panel.Row, i)) {
      // Grey text where the option's button would be, with no control.
      const int32_t x = normal ? normal->OffsetX : 0, y = normal ? normal->OffsetY : 0;
      NewText(task, x + kOptionCaptionDx, y + kOptionCaptionDy + kOptionSpacing * i, row->Name(i),
              &panel.DisabledStyle);
      continue;
    }
    engine::cLAYER* button =
        NewButton(task, list, kOptionId + static_cast<uint32_t>(i), row->Normal, row->Pressed, row->Pressed);
    if (!button) continue;
    // Option i stands 20 * i below the first; option 3, for example, is 60 lower.
    button->Y += kOptionSpacing * i;
    SetButtonCaption(button, kOptionCaptionDx, kOptionCaptionDy, row->Name(i), &panel.OptionStyle);
    panel.Options[static_cast<size_t>(i)] = i;
  }
}

void PropertyRun(engine::cTASK* task) {
  cGamePropertyChange& panel = *gPropertyChange.Current();
  // A slider writes its value to the setting on every run and redraws the edit panel, so the
  // change shows while the thumb moves.
  if (SliderRange(panel.Row)) {
    cWaitingRoom* room = CurrentRoom();
    if (room) SetSetting(room, OwnSeat(), panel.Row, panel.Value);
    if (gGameEdit.Current()) gGameEdit.Current()->Refresh();
  }
  const uint32_t pressed = task->PressId;
  if ((task->Events & engine::kTaskPress) && pressed >= kOptionId &&
      pressed < kOptionId + panel.Options.size() && panel.Options[pressed - kOptionId] >= 0) {
    panel.Choice = panel.Options[pressed - kOptionId];
    panel.ApplyChoice();
    cGamePropertyChange::Delete();
    PlaySound(kClickSound);
    return;
  }
  // Choice stays -1 until an option is pressed. A cancel therefore changes no setting but still
  // redraws the edit panel.
  if (task->Events & engine::kTaskCancel) {
    panel.ApplyChoice();
    cGamePropertyChange::Delete();
  }
}

// A panel opens over an open room only; one already open gives the already-exists trace.
template <typename Panel, typename Prepare = typename cScreenSlot<Panel>::sNoStep>
Panel* OpenPanel(cScreenSlot<Panel>& slot, const char* className, uint32_t flags, engine::TaskCallback create,
                 engine::TaskCallback run, Prepare prepare = {}) {
  // An open panel is returned unchanged, so new arguments given in prepare are dropped. Without a
  // task list or a room, the result is null.
  if (Panel* open = slot.Current()) {
    TraceNew(className, true);
    return open;
  }
  if (!engine::gTaskListObj || !CurrentRoom()) return nullptr;
  // The slot is renamed before it opens, so it opens under the current transport's name.
  slot.SetClassName(className);
  return slot.Open(flags, create, run, prepare);
}

// The name is set again before deleting, so deletion also uses the current transport's name.
template <typename Panel>
void DeletePanel(cScreenSlot<Panel>& slot, const char* className) {
  slot.SetClassName(className);
  slot.Delete();
}

}  // namespace

const char* GameInfoClassName() {
  static constexpr const char* kNames[3] = {"cLocalGameInfo", "cLanGameInfo", "cInternetGameInfo"};
  return TransportName(kNames);
}
const char* GameEditClassName() {
  static constexpr const char* kNames[3] = {"cLocalGameEdit", "cLanGameEdit", "cInternetGameEdit"};
  return TransportName(kNames);
}
const char* PropertyChangeClassName() {
  static constexpr const char* kNames[3] = {"cLocalGamePropertyChange", "cLanGamePropertyChange",
                                            "cInternetGamePropertyChange"};
  return TransportName(kNames);
}

// Unlike the edit and property change panels, this panel opens with the screen flags rather than
// the modal ones.
cGameInfo* cGameInfo::New() {
  return OpenPanel(gGameInfo, GameInfoClassName(), kScreenTaskFlags, &InfoCreate, &InfoRun);
}

void cGameInfo::Delete() {
  DeletePanel(gGameInfo, GameInfoClassName());
}

cGameInfo* cGameInfo::Current() {
  return gGameInfo.Current();
}

engine::cTASK* cGameInfo::Task() {
  return gGameInfo.Task();
}

// The game edit panel's Owner points at this Pictures member.
cGameInfo::~cGameInfo() {
  FreePictureList(&Pictures);
}

// Values has eight entries, which pair by index with the eight entries of kInfoRows.
void cGameInfo::Refresh() {
  const cWaitingRoom& room = Room();
  for (size_t i = 0; i < Values.size(); ++i) {
    const int32_t row = kInfoRows[i];
    // A game type the panel has no name for leaves the row as it was.
    if (row == kRowGameType && SettingValue(room, room.OwnSeat, row) > 1) continue;
    SetValueText(Values[i], InfoValueText(room, room.OwnSeat, row));
  }
}

// The prepare step gives the new panel the address of the information panel's picture list holder.
cGameEdit* cGameEdit::New() {
  return OpenPanel(
      gGameEdit, GameEditClassName(), kModalTaskFlags, &EditCreate, &EditRun,
      [](cGameEdit& panel) { panel.Owner = gGameInfo.Current() ? &gGameInfo.Current()->Pictures : nullptr; });
}

void cGameEdit::Delete() {
  DeletePanel(gGameEdit, GameEditClassName());
}

cGameEdit* cGameEdit::Current() {
  return gGameEdit.Current();
}

engine::cTASK* cGameEdit::Task() {
  return gGameEdit.Task();
}

// The information panel is redrawn whether the edit ended by cancel or by confirm.
cGameEdit::~cGameEdit() {
  // The information panel shows what the edit left.
  if (gGameInfo.Current()) gGameInfo.Current()->Refresh();
}

void cGameEdit::Refresh() {
  const cWaitingRoom& room = Room();
  // Button 9 is never captioned because the loop stops at kSettingRows.
  for (size_t row = 0; row < kSettingRows; ++row) {
    SetRowValue(RowButtons[row], EditValueText(room, room.OwnSeat, static_cast<int32_t>(row)), &ValueStyle);
  }
  const int32_t condition = SettingValue(room, 0, kRowVictory);
  // The victory value row shows only for conditions 3 and 7. The game time row hides for
  // conditions 3, 4, 5 and 7; condition 4, for example, hides it.
  const bool valued = condition == kLevelVictory || condition == kCountVictory;
  ShowLayer(RowButtons[kRowVictoryValue], valued);
  ShowLayer(RowButtons[kRowGameTime], !VictoryNeedsNoTimeLimit(condition));
}

// Start cash and the five scenario settings come back with the saved scenario copy. The travel
// mode is narrowed back to the record's int8_t field.
void cGameEdit::Cancel() {
  if (cWaitingRoom* room = CurrentRoom()) {
    room->Rules.StartVehicle = static_cast<int8_t>(SavedTravelMode);
    room->Rules.FreezeSeconds = SavedFreezeTime;
  }
  if (SavedScenario) gMapPreview.Scenario = *SavedScenario;
  Delete();
}

// The settings were already changed in the room as the host chose them, so confirming only sends
// the record built from them.
void cGameEdit::Confirm() {
  if (const cWaitingRoom* room = CurrentRoom()) SendRoomRules(RuleValues(*room));
  Delete();
}

// The owner and row reach the panel only when it opens anew.
cGamePropertyChange* cGamePropertyChange::New(engine::cPICLINK** owner, int32_t row) {
  return OpenPanel(gPropertyChange, PropertyChangeClassName(), kModalTaskFlags, &PropertyCreate, &PropertyRun,
                   [owner, row](cGamePropertyChange& panel) {
                     panel.Owner = owner;
                     panel.Row = row;
                   });
}

void cGamePropertyChange::Delete() {
  DeletePanel(gPropertyChange, PropertyChangeClassName());
}

cGamePropertyChange* cGamePropertyChange::Current() {
  return gPropertyChange.Current();
}

engine::cTASK* cGamePropertyChange::Task() {
  return gPropertyChange.Task();
}

void cGamePropertyChange::ApplyChoice() {
  cWaitingRoom* room = CurrentRoom();
  // Victory choices go through ApplyVictoryChoice so the game time follows them. Other option rows
  // are written directly. Slider rows are skipped because PropertyRun has already written their
  // value.
  if (room && Choice >= 0) {
    if (Row == kRowVictory) {
      ApplyVictoryChoice(room, Choice);
    } else if (OptionRow(Row)) {
      SetSetting(room, OwnSeat(), Row, Choice);
    }
  }
  if (gGameEdit.Current()) gGameEdit.Current()->Refresh();
}

// Each panel is deleted only if it is open. The property change panel goes before the game edit
// panel.
void CloseGameSettingsPanels() {
  if (gPropertyChange.Current()) cGamePropertyChange::Delete();
  if (gGameEdit.Current()) cGameEdit::Delete();
}

void CloseGameInfoPanel() {
  if (gGameInfo.Current()) cGameInfo::Delete();
}

}  // namespace client
