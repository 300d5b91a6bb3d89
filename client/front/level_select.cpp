// The level select and the expansion selector.
#include "client/front/level_select.h"

#include <string>

#include "client/core/cd_player.h"
#include "client/core/mission_progress.h"
#include "client/core/shell_log.h"
#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/front/chapter_popup.h"
#include "client/front/front_texts.h"
#include "client/front/mission_briefing.h"
#include "client/front/single_player_menu.h"
#include "client/net/local_game_start.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/world/game_world.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// The selector slot traces under one of these two class names: NewSelector sets the name for the
// mode it opens, and cLevelSelect::Delete puts back the level select's name when nothing is open.
constexpr const char* kClassName = "cLevelSelect";
constexpr const char* kExpansionClassName = "cExpansionSelect";
// NewSelector copies one of these counts into gCharacterCount, and StepCharacter wraps the
// portrait around it. In the expansion selector a stored character that is out of range falls back
// to kExpansionFirstCharacter.
constexpr int32_t kLevelCharacters = 12, kExpansionCharacters = 18;
constexpr int32_t kExpansionFirstCharacter = 12;
// The portrait of character n is frame kPortraitFrame + n of the selector's picture list, so
// character 3 shows frame 8.
constexpr uint32_t kPortraitFrame = 5;
// OpenLevelSelect starts the menu track only when it is passed this value.
constexpr int32_t kMusicFirst = 255;

// One chapter button: its control id, its index into kChapters and for ChapterUnlocked, and its
// frames. An unlocked chapter uses Normal and Pressed; a locked one uses Locked, or is hidden when
// Locked is 0.
struct sChapterButton {
  uint32_t Id;
  int32_t Chapter;
  uint32_t Normal, Pressed, Locked;  // Locked 0: hidden until unlocked
};
// The five level chapters fill all five ChapterLayers slots, in table order; the expansion table
// fills only the first two.
constexpr sChapterButton kLevelChapters[] = {{2203, 0, 18, 19, 0},
                                             {2204, 1, 21, 22, 20},
                                             {2205, 2, 24, 25, 23},
                                             {2206, 3, 27, 28, 0},
                                             {2207, 4, 30, 31, 0}};
constexpr sChapterButton kExpansionChapters[] = {{3003, 5, 47, 48, 0}, {3004, 6, 50, 51, 49}};

// The three controls common to both selectors, each with a {normal, pressed} frame pair for
// AddButton.
struct sSelectorButtons {
  uint32_t Previous, Next, Back;
  uint32_t PreviousFrames[2], NextFrames[2], BackFrames[2];
};
constexpr sSelectorButtons kLevelButtons = {2200, 2201, 2202, {1, 2}, {3, 4}, {33, 34}};
constexpr sSelectorButtons kExpansionButtons = {3000, 3001, 3002, {1, 2}, {3, 4}, {24, 25}};

// A single slot holds whichever selector is open, so the level select and the expansion selector
// are never open together.
cScreenSlot<cLevelSelect> gSelect{kClassName};

bool ExpansionEdition() {
  return gGameWorld && gGameWorld->Expansion;
}

void PlayMenuTrack() {
  PlayCdTrack(ExpansionEdition() ? kExpansionMenuTrack : kMenuTrack);
}

// The normal frame also serves as the button's second state. If the task gives no layer, no button
// is added.
void AddButton(engine::cTASK* task, engine::cPICLINK* pictures, uint32_t id, const uint32_t (&frames)[2]) {
  if (engine::cLAYER* layer = task->NewLayer()) {
    engine::cPICDATA* normal = ListFrame(pictures, frames[0]);
    layer->SetButton(id, normal, normal, ListFrame(pictures, frames[1]));
  }
}

void ShowPortrait(cLevelSelect* select) {
  if (select->Portrait)
    select->Portrait->SetPicture(
        ListFrame(select->Pictures, kPortraitFrame + static_cast<uint32_t>(select->Character)));
}

