// The mission briefing.
#include "client/front/mission_briefing.h"

#include <cstring>

#include "client/core/mission_progress.h"
#include "client/core/portrait_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/level_select.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// This name registers the briefing's screen slot.
constexpr const char* kClassName = "cMissionBriefing";
// Frames by set: the background; back and start (normal, pressed); the difficulty buttons (off, on).
struct sBriefingFrames {
  // Background is a frame index, and the pairs hold the normal and pressed frames.
  uint32_t Background;
  uint32_t Back[2], Start[2];
  uint32_t Difficulty[3][2];
};
// The set is chosen again by Frames on every call from gExpansionSelection. The expansion's frames
// start at 34, the first set's at 43.
constexpr sBriefingFrames kFirstSetFrames = {43, {44, 45}, {46, 47}, {{48, 49}, {50, 51}, {52, 53}}};
constexpr sBriefingFrames kExpansionFrames = {34, {35, 36}, {37, 38}, {{39, 40}, {41, 42}, {43, 44}}};
constexpr int32_t kTextSize = 15;
constexpr int32_t kLinesX = 120, kLinesY = 120, kLineStep = 20;
// Opponent portraits sit in a row starting at x 160, each 25 pixels right of the last, under the
// time text.
constexpr int32_t kFactsX = 160, kVictoryY = 315, kTimeY = 335, kOpponentsY = 355, kOpponentStep = 25;
// The small portrait of character c in the portrait group.
constexpr uint32_t kSmallPortraitBase = 12;
// Briefing lines equal to this string are skipped. The other lines keep their row, since y comes
// from the line's index.
constexpr const char* kHiddenLine = "null";

// There is one briefing at a time. Current is null when none is open.
cScreenSlot<cMissionBriefing> gBriefing{kClassName};

const sBriefingFrames& Frames() {
  return gExpansionSelection ? kExpansionFrames : kFirstSetFrames;
}

// The layer points at the briefing's Style, so the style must be initialised before the layers are
// drawn, and it must last as long as they do.
void AddText(engine::cTASK* task, cMissionBriefing* briefing, int32_t x, int32_t y, const char* text) {
  if (engine::cLAYER* layer = task->NewLayer()) {
    layer->SetText(x, y, text);
    layer->FixedStyle = &briefing->Style;
    layer->State |= engine::kLayerFixedStyle;
  }
}

void AddButton(engine::cTASK* task, engine::cPICLINK* pictures, uint32_t id, const uint32_t (&frames)[2]) {
  if (engine::cLAYER* layer = task->NewLayer()) {
    engine::cPICDATA* normal = ListFrame(pictures, frames[0]);
    layer->SetButton(id, normal, normal, ListFrame(pictures, frames[1]));
  }
}

void BriefingCreate(engine::cTASK* task) {
  cMissionBriefing* briefing = gBriefing.Current();
  cLevelSelect* select = cLevelSelect::Current();
  // The pictures are borrowed from the level selector and are not freed by the briefing. When no
  // selector is open they stay null.
  briefing->Pictures = select ? select->Pictures : nullptr;
  // Portraits are the briefing's own list, freed in its destructor.
  briefing->Portraits = FetchPictureList(gRezadoZarivoBank, portrait_pictures::kEntry);
  const sBriefingFrames& frames = Frames();
  if (engine::cLAYER* background = task->NewLayer()) {
    engine::cPICDATA* frame = ListFrame(briefing->Pictures, frames.Background);
    // The background is a button, so clicks on it carry kBriefingBackgroundId. BriefingRun ignores
    // that id.
    background->SetButton(kBriefingBackgroundId, frame, frame, frame);
  }
  AddButton(task, briefing->Pictures, kBriefingBackId, frames.Back);
  AddButton(task, briefing->Pictures, kBriefingStartId, frames.Start);
  // The difficulty buttons start without pictures. ShowDifficulty gives them their frames right
  // after.
  for (size_t k = 0; k < briefing->DifficultyLayers.size(); ++k) {
    if ((briefing->DifficultyLayers[k] = task->NewLayer()))
      briefing->DifficultyLayers[k]->SetButton(kBriefingDifficultyId + static_cast<uint32_t>(k), nullptr,
                                               nullptr, nullptr);
  }
  briefing->ShowDifficulty();
  InitTextStyle(&briefing->Style, kTextSize, kTextSize, 0, 0, 0, 0, 0, 0);
  const sMissionRecord* record = MissionRecord(briefing->Mission);
  // With no record for the mission, the screen keeps only its buttons.
  if (!record) return;
  for (int32_t line = 0; line < 10; ++line) {
    const char* text = record->BriefingLines[line];
    if (std::strcmp(text, kHiddenLine) != 0)
      AddText(task, briefing, kLinesX, kLinesY + kLineStep * line, text);
  }
  AddText(task, briefing, kFactsX, kVictoryY, record->VictoryText);
  AddText(task, briefing, kFactsX, kTimeY, record->TimeText);
  // The list is read up to 11 entries and ends at the first negative one. Character 2, as the
  // second opponent, uses portrait frame 16 at x 185.
  for (int32_t k = 0; k < 11 && record->ComputerCharacters[k] >= 0; ++k) {
    if (engine::cLAYER* portrait = task->NewLayer()) {
      const uint32_t character = static_cast<uint32_t>(record->ComputerCharacters[k]);
      portrait->SetPicture(ListFrame(briefing->Portraits, kSmallPortraitBase + 2 * character));
      portrait->X = kFactsX + kOpponentStep * k;
      portrait->Y = kOpponentsY;
    }
  }
}

