// The game information dialog of the system menu: the map's scenario and the settings the game runs by, read
// once.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/core/system_pictures.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_messages.h"
#include "client/hud/system_menu.h"
#include "client/hud/system_texts.h"
#include "client/players/board_setup.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/display/text_style.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_words.h"
#include "engine/tasks/task.h"

namespace client {

namespace {

using namespace system_pictures;

// Control ids of the dialog's buttons; the background button is added with id 0.
constexpr uint32_t kCloseId = 7870, kUpId = 7871, kDownId = 7872, kThumbId = 7873, kDragId = 7879;
constexpr int32_t kDescriptionX = 5, kDescriptionY = 181, kDescriptionWidth = 168, kDescriptionHeight = 81;
constexpr int32_t kLineHeight = 13;
// Each buffer holds 63 characters plus the terminator; snprintf cuts longer values there.
constexpr int32_t kValueBytes = 64;

// The state of the one open dialog. Its layers point at its text styles, value buffers, scroll
// range and FirstLine, so it is deleted only in InfoClose.
struct sGameInfoDialog {
  engine::sTextStyle ValueStyle{};
  engine::sTextStyle LabelStyle{};
  // One buffer for each of the fourteen rows that have a value; the last row in kRows has none.
  std::array<char[kValueBytes], 14> Values{};
  engine::cLAYER* Description = nullptr;
  engine::sScrollRange Range{};
  int32_t FirstLine = 0;
};
sGameInfoDialog* gInfo = nullptr;
engine::cTASK* gInfoTask = nullptr;

struct sRow {
  eSystemText Label;
  int16_t LabelX, LabelY, ValueX, ValueY;  // ValueX < 0: no value
};
// Value buffers go to rows in order, so buffer i belongs to the i-th row whose ValueX is not
// negative, matching the indices FormatValues writes.
constexpr sRow kRows[] = {
    {eSystemText::kMapName, 14, 29, 14, 47},        {eSystemText::kMapTheme, 14, 65, 14, 83},
    {eSystemText::kMapSize, 14, 101, 84, 101},      {eSystemText::kRoadCells, 14, 119, 84, 119},
    {eSystemText::kLotCells, 14, 137, 84, 137},     {eSystemText::kPlayerLimit, 14, 155, 84, 155},
    {eSystemText::kGameType, 207, 29, 278, 29},     {eSystemText::kStartCash, 207, 47, 278, 47},
    {eSystemText::kStartPoints, 207, 65, 278, 65},  {eSystemText::kVehicle, 207, 83, 278, 83},
    {eSystemText::kGameTime, 207, 101, 278, 101},   {eSystemText::kVictory, 207, 119, 278, 119},
    {eSystemText::kDifficulty, 207, 137, 278, 137}, {eSystemText::kFreezeTime, 207, 155, 278, 155},
    {eSystemText::kNewsDatabase, 207, 173, -1, 0}};

// The map file's name from after its last backslash (or slash) up to its first dot.
std::string MapName(const char* path) {
  // strnlen stops at the field's size if the name has no terminator. For example,
  // "maps/town.old.map" becomes "town": the cut at the last slash comes first, so a dot in a
  // folder name cannot shorten the result.
  std::string name(path, strnlen(path, sizeof(sRoomData::MapFile)));
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Picks the value-th text of a run that starts at first; any value outside 0..count-1 gives an
// empty string, for example a GameType of 2 with a count of 2.
const char* Choice(eSystemText first, int32_t value, int32_t count) {
  return value >= 0 && value < count ? SystemText(Offset(first, static_cast<size_t>(value))) : "";
}

// The settings the game runs by: the world's scenario (the room's rules over the map's) and the amounts the
// local seat started with; the time limit the world's clock counts down.
struct sRunningSettings {
  int32_t GameType, Cash, Points, TimeLimit, WinCondition, FinishLaps, Difficulty, FreezeSeconds;
};
sRunningSettings RunningSettings(const cGameWorld& world) {
  const sMapScenario& scenario = world.Scenario;
  // The seat row is clamped into the slot table, so an out-of-range seat reads the nearest row and
  // not past the array.
  const int32_t row = std::clamp(SeatRowOfSlot(world.LocalSeat), 0, static_cast<int32_t>(kSeatCount) - 1);
  const sMapPlayerSlot& slot = scenario.PlayerSlots[row];
  const sRoomData& room = world.RoomData;
  // The freeze time is stored in milliseconds and shown in whole seconds, truncated: 2500 gives 2.
  sRunningSettings running{scenario.GameType,
                           static_cast<int32_t>(slot.SlotCash),
                           static_cast<int32_t>(slot.SlotPoints),
                           room.TimeLimitChoice,
                           scenario.WinCondition,
                           static_cast<int32_t>(scenario.FinishLaps),
                           scenario.Difficulty,
                           static_cast<int32_t>(scenario.LandFreezeTime / 1000)};
  // When the room gave start money, its amounts for this row replace the map slot's cash and
  // points.
  if (room.StartMoneyGiven) {
    running.Cash = room.StartCash[static_cast<size_t>(row)];
    running.Points = room.StartPoints[static_cast<size_t>(row)];
  }
  return running;
}

// The values, in the order of the rows that have one.
void FormatValues(sGameInfoDialog& info) {
  const cGameWorld& world = *gGameWorld;
  const sMapScenario& scenario = world.Scenario;
  const sRunningSettings running = RunningSettings(world);
  // Returns the row's buffer, which becomes a char pointer for snprintf.
  auto value = [&info](size_t row) { return info.Values[row]; };
  // The name comes from the room's map file path, not from the scenario.
  std::snprintf(value(0), kValueBytes, "%s", MapName(world.RoomData.MapFile).c_str());
  // The precision limits the read to the theme field, so a name with no terminator is not read
  // past it.
  std::snprintf(value(1), kValueBytes, "%.*s", static_cast<int>(sizeof scenario.ThemeName),
                scenario.ThemeName);
  std::snprintf(value(2), kValueBytes, SystemText(eSystemText::kSizeFormat), scenario.MapWidth,
                scenario.MapHeight);
  std::snprintf(value(3), kValueBytes, "%u", scenario.RoadCells);
  std::snprintf(value(4), kValueBytes, "%u", scenario.LotsPlaced);
  std::snprintf(value(5), kValueBytes, "%u", scenario.StartFlagCount);
  std::snprintf(value(6), kValueBytes, "%s", Choice(eSystemText::kTypeBusiness, running.GameType, 2));
  std::snprintf(value(7), kValueBytes, SystemText(eSystemText::kCashFormat), static_cast<int>(running.Cash));
  std::snprintf(value(8), kValueBytes, SystemText(eSystemText::kPointsFormat),
                static_cast<int>(running.Points));
  // The vehicle is read from the world itself, not from the running settings.
  std::snprintf(value(9), kValueBytes, "%s", Choice(eSystemText::kOnFoot, world.StartVehicle, 3));
  std::snprintf(value(10), kValueBytes, "%s", Choice(eSystemText::kTime15, running.TimeLimit, 8));
  // Conditions 3 and 7 name the game's goal; condition 8 has no name.
  std::snprintf(value(11), kValueBytes, Choice(eSystemText::kVictoryRich, running.WinCondition, 8),
                static_cast<int>(running.FinishLaps));
  std::snprintf(value(12), kValueBytes, "%s", Choice(eSystemText::kEasy, running.Difficulty, 3));
  std::snprintf(value(13), kValueBytes, SystemText(eSystemText::kSecondsFormat),
                static_cast<int>(running.FreezeSeconds));
}

// Values are formatted only here, so the dialog shows the settings as they were when it opened.
void InfoCreate(engine::cTASK* task) {
  sGameInfoDialog& info = *gInfo;
  gInfoTask = task;
  PlaceFromSystemMenu(task, 149, 265);
  AddButton(task, gExternBank, kGameInfoEntry, 0, kInfoBackground, kInfoBackground, kInfoBackground);
  AddDragBar(task, gExternBank, kGameInfoEntry, kDragId, kInfoDrag);
  AddButton(task, gExternBank, kGameInfoEntry, kCloseId, kInfoClose, kInfoClose, kInfoClosePressed);
  InitTwoColourTextStyle(&info.ValueStyle, 13, 13, 0x080808, 0x080808, 0);
  InitTwoColourTextStyle(&info.LabelStyle, 13, 13, 0xBF685F, 0x080808, 0);
  FormatValues(info);
  std::string values;
  // Logs all fourteen values, empty ones included, each after " | ".
  for (const char* text : info.Values) values.append(" | ").append(text);
  ShellLog("game info:%s", values.c_str());
  size_t value = 0;
  for (const sRow& row : kRows) {
    if (engine::cLAYER* label = task->NewLayer()) {
      label->NormalStyle = &info.LabelStyle;
      label->SetText(row.LabelX, row.LabelY, SystemText(row.Label));
    }
    // A row without a value gets only its label and does not use up a value buffer.
    if (row.ValueX < 0) continue;
    if (engine::cLAYER* shown = task->NewLayer()) {
      shown->NormalStyle = &info.ValueStyle;
      shown->SetText(row.ValueX, row.ValueY, info.Values[value]);
    }
    ++value;
  }
  const sMapScenario& scenario = gGameWorld->Scenario;
  // The description may fill its whole field without a terminator, so the length is bounded by the
  // field's size.
  const auto length = static_cast<int32_t>(strnlen(scenario.Description, sizeof scenario.Description));
  std::string description(scenario.Description, static_cast<size_t>(length));
  info.Description = task->NewLayer();
  if (info.Description) {
    // The text is wrapped to the window's width and then clipped to a fixed window. Scrolling
    // later moves only the layer's Y, while the clip stays where it is.
    RenderText(description.c_str(), &info.ValueStyle, info.Description, kDescriptionWidth, 0);
    info.Description->State |= engine::kLayerClipped;
    info.Description->ClipX = kDescriptionX;
    info.Description->ClipY = kDescriptionY;
    info.Description->ClipWidth = kDescriptionWidth;
    info.Description->ClipHeight = kDescriptionHeight;
    info.Description->X = kDescriptionX;
    info.Description->Y = kDescriptionY;
  }
  // The range's maximum comes from the description length, and it points at FirstLine, which the
  // step buttons and the thumb change.
  info.Range = {0, DescriptionScrollMaximum(length), 1, 5, 0, 0, 0, 37, &info.FirstLine};
  const auto picture = [task](int32_t frame) {
    return DialogPicture(task, gExternBank, kGameInfoEntry, frame);
  };
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kUpId, &info.Range, 0, picture(kInfoUp), picture(kInfoUp), picture(kInfoUp));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kDownId, &info.Range, 1, picture(kInfoDown), picture(kInfoDown), picture(kInfoDown));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &info.Range, picture(kInfoThumb), picture(kInfoThumb),
                          picture(kInfoThumb));
}

