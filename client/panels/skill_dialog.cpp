// The skill dialog.
#include "client/panels/skill_dialog.h"

#include <cstdio>
#include <initializer_list>

#include "client/core/big5_texts.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/play/item_uses.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/world/game_world.h"
#include "engine/display/mouse.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

constexpr const char* kName = "cSkillDialog";
// This dialog's index in gPlayDialogTasks.
constexpr int kSkillSlot = 17;
// Play message shown when the dialog is asked for while the local player is lifted or landing.
constexpr int32_t kMessageMoving = 10;
constexpr uint32_t kPaidColour = 0xFF0000, kUnpaidColour = 0x0000FF;

cSkillDialog* gSkillDialog = nullptr;

// "Skill name", "points/stamina".
constexpr const char* kHeadingTexts[] = {"特技名稱", "點數/體力"};
// Built on the first call and kept for later ones.
const cBig5Texts<2>& Headings() {
  static const cBig5Texts<2> texts(kHeadingTexts);
  return texts;
}

const cPLAYER* Local() {
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// The skill in the local player's slot, or null.
const localserver::sSkillInfo* SkillOfRow(int32_t row) {
  const cPLAYER* local = Local();
  if (!local || row < 0 || row >= cSkillDialog::kRows) return nullptr;
  const int32_t skill = local->CharacterRow.Word[static_cast<size_t>(localserver::kCharacterSkillWord + row)];
  if (skill < 0 || skill >= localserver::kSkillCount) return nullptr;
  return &gGameWorld->Skills[static_cast<size_t>(skill)];
}

// The count raised here is lowered in Destroy. The dialog opens at the command panel's position
// when the hook returns a panel task.
void Create(engine::cTASK* task) {
  cSkillDialog& dialog = *gSkillDialog;
  dialog.Task = task;
  gPlayDialogTasks[kSkillSlot] = task;
  ++gOpenDialogCount;
  if (engine::cTASK* panel = gPlayUiHooks.CommandPanelTask ? gPlayUiHooks.CommandPanelTask() : nullptr) {
    *task->XPointer = *panel->XPointer;
    *task->YPointer = *panel->YPointer;
  }
  InitPlainTextStyle(&dialog.Heading, 15, 15, 0);
  InitPlainTextStyle(&dialog.Unpaid, 15, 15, kUnpaidColour);
  InitPlainTextStyle(&dialog.Paid, 15, 15, kPaidColour);
  constexpr uint32_t entry = cSkillDialog::kEntry;
  if (engine::cLAYER* back = task->NewLayer())
    back->SetPicture(DialogPicture(task, gCaculatorBank, entry, cSkillDialog::kBackground));
  AddDragBar(task, gCaculatorBank, entry, cSkillDialog::kDragBarId, cSkillDialog::kDragBar);
  AddButton(task, gCaculatorBank, entry, cSkillDialog::kCloseId, cSkillDialog::kClose, cSkillDialog::kClose,
            cSkillDialog::kClosePressed);
  const int32_t headingX[2] = {10, 90};
  for (size_t h = 0; h < 2; ++h) {
    if (engine::cLAYER* heading = task->NewLayer()) {
      heading->NormalStyle = &dialog.Heading;
      heading->SetText(headingX[h], 27, Headings()[h]);
    }
  }
  for (int k = 0; k < cSkillDialog::kRows; ++k) {
    const auto row = static_cast<size_t>(k);
    // Row k's button takes panel frame k + 1.
    dialog.Buttons[row] =
        AddButton(task, gCaculatorBank, entry, cSkillDialog::kRowIds + row, k + 1, k + 1, k + 1);
    dialog.Names[row] = task->NewLayer();
    dialog.Costs[row] = task->NewLayer();
  }
  dialog.Refresh();
  dialog.Highlight = task->NewLayer();
  if (dialog.Highlight) {
    dialog.Highlight->SetPicture(DialogPicture(task, gCaculatorBank, entry, cSkillDialog::kHighlight));
    dialog.Highlight->Show(false);
  }
  // With no highlight, the first arrow key picks the first usable row.
  dialog.HighlightIndex = cSkillDialog::kNoHighlight;
  ShellLog("skill dialog open");
}

// Stops at the first key taken; later keys in the list stay untaken this frame.
bool TakeAnyKey(std::initializer_list<int> scans) {
  for (int scan : scans) {
    if (TakeKey(scan)) return true;
  }
  return false;
}

// The digit keys 1-5 and keypad 1-5: 0-4, or -1.
int32_t TakeRowKey() {
  static constexpr int kPad[cSkillDialog::kRows] = {kScanPad1, kScanPad2, kScanPad3, kScanPad4, kScanPad5};
  for (int32_t row = 0; row < cSkillDialog::kRows; ++row) {
    if (TakeKey(kScanOne + row) || TakeKey(kPad[row])) return row;
  }
  return -1;
}

void Run(engine::cTASK* task) {
  cSkillDialog& dialog = *gSkillDialog;
  if (Cancelled(task)) return CloseDialog(task);
  // Up or Left steps to the previous usable row, Down, Right or Tab to the next, and a row key
  // uses that row.
  if (TakeAnyKey({kScanUp, kScanLeft})) {
    dialog.KeyAction(0);
  } else if (TakeAnyKey({kScanDown, kScanRight, kScanTab})) {
    dialog.KeyAction(1);
  } else if (TakeKey(kScanSpace)) {
    return CloseDialog(task);
  } else if (const int32_t row = TakeRowKey(); row >= 0) {
    dialog.KeyAction(11 + row);
  }
  // Hover and clicks are handled only while task->Run is set.
  if (!task->Run) return;
  const uint32_t hover = task->HoverId;
  if (hover >= cSkillDialog::kRowIds && hover < cSkillDialog::kRowIds + cSkillDialog::kRows) {
    dialog.HighlightRow(static_cast<int32_t>(hover - cSkillDialog::kRowIds));
  } else if (dialog.Highlight) {
    dialog.Highlight->Show(false);
  }
  if (Clicked(task, cSkillDialog::kCloseId)) return CloseDialog(task);
  if (task->Events & engine::kTaskClick) {
    const uint32_t id = task->ClickId;
    if (id >= cSkillDialog::kRowIds && id < cSkillDialog::kRowIds + cSkillDialog::kRows) {
      const auto row = static_cast<int32_t>(id - cSkillDialog::kRowIds);
      if (dialog.Usable(row)) {
        ShellLog("skill dialog uses row %d", row);
        UseSkill(row);
        return CloseDialog(task);
      }
    }
  }
  // Redraws when points, energy or level changed since the last Refresh.
  const cPLAYER* local = Local();
  if (local && (local->Block.Points != dialog.Points || local->Block.Energy != dialog.Stamina ||
                local->Block.Level != dialog.Level))
    dialog.Refresh();
}

void Destroy(engine::cTASK*) {
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kSkillSlot] = nullptr;
  TraceDelete(kName, gSkillDialog != nullptr);
  ShellLog("skill dialog closed");
  delete gSkillDialog;
  gSkillDialog = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

bool cSkillDialog::Shown(int32_t row) const {
  const localserver::sSkillInfo* skill = SkillOfRow(row);
  const cPLAYER* local = Local();
  // A row shows when its skill is enabled and the player's level has reached the skill's level.
  return skill && local && skill->Enabled && local->Block.Level >= skill->Level;
}

bool cSkillDialog::Usable(int32_t row) const {
  const localserver::sSkillInfo* skill = SkillOfRow(row);
  const cPLAYER* local = Local();
  // Shown is tested first, so skill and local are non-null before they are read. Energy and points
  // must each at least meet their cost.
  return Shown(row) && local->Block.Energy >= skill->StaminaCost && local->Block.Points >= skill->PointsCost;
}

// Caches the values Run compares against. An unusable row gets ControlId 0, so clicks on it carry
// no row id.
void cSkillDialog::Refresh() {
  const cPLAYER* local = Local();
  if (!local) return;
  Points = local->Block.Points;
  Stamina = local->Block.Energy;
  Level = local->Block.Level;
  for (int k = 0; k < kRows; ++k) {
    const auto row = static_cast<size_t>(k);
    engine::cLAYER* button = Buttons[row];
    engine::cLAYER* name = Names[row];
    engine::cLAYER* cost = Costs[row];
    if (!button || !name || !cost) continue;
    const bool shown = Shown(k);
    button->Show(shown);
    name->Show(shown);
    cost->Show(shown);
    if (!shown) continue;
    const bool usable = Usable(k);
    button->ControlId = usable ? kRowIds + static_cast<uint32_t>(k) : 0;
    const engine::sTextStyle* style = usable ? &Paid : &Unpaid;
    const localserver::sSkillInfo* skill = SkillOfRow(k);
    char text[64];
    std::snprintf(text, sizeof text, "%d.%s", k + 1, localserver::RuleText(skill->Name));
    name->NormalStyle = style;
    name->SetText(10, 47 + 20 * k, text);
    // Costs are printed as points then stamina: 20 and 5 print as " 20/  5".
    std::snprintf(text, sizeof text, "%3d/%3d", skill->PointsCost, skill->StaminaCost);
    cost->NormalStyle = style;
    cost->SetText(95, 47 + 20 * k, text);
  }
}

void cSkillDialog::HighlightRow(int32_t row) {
  // A row outside 0-4 leaves the highlight as it was.
  if (!Highlight || row < 0 || row >= kRows) return;
  Highlight->X = 0;
  Highlight->Y = row * 20;
  Highlight->Show(true);
  HighlightIndex = static_cast<uint8_t>(row);
}

void cSkillDialog::KeyAction(int32_t code) {
  // Codes 11-15 use rows 0-4 (TakeRowKey's row plus 11). An unusable row does nothing.
  if (code >= 11 && code <= 15) {
    const int32_t row = code - 11;
    if (!Usable(row)) return;
    ShellLog("skill dialog uses row %d", row);
    engine::cTASK* task = Task;
    UseSkill(row);
    CloseDialog(task);
    return;
  }
  if (code != 0 && code != 1) return;
  int32_t row = -1;
  if (HighlightIndex == kNoHighlight) {
    for (int32_t k = 0; k < kRows && row < 0; ++k) {
      if (Usable(k)) row = k;
    }
  } else {
    // Steps up to five times, wrapping and skipping unusable rows. For example, highlight 4
    // stepping next with row 0 unusable lands on 1. If no other row is usable, the loop comes back
    // to the current row.
    int32_t at = HighlightIndex;
    for (int step = 0; step < kRows; ++step) {
      at = (at + (code ? 1 : kRows - 1)) % kRows;
      if (Usable(at)) {
        row = at;
        break;
      }
    }
  }
  if (row < 0) return;
  HighlightRow(row);
  // Moves the pointer onto the row at x + 80, y + 50 + 20*row.
  if (engine::gMouseObj && Task)
    engine::gMouseObj->SetPos(*Task->XPointer + 80, *Task->YPointer + 50 + 20 * HighlightIndex);
}

void OpenSkillDialog() {
  const cPLAYER* local = Local();
  if (!local) return;
  // Opening is refused with a play message while the local player is lifted or landing, and does
  // nothing while the dialog is already open.
  if (local->Lifted || local->Landing) return ShowPlayMessage(kMessageMoving);
  if (gPlayDialogTasks[kSkillSlot]) return;
  OpenDialogOnce(gSkillDialog, kClass);
}

cSkillDialog* CurrentSkillDialog() {
  return gSkillDialog;
}

// Deletes without Destroy's work: the task entry and the open-dialog count are left as they are.
void ResetSkillDialog() {
  delete gSkillDialog;
  gSkillDialog = nullptr;
}

}  // namespace client
