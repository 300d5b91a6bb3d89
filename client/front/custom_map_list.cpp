// The custom map list.
#include "client/front/custom_map_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "client/core/map_list_pictures.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/level_select.h"
#include "client/front/room_panel_texts.h"
#include "client/map/map_files.h"
#include "client/map/map_preview.h"
#include "client/net/local_game_start.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/pictures/pic_data.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/path_map.h"

namespace client {
namespace {

// Name handed to the screen slot below, which holds the open list and gives New, Delete, Current
// and Task their object and task.
constexpr const char* kClassName = "cCustomMapList";
// Frame indices in the list's picture group; where a button has a pressed picture it is the next
// frame, so Start shows 23 and 24 when pressed, Up shows 27 and 28.
constexpr uint32_t kBackground = 22, kStartFrame = 23, kBackFrame = 25, kUpFrame = 27, kDownFrame = 29,
                   kThumbFrame = 31, kRowFrame = 32, kBarFrame = 33;
// Caption position in screen coordinates. ListCreate turns it into an offset from the row picture,
// and each row k sits kRowSpacing * k lower, so row 2's caption is 40 pixels below row 0's.
constexpr int32_t kTextX = 270, kTextY = 335, kRowSpacing = 20;
// Page step and track value for InitScrollRange; the line step there is 1.
constexpr int32_t kPageStep = 3, kTrack = 50;
// Size of a row's caption buffer, not counting the byte for the terminator.
constexpr size_t kShownBytes = 20;
// Direction codes that the up and down step buttons pass to the shared scroll range.
constexpr uint32_t kScrollUp = 0, kScrollDown = 1;

cScreenSlot<cCustomMapList> gCustomMapList{kClassName};

// True only while a game world exists and is flagged as the expansion. It picks the picture bank
// and whether the captions are raised.
bool Expansion() {
  return gGameWorld && gGameWorld->Expansion;
}

// Lower-cases ASCII letters only; every other byte, including the bytes of non-ASCII names, passes
// unchanged.
char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-blind order for the scan's sort. Folded bytes compare as unsigned, so bytes above 0x7F sort
// after ASCII. "ALPHA" and "alpha" compare equal, and std::sort leaves such names in no set order.
bool NameBefore(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(Folded(x)) < static_cast<unsigned char>(Folded(y));
  });
}

// A button whose normal and hover pictures are the same frame. It returns null when the task gives
// no layer, so every caller checks the result.
engine::cLAYER* NewButton(engine::cTASK* task, engine::cPICLINK* list, uint32_t id, uint32_t normal,
                          uint32_t pressed) {
  engine::cLAYER* layer = task->NewLayer();
  if (layer) layer->SetButton(id, ListFrame(list, normal), ListFrame(list, normal), ListFrame(list, pressed));
  return layer;
}