// Each frame moves the description up by FirstLine lines: FirstLine 2 gives Y = 181 - 26 = 155.
// The clip stays at 181, so only 81 pixels show.
void InfoRun(engine::cTASK* task) {
  sGameInfoDialog& info = *gInfo;
  if (info.Description) info.Description->Y = kDescriptionY - kLineHeight * info.FirstLine;
  // The close button passes false to CloseDialog; a cancel uses its default.
  if (Clicked(task, kCloseId)) return CloseDialog(task, false);
  if (Cancelled(task)) return CloseDialog(task);
}

// Clearing both pointers lets OpenGameInfoDialog open the dialog again. Lowering gOpenDialogCount
// matters because the function menu takes arrow keys only while that count is 0.
void InfoClose(engine::cTASK*) {
  TraceDelete("cGameInfoDialog", true);
  delete gInfo;
  gInfo = nullptr;
  gInfoTask = nullptr;
  --gOpenDialogCount;
}

}  // namespace

// Counts 20 characters a line after the first two, and keeps six lines visible. A length of 142
// gives 7 lines and a maximum of 2; any length under 122 gives 0.
int32_t DescriptionScrollMaximum(int32_t length) {
  const int32_t lines = (length - 2) / 20;
  return lines >= 6 ? lines - 5 : 0;
}

void OpenGameInfoDialog() {
  static constexpr sDialogClass kClass{"cGameInfoDialog", &InfoCreate, &InfoRun, &InfoClose};
  // Nothing opens without a game world, because FormatValues and InfoCreate read it.
  if (!gGameWorld) return;
  OpenDialogOnce(gInfo, kClass);
}

engine::cTASK* GameInfoDialogTask() {
  return gInfoTask;
}

// Forgets the dialog and its task without deleting them.
void ResetGameInfoDialog() {
  gInfo = nullptr;
  gInfoTask = nullptr;
}

}  // namespace client