// The picture list is fetched before any layer is built, because every ListFrame call below reads
// select->Pictures. The two modes take their lists from different banks.
void SelectCreate(engine::cTASK* task) {
  cLevelSelect* select = gSelect.Current();
  select->Pictures = select->Expansion ? FetchPictureList(gExternBank, kExpansionSelectorEntry)
                                       : FetchPictureList(gRezadoZarivoBank, kLevelSelectEntry);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(ListFrame(select->Pictures, 0));
  select->Portrait = task->NewLayer();
  ShowPortrait(select);
  const sSelectorButtons& buttons = select->Expansion ? kExpansionButtons : kLevelButtons;
  AddButton(task, select->Pictures, buttons.Previous, buttons.PreviousFrames);
  AddButton(task, select->Pictures, buttons.Next, buttons.NextFrames);
  AddButton(task, select->Pictures, buttons.Back, buttons.BackFrames);
  // index advances even when NewLayer fails, so ChapterLayers[i] always belongs to the i-th table
  // entry, with a null slot for a failed layer.
  size_t index = 0;
  auto addChapter = [&](const sChapterButton& chapter) {
    engine::cLAYER* layer = task->NewLayer();
    select->ChapterLayers[index++] = layer;
    if (!layer) return;
    // Only an unlocked chapter becomes a clickable button with an id. A locked chapter with a
    // Locked frame is a plain picture that raises no click. A locked chapter without one is
    // hidden.
    if (ChapterUnlocked(chapter.Chapter)) {
      engine::cPICDATA* normal = ListFrame(select->Pictures, chapter.Normal);
      layer->SetButton(chapter.Id, normal, normal, ListFrame(select->Pictures, chapter.Pressed));
    } else if (chapter.Locked) {
      layer->SetPicture(ListFrame(select->Pictures, chapter.Locked));
    } else {
      layer->Show(false);
    }
  };
  if (select->Expansion) {
    for (const sChapterButton& chapter : kExpansionChapters) addChapter(chapter);
  } else {
    for (const sChapterButton& chapter : kLevelChapters) addChapter(chapter);
  }
}

// gCharacterCount is added before the modulo so that stepping back from 0 stays non-negative: with
// 12 characters, (0 + 12 - 1) % 12 = 11, and stepping on from 11 gives (11 + 12 + 1) % 12 = 0.
void StepCharacter(cLevelSelect* select, int step) {
  select->Character = (select->Character + gCharacterCount + step) % gCharacterCount;
  ShowPortrait(select);
}

// Only the open selector's table is searched, so the id of the other mode's chapter gives -1 and
// is ignored.
int32_t ChapterOfButton(const cLevelSelect& select, uint32_t id) {
  if (select.Expansion) {
    for (const sChapterButton& chapter : kExpansionChapters)
      if (chapter.Id == id) return chapter.Chapter;
  } else {
    for (const sChapterButton& chapter : kLevelChapters)
      if (chapter.Id == id) return chapter.Chapter;
  }
  return -1;
}

void SelectRun(engine::cTASK* task) {
  cLevelSelect* select = gSelect.Current();
  if (!select) return;
  // Picked is cleared before anything else so that the briefing opens only once. The mission
  // number is the chapter's first mission plus the picked row: a FirstMission of 10 with Pick 2
  // gives mission 12. Difficulty is always set to 1 here.
  if (select->Picked) {
    select->Picked = 0;
    const sChapter& chapter = kChapters[static_cast<size_t>(select->Chapter)];
    gSinglePlayerState.Mission = chapter.FirstMission + select->Pick;
    gSinglePlayerState.Character = select->Character;
    gSinglePlayerState.Difficulty = 1;
    cMissionBriefing::New();
    return;
  }
  if (task->Events & engine::kTaskCancel) {
    PlaySound(kClickSound);
    LeaveSelector();
    return;
  }
  const sSelectorButtons& buttons = select->Expansion ? kExpansionButtons : kLevelButtons;
  // Without a click, the arrow keys step the portrait only in the level select, and only while
  // neither the chapter popup nor the briefing is open, so keys meant for those screens leave the
  // portrait alone.
  if (!(task->Events & engine::kTaskClick)) {
    if (select->Expansion || cChapterPopup::Current() || cMissionBriefing::Current()) return;
    if (engine::gFrameKey == engine::kKeyLeft || engine::gFrameKey == engine::kKeyRight) {
      PlaySound(kClickSound);
      StepCharacter(select, engine::gFrameKey == engine::kKeyLeft ? -1 : 1);
    }
    return;
  }
  const uint32_t id = task->ClickId;
  if (id == buttons.Previous || id == buttons.Next) {
    PlaySound(kClickSound);
    StepCharacter(select, id == buttons.Previous ? -1 : 1);
  } else if (id == buttons.Back) {
    PlaySound(kClickSound);
    LeaveSelector();
  } else if (const int32_t chapter = ChapterOfButton(*select, id); chapter >= 0) {
    PlaySound(kClickSound);
    select->Chapter = chapter;
    cChapterPopup::New(chapter);
  }
}