// Builds the screen when the task is created. The scroll range runs from 0 to the name count minus
// the visible rows, never below 0: 12 names give 0..7, so FirstRow 7 shows names 7 to 11, and 3
// names give 0..0.
void ListCreate(engine::cTASK* task) {
  cCustomMapList& list = *gCustomMapList.Current();
  gExpansionSelection = 0;
  InitTextStyle(&list.Style, 12, 12, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0);
  InitTextStyle(&list.SelectedStyle, 12, 12, 0xFFFF, 0xFFFF, 0, 0, 0, 0);
  list.Pictures = Expansion() ? FetchPictureList(gExternBank, kExpansionMenuEntry)
                              : FetchPictureList(gRezadoZarivoBank, kSingleMenuEntry);
  engine::cPICLINK* pictures = list.Pictures;
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(pictures, kBackground));
  const auto count = static_cast<int32_t>(list.Names.size());
  // FirstRow is bound to the range, so the step buttons and the thumb move it directly and
  // ShowRows notices the change.
  InitScrollRange(&list.Range, 0, std::max(0, count - kMapListRows), 1, kPageStep, 0, 0, 0, kTrack,
                  &list.FirstRow);
  if (engine::cLAYER* up = task->NewLayer()) {
    up->SetStepButton(kMapListUpId, &list.Range, kScrollUp, ListFrame(pictures, kUpFrame),
                      ListFrame(pictures, kUpFrame), ListFrame(pictures, kUpFrame + 1));
  }
  if (engine::cLAYER* down = task->NewLayer()) {
    down->SetStepButton(kMapListDownId, &list.Range, kScrollDown, ListFrame(pictures, kDownFrame),
                        ListFrame(pictures, kDownFrame), ListFrame(pictures, kDownFrame + 1));
  }
  if (engine::cLAYER* thumb = task->NewLayer()) {
    engine::cPICDATA* frame = ListFrame(pictures, kThumbFrame);
    thumb->SetScrollThumb(kMapListThumbId, &list.Range, frame, frame, frame);
  }
  // Rows are the same button picture, each moved down by the spacing; a missing layer leaves a
  // null entry that ShowRows skips.
  for (int32_t k = 0; k < kMapListRows; ++k) {
    engine::cLAYER* row =
        NewButton(task, pictures, kMapListRowId + static_cast<uint32_t>(k), kRowFrame, kRowFrame);
    if (row) row->Y += kRowSpacing * k;
    list.RowButtons[k] = row;
  }
  // The names are the rows' captions, at their place on the screen.
  engine::cPICDATA* row = ListFrame(pictures, kRowFrame);
  // Subtracting the frame's own offset makes the caption position relative to the button; with no
  // frame the offset counts as 0.
  list.NameDx = kTextX - (row ? row->OffsetX : 0);
  list.NameDy = kTextY - (Expansion() ? map_list_pictures::kExpansionRaise : 0) - (row ? row->OffsetY : 0);
  // Start stays hidden until SelectRow chooses a row.
  if ((list.StartButton = NewButton(task, pictures, kMapListStartId, kStartFrame, kStartFrame + 1))) {
    list.StartButton->Tooltip = PanelText(ePanelText::kStartGameTip);
    list.StartButton->Show(false);
  }
  if (engine::cLAYER* back = NewButton(task, pictures, kMapListBackId, kBackFrame, kBackFrame + 1))
    back->Tooltip = PanelText(ePanelText::kBackTip);
  list.ShowRows(true);
}

// A click's action; true when it plays the click sound.
bool ListAct(cCustomMapList* list, engine::cTASK* task) {
  // Cancel closes the list before any click is read, and plays no sound.
  if (task->Events & engine::kTaskCancel) {
    cCustomMapList::Delete();
    return false;
  }
  if (!(task->Events & engine::kTaskClick)) return false;
  const uint32_t id = task->ClickId;
  // With nothing selected, Start matches no branch and falls through to return false, so no sound
  // plays. Once started, the sound plays even when StartMap refuses the map.
  if (id == kMapListStartId && list->Selected >= 0) {
    list->StartMap(-1);
    return true;
  }
  if (id == kMapListBackId) {
    cCustomMapList::Delete();
    return false;
  }
  if (id >= kMapListRowId && id < kMapListRowId + kMapListRows) {
    const auto row = static_cast<int32_t>(id - kMapListRowId);
    // A double click starts the map on that row directly; a single click only selects it.
    if (engine::gMouseObj && engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick]) {
      list->StartMap(kMapListDoubleClick + row);
    } else {
      list->SelectRow(row);
    }
    return true;
  }
  return false;
}

// Redraws before acting, because the act may delete the list, and list must not be used after
// that.
void ListRun(engine::cTASK* task) {
  cCustomMapList* list = gCustomMapList.Current();
  list->ShowRows(false);
  if (ListAct(list, task)) PlaySound(kClickSound);
  // A double click counts only in the frame its click arrives in.
  if (engine::gMouseObj) engine::gMouseObj->keysPerKind[engine::kMouseLeftDoubleClick] = 0;
}

}  // namespace

// Errors go into error instead of throwing, so a folder that cannot be opened gives an empty list.
std::vector<std::string> ScanMapNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string file = entry.path().filename().string();
    constexpr size_t kExtension = 4;
    // A file named just ".ymd" is skipped; at least one character must remain as the name.
    if (file.size() <= kExtension) continue;
    std::string extension = file.substr(file.size() - kExtension);
    // The extension is folded first, so ".YMD" and ".Ymd" both match.
    std::transform(extension.begin(), extension.end(), extension.begin(), Folded);
    if (extension == ".ymd") names.push_back(file.substr(0, file.size() - kExtension));
  }
  std::sort(names.begin(), names.end(), NameBefore);
  return names;
}