void BriefingRun(engine::cTASK* task) {
  cMissionBriefing* briefing = gBriefing.Current();
  if (!briefing) return;
  // Cancel leaves mission mode at 0 and frees the briefing. It returns at once because the
  // briefing is gone.
  if (task->Events & engine::kTaskCancel) {
    PlaySound(kClickSound);
    gSinglePlayerState.MissionMode = 0;
    cMissionBriefing::Delete();
    return;
  }
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // Both buttons close the briefing. Only start sets mission mode 1, and only then is StartMission
  // called.
  if (id == kBriefingBackId || id == kBriefingStartId) {
    PlaySound(kClickSound);
    gSinglePlayerState.MissionMode = id == kBriefingStartId ? 1 : 0;
    cMissionBriefing::Delete();
    // A mission without an id does not start: the selector stays.
    if (gSinglePlayerState.MissionMode == 1) StartMission();
  } else if (id >= kBriefingDifficultyId && id < kBriefingDifficultyId + 3) {
    PlaySound(kClickSound);
    briefing->Difficulty = static_cast<int32_t>(id - kBriefingDifficultyId);
    gSinglePlayerState.Difficulty = briefing->Difficulty;
    briefing->ShowDifficulty();
  }
}

}  // namespace

// Only Portraits is freed here; Pictures belongs to the selector.
cMissionBriefing::~cMissionBriefing() {
  FreePictureList(&Portraits);
}

void cMissionBriefing::ShowDifficulty() {
  const sBriefingFrames& frames = Frames();
  for (size_t k = 0; k < DifficultyLayers.size(); ++k) {
    engine::cLAYER* layer = DifficultyLayers[k];
    if (!layer) continue;
    engine::cPICDATA* picture =
        ListFrame(Pictures, frames.Difficulty[k][static_cast<int32_t>(k) == Difficulty]);
    // All three button pictures are the same, so a press does not change the look.
    layer->Picture1 = layer->Picture2 = layer->Picture3 = picture;
  }
}

cMissionBriefing* cMissionBriefing::New() {
  // One lambda copies the current mission and difficulty from gSinglePlayerState into the
  // briefing. The other logs the mission's number.
  return gBriefing.Open(
      kPopupTaskFlags, &BriefingCreate, &BriefingRun,
      [](cMissionBriefing& briefing) {
        briefing.Mission = gSinglePlayerState.Mission;
        briefing.Difficulty = gSinglePlayerState.Difficulty;
      },
      [](cMissionBriefing& briefing) { ShellLog("briefing of mission %d", briefing.Mission); });
}

void cMissionBriefing::Delete() {
  gBriefing.Delete();
}

cMissionBriefing* cMissionBriefing::Current() {
  return gBriefing.Current();
}

engine::cTASK* cMissionBriefing::Task() {
  return gBriefing.Task();
}

}  // namespace client
