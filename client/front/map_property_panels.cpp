// The waiting rooms' map property and map information panels.
#include "client/front/map_property_panels.h"

#include <cstdio>
#include <cstring>

#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/room_texts.h"
#include "client/map/map_preview.h"
#include "client/net/room_sends.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace client {
namespace {

// Frame indices in the panels' picture lists. The start, leave, up and down buttons also use the
// next frame as their pressed picture (leave uses 2 and 3), and the two tabs use 56 and 57.
constexpr uint32_t kStartFrame = 0, kLeaveFrame = 2, kInfoBackground = 8, kUpFrame = 9, kDownFrame = 11,
                   kThumbFrame = 13, kFirstTabFrame = 56, kHostFrame = 58;
constexpr int32_t kMapPictureX = 490, kMapPictureY = 32;
constexpr int32_t kLabelX = 479, kValueX = 552;
// The description's clip window. It is 140 by 78 pixels with its top left at (475, 353).
constexpr int32_t kDescriptionX = 475, kDescriptionY = 353, kDescriptionWidth = 140, kDescriptionHeight = 78;
// Run moves the description up by this many pixels for each line scrolled past.
constexpr int32_t kDescriptionLineHeight = 13;
// These are the page step and track values passed to InitScrollRange. A page step moves the first
// shown line by 5.
constexpr int32_t kDescriptionPageStep = 5;
constexpr int32_t kDescriptionTrack = 37;
// These give the direction each step button moves Range: up for kScrollUp, down for kScrollDown.
constexpr uint32_t kScrollUp = 0, kScrollDown = 1;

struct sInfoLabel {
  eRoomText Text;
  int32_t Y;
};
// Each label is drawn at kLabelX. The map name and theme values go on their own rows below their
// labels (215 and 251). The size and the three numbers share their label's row at kValueX.
constexpr sInfoLabel kLabels[] = {{eRoomText::kMapNameLabel, 197},   {eRoomText::kThemeLabel, 233},
                                  {eRoomText::kMapSizeLabel, 269},   {eRoomText::kRoadCellsLabel, 287},
                                  {eRoomText::kLandCellsLabel, 305}, {eRoomText::kPlayerLimitLabel, 323}};

// Creates a text layer drawn in the given style. It returns null when the task gives no layer, and
// callers that ignore the result simply lose that text.
engine::cLAYER* NewText(engine::cTASK* task, int32_t x, int32_t y, const char* text,
                        const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetText(x, y, text);
  layer->FixedStyle = style;
  layer->State |= engine::kLayerFixedStyle;
  return layer;
}

// The layer is given the address of the value rather than the value itself. For that reason Build
// passes the panel's own fields, not locals.
engine::cLAYER* NewNumber(engine::cTASK* task, int32_t y, int32_t* value, const engine::sTextStyle* style) {
  engine::cLAYER* layer = task->NewLayer();
  if (!layer) return nullptr;
  layer->SetNumber(kValueX, y, value, "%d");
  layer->FixedStyle = style;
  layer->State |= engine::kLayerFixedStyle;
  return layer;
}

// Unsigned values above INT32_MAX become 0x7FFFFFFF, so they print under "%d" as a large positive
// number rather than a negative one. For example, 0x80000000 becomes 2147483647.
int32_t Clamped(uint32_t value) {
  return value > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(value);
}

}  // namespace

// The length is counted only up to capacity, so an unterminated buffer is not read past its end.
// For example, a length of 162 gives (160 / 20) - 5 = 3. A length of 100 gives 4 - 5, which is
// negative and becomes 0.
int32_t DescriptionScrollMaximum(const char* description, size_t capacity) {
  const auto length = static_cast<int32_t>(strnlen(description, capacity));
  if (length < 2) return 0;
  const int32_t beyond = (length - 2) / 20 - 5;
  return beyond > 0 ? beyond : 0;
}