cLevelSelect* NewSelector(bool expansion) {
  // The class name is set before Open, so the open's traces name the selector actually being
  // opened.
  gSelect.SetClassName(expansion ? kExpansionClassName : kClassName);
  return gSelect.Open(
      kPopupTaskFlags, &SelectCreate, &SelectRun,
      [expansion](cLevelSelect& select) {
        select.Expansion = expansion;
        // gCharacterCount is set before the range test, so a stored character is checked against
        // the new mode's count. In the expansion selector, 14 is kept but 3 without mission mode
        // becomes 12; that choice is written back and mission mode is cleared. The level select
        // leaves the shared state as it is.
        gCharacterCount = expansion ? kExpansionCharacters : kLevelCharacters;
        const int32_t chosen = gSinglePlayerState.Character;
        const bool valid = gSinglePlayerState.MissionMode && chosen >= 0 && chosen < gCharacterCount;
        if (expansion) {
          select.Character = valid ? chosen : kExpansionFirstCharacter;
          gSinglePlayerState.Character = select.Character;
          gSinglePlayerState.MissionMode = 0;
        } else {
          select.Character = valid ? chosen : 0;
        }
      },
      [expansion](cLevelSelect& select) {
        ShellLog("%s opened, character %d", expansion ? "expansion selector" : "level select",
                 select.Character);
      });
}

}  // namespace

int32_t gExpansionSelection = 0;
// Stays 12 until a selector opens and sets its own count.
int32_t gCharacterCount = kLevelCharacters;

cLevelSelect::~cLevelSelect() {
  FreePictureList(&Pictures);
}

cLevelSelect* cLevelSelect::Current() {
  return gSelect.Current();
}

engine::cTASK* cLevelSelect::Task() {
  return gSelect.Task();
}

void cLevelSelect::Delete() {
  // The traces name the open selector's class, the level select's when none is open.
  if (!gSelect.Current()) gSelect.SetClassName(kClassName);
  gSelect.Delete();
}

cLevelSelect* OpenLevelSelect(int32_t music) {
  // The music test comes before the check for an already open selector, so the track also starts
  // when the selector is simply returned.
  if (music == kMusicFirst) PlayMenuTrack();
  if (cLevelSelect* open = gSelect.Current()) return open;
  // In mission mode, a mission at or beyond kFirstSetMissions opens the expansion selector in
  // place of the level select.
  if (gSinglePlayerState.MissionMode && gSinglePlayerState.Mission >= kFirstSetMissions)
    return OpenExpansionSelector();
  return NewSelector(false);
}

cLevelSelect* OpenExpansionSelector() {
  if (gSelect.Task()) {
    // The old selector's task goes at the list's next pass and frees its object; the slot forgets it now.
    cLevelSelect::Delete();
    gSelect.Reset();
  }
  return NewSelector(true);
}

void AddSelectorBack(engine::cTASK* task) {
  // Does nothing when no selector is open. Otherwise it gives the task a button with the same id
  // and frames as the open selector's BACK.
  if (const cLevelSelect* select = gSelect.Current()) {
    const sSelectorButtons& buttons = select->Expansion ? kExpansionButtons : kLevelButtons;
    AddButton(task, select->Pictures, buttons.Back, buttons.BackFrames);
  }
}

uint32_t SelectorBackId() {
  const cLevelSelect* select = gSelect.Current();
  // 0 when no selector is open; otherwise the BACK id of the open mode.
  return !select ? 0 : select->Expansion ? kExpansionButtons.Back : kLevelButtons.Back;
}

void LeaveSelector() {
  cLevelSelect::Delete();
  OpenSinglePlayerMenu(0);
}

void StartMission() {
  const sMissionRecord* record = MissionRecord(gSinglePlayerState.Mission);
  // Nothing starts for an unknown mission or a record without an id. The message box appears only
  // when the mission table itself was not read; otherwise the refusal only goes to the log.
  if (!record || record->Id < 0) {
    ShellLog("mission %d cannot start", gSinglePlayerState.Mission);
    // A refused mission file leaves every mission without an id: the player is told why none starts.
    if (!MissionTableRead()) ShowMessageBox(gShareBank, FrontText(eFrontText::kMissionFileDamaged), 0);
    return;
  }
  // The selector closes before the game starts. The map path is the record's map under \Single\,
  // so map "A.ymd" gives "\Single\A.ymd".
  if (gSelect.Current()) cLevelSelect::Delete();
  const std::string path = std::string("\\Single\\") + record->Map;
  ShellLog("mission %d start: %s, difficulty %d, character %d", gSinglePlayerState.Mission, record->Map,
           gSinglePlayerState.Difficulty, gSinglePlayerState.Character);
  StartMissionGame(path.c_str(), gSinglePlayerState.Difficulty, gSinglePlayerState.Character);
}

}  // namespace client