cCustomMapList* cCustomMapList::New(void (*onStarted)()) {
  // The folder is scanned in the open callback, and onStarted is captured by value there.
  return gCustomMapList.Open(kPopupTaskFlags, &ListCreate, &ListRun, [onStarted](cCustomMapList& list) {
    list.Names = ScanMapNames(platform::MapPath(".\\MapData"));
    list.OnStarted = onStarted;
  });
}

void cCustomMapList::Delete() {
  gCustomMapList.Delete();
}

cCustomMapList* cCustomMapList::Current() {
  return gCustomMapList.Current();
}

engine::cTASK* cCustomMapList::Task() {
  return gCustomMapList.Task();
}

cCustomMapList::~cCustomMapList() {
  // Frees the picture group fetched in ListCreate.
  FreePictureList(&Pictures);
}

// The index counts from the first visible row: with FirstRow 3, row 1 is Names[4]. With only 4
// names that index is 4, past the end, so the call does nothing and the selection stays.
void cCustomMapList::SelectRow(int32_t row) {
  const int32_t index = FirstRow + row;
  if (row < 0 || row >= kMapListRows || index >= static_cast<int32_t>(Names.size())) return;
  Selected = index;
  if (StartButton) StartButton->Show(true);
  ShowRows(true);
}

void cCustomMapList::ShowRows(bool force) {
  if (!force && FirstRow == DrawnFirstRow) return;
  DrawnFirstRow = FirstRow;
  // BarRow is set again only if the selected name is among the visible rows.
  BarRow = -1;
  for (int32_t k = 0; k < kMapListRows; ++k) {
    const int32_t index = FirstRow + k;
    // Rows past the end are hidden and get an empty caption.
    const bool shown = index < static_cast<int32_t>(Names.size());
    const bool chosen = shown && index == Selected;
    engine::cLAYER* button = RowButtons[k];
    if (!button) continue;
    // The chosen row stands on the selection bar.
    engine::cPICDATA* ground = ListFrame(Pictures, chosen ? kBarFrame : kRowFrame);
    // Only the pictures change; the control id is passed back unchanged.
    button->SetButton(button->ControlId, ground, ground, ground);
    button->Show(shown);
    char name[kShownBytes + 1];
    CopyCutText(name, sizeof name, shown ? Names[static_cast<size_t>(index)].c_str() : "");
    SetButtonCaption(button, NameDx, NameDy, name, chosen ? &SelectedStyle : &Style);
    if (chosen) BarRow = k;
  }
}

int cCustomMapList::StartMap(int32_t row) {
  if (row >= kMapListDoubleClick) {
    // A double click's row becomes an index: row 22 with FirstRow 4 gives index 6. An index past
    // the end leaves the earlier selection, which the check below then uses.
    const int32_t index = FirstRow + row - kMapListDoubleClick;
    if (index < static_cast<int32_t>(Names.size())) Selected = index;
  }
  if (Selected < 0 || Selected >= static_cast<int32_t>(Names.size())) return 0;
  const std::string name = Names[static_cast<size_t>(Selected)];
  const std::string path = MapFilePath(name.c_str());
  // A file removed, cut short or damaged past its head since the scan is refused like a map marked invalid.
  if (path.empty() || !gMapPreview.Load(path.c_str()) || gMapPreview.Scenario.MapValid == 0 ||
      !MapFileReadsWhole(path.c_str())) {
    ShellLog("custom map refused: %s", name.c_str());
    ShowMessageBox(gShareBank, PanelText(ePanelText::kMapRefused), 0);
    return 0;
  }
  // Copied before Delete destroys the list, so the callback can still run afterwards.
  void (*onStarted)() = OnStarted;
  StartLocalGame(&gLoginBank, name.c_str(), gLocalPlayerName);
  Delete();
  if (onStarted) onStarted();
  return 1;
}

void OpenCustomMapList(void (*onStarted)()) {
  gSinglePlayerState.MissionMode = 0;
  cCustomMapList::New(onStarted);
}

}  // namespace client