void cMapPropertyPanel::Build(engine::cTASK* task, const cWaitingRoom& room) {
  // With no owner, the picture list is fetched from a null bank.
  Pictures = FetchPictureList(Owner ? *Owner : nullptr, kMapPropertyEntry);
  InitTextStyle(&Style, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  if (engine::cLAYER* map = task->NewLayer()) {
    map->SetPicture(gMapPreview.Picture());
    map->X = kMapPictureX;
    map->Y = kMapPictureY;
  }
  // The normal picture serves for both of the button's first two pictures, and the next frame is
  // the pressed one.
  if ((LeaveButton = task->NewLayer())) {
    engine::cPICDATA* normal = ListFrame(Pictures, kLeaveFrame);
    LeaveButton->SetButton(kMapLeaveId, normal, normal, ListFrame(Pictures, kLeaveFrame + 1));
  }
  // Only the host gets the host picture and the start button. The start button is created hidden,
  // so a guest's panel has no StartButton.
  if (room.Host) {
    if (engine::cLAYER* host = task->NewLayer()) host->SetPicture(ListFrame(Pictures, kHostFrame));
    if ((StartButton = task->NewLayer())) {
      engine::cPICDATA* normal = ListFrame(Pictures, kStartFrame);
      StartButton->SetButton(kMapStartId, normal, normal, ListFrame(Pictures, kStartFrame + 1));
      StartButton->Show(false);
    }
  }
  // Tab buttons use one frame for all three pictures and take the ids kMapTabId and kMapTabId + 1.
  for (uint32_t tab = 0; tab < 2; ++tab) {
    if ((TabLayers[tab] = task->NewLayer())) {
      engine::cPICDATA* frame = ListFrame(Pictures, kFirstTabFrame + tab);
      TabLayers[tab]->SetButton(kMapTabId + tab, frame, frame, frame);
    }
  }
}

bool cMapPropertyPanel::Click(engine::cTASK* task, cWaitingRoom* room, uint32_t id) {
  // The host closes the whole room, while a guest only gives up its own seat.
  if (id == kMapLeaveId) {
    // Asked before the send: the local server answers inside it.
    room->LeaveWait.Ask();
    if (room->Host) {
      SendCloseRoom();
    } else {
      SendLeaveSeat(room->OwnSeat);
    }
    return true;
  }
  // A guest's click on this id falls through and returns false.
  if (id == kMapStartId && room->Host) {
    // StartPressed and kTaskNoInput together block further clicks until TakeInputBack sees
    // StartPressed back at 0.
    room->StartPressed = 1;
    task->Flags |= engine::kTaskNoInput;
    SendStartGame();
    return true;
  }
  // Tab clicks and all other ids return false and are left to the caller.
  return false;
}

void cMapPropertyPanel::TakeInputBack(engine::cTASK* task, const cWaitingRoom& room) {
  // Input is cleared only when it was taken and the room has reset StartPressed to 0. While the
  // start is still pending, the flag stays.
  if ((task->Flags & engine::kTaskNoInput) && room.StartPressed == 0) task->Flags &= ~engine::kTaskNoInput;
}

void cMapInfoPanel::Build(engine::cTASK* task, const cWaitingRoom& room) {
  InitTextStyle(&ValueStyle, 13, 13, 0x080808, 0x080808, 0, 0, 0, 0);
  InitTextStyle(&LabelStyle, 13, 13, 0xBF685F, 0x080808, 0, 0, 0, 0);
  // With no owner the list is null, and the background and scroll buttons get their frames from a
  // null list.
  engine::cPICLINK* pictures = Owner ? *Owner : nullptr;
  const sMapScenario& scenario = gMapPreview.Scenario;
  if (engine::cLAYER* background = task->NewLayer())
    background->SetPicture(ListFrame(pictures, kInfoBackground));
  for (const sInfoLabel& label : kLabels) NewText(task, kLabelX, label.Y, RoomText(label.Text), &LabelStyle);
  // The map name uses the input font when one is loaded; otherwise it uses ValueStyle alone.
  if (engine::cLAYER* name = NewText(task, kLabelX, 215, room.MapName.c_str(), &ValueStyle);
      name && gInputFont)
    name->Font = gInputFont;
  // The copy is one byte longer than the field and zero-filled. The theme therefore ends with a
  // terminator even when the name fills every byte of the field.
  char theme[sizeof scenario.ThemeName + 1] = {};
  std::memcpy(theme, scenario.ThemeName, sizeof scenario.ThemeName);
  NewText(task, kLabelX, 251, theme, &ValueStyle);
  char size[32];
  // A 128 by 96 map prints as "128 X 96". 32 bytes hold two 10-digit numbers with the separator
  // and terminator.
  std::snprintf(size, sizeof size, "%d X %d", Clamped(scenario.MapWidth), Clamped(scenario.MapHeight));
  NewText(task, kValueX, 269, size, &ValueStyle);
  // These three are stored in fields because NewNumber receives their addresses.
  RoadCells = Clamped(scenario.RoadCells);
  LandCells = Clamped(scenario.LotsPlaced);
  PlayerLimit = Clamped(scenario.StartFlagCount);
  NewNumber(task, 287, &RoadCells, &ValueStyle);
  NewNumber(task, 305, &LandCells, &ValueStyle);
  NewNumber(task, 323, &PlayerLimit, &ValueStyle);
  // The same terminator rule applies here. sizeof description includes the extra byte, so the
  // scroll maximum counts at most the copied bytes.
  char description[sizeof scenario.Description + 1] = {};
  std::memcpy(description, scenario.Description, sizeof scenario.Description);
  if ((DescriptionLayer = task->NewLayer())) {
    // The text is rendered at the clip window's width. The layer is then clipped to that window,
    // so scrolled-off lines are hidden.
    Description = RenderText(description, &ValueStyle, DescriptionLayer, kDescriptionWidth, kFrontTextFlags);
    DescriptionLayer->State |= engine::kLayerClipped;
    DescriptionLayer->ClipX = kDescriptionX;
    DescriptionLayer->ClipY = kDescriptionY;
    DescriptionLayer->ClipWidth = kDescriptionWidth;
    DescriptionLayer->ClipHeight = kDescriptionHeight;
    DescriptionLayer->X = kDescriptionX;
    DescriptionLayer->Y = kDescriptionY;
  }
  // FirstLine is reset before its address goes to InitScrollRange. From then on the step buttons
  // and the thumb change it through Range, and Run reads it.
  FirstLine = 0;
  // The range runs from 0 to the line count past the first five. It moves 1 line per step and 5
  // per page.
  InitScrollRange(&Range, 0, DescriptionScrollMaximum(description, sizeof description), 1,
                  kDescriptionPageStep, 0, 0, 0, kDescriptionTrack, &FirstLine);
  if (engine::cLAYER* up = task->NewLayer()) {
    up->SetStepButton(kMapInfoUpId, &Range, kScrollUp, ListFrame(pictures, kUpFrame),
                      ListFrame(pictures, kUpFrame), ListFrame(pictures, kUpFrame + 1));
  }
  if (engine::cLAYER* down = task->NewLayer()) {
    down->SetStepButton(kMapInfoDownId, &Range, kScrollDown, ListFrame(pictures, kDownFrame),
                        ListFrame(pictures, kDownFrame), ListFrame(pictures, kDownFrame + 1));
  }
  if (engine::cLAYER* thumb = task->NewLayer()) {
    engine::cPICDATA* frame = ListFrame(pictures, kThumbFrame);
    thumb->SetScrollThumb(kMapInfoThumbId, &Range, frame, frame, frame);
  }
}

void cMapInfoPanel::Run() {
  // With FirstLine at 3, Y becomes 353 - 39 = 314. The clip window stays at 353, so the three
  // lines above it are hidden.
  if (DescriptionLayer) DescriptionLayer->Y = kDescriptionY - kDescriptionLineHeight * FirstLine;
}

void cMapInfoPanel::Free() {
  // Releases the picture that Build rendered for the description.
  FreeTextPicture(&Description);
}

}  // namespace client
