// The local waiting room's map property and map information panels.
#include "client/front/local_map_property.h"

#include "client/core/sound_bank.h"
#include "client/front/game_settings_panels.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

// Keeps the local room's map property panel and map information panel in two screen slots, both
// built over gLocalRoom. Building the property panel selects tab 0, which opens the information
// panel on the property panel's picture list. Tab 1 instead opens the game information panel and
// deletes the map information panel. Each frame the property panel first takes input back, then
// handles a click, either on a tab or on a panel control.
constexpr const char* kPropertyClass = "cLocalMapProperty";
constexpr const char* kInfoClass = "cLocalMapInfo";

cScreenSlot<cLocalMapProperty> gLocalMapProperty{kPropertyClass};
cScreenSlot<cLocalMapInfo> gLocalMapInfo{kInfoClass};

void PropertyCreate(engine::cTASK* task) {
  gLocalMapProperty.Current()->Panel.Build(task, gLocalRoom);
  // If Build already leaves Panel.Tab at 0, this call returns early and no information panel
  // opens.
  gLocalMapProperty.Current()->SelectTab(0);
}

void PropertyRun(engine::cTASK* task) {
  cMapPropertyPanel& panel = gLocalMapProperty.Current()->Panel;
  panel.TakeInputBack(task, gLocalRoom);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  // The two tab ids follow each other, so a click on kMapTabId + 1 selects tab 1.
  if (id == kMapTabId || id == kMapTabId + 1) {
    gLocalMapProperty.Current()->SelectTab(static_cast<int32_t>(id - kMapTabId));
  } else if (!panel.Click(task, &gLocalRoom, id)) {
    return;
  }
  PlaySound(kClickSound);
}

void InfoCreate(engine::cTASK* task) {
  gLocalMapInfo.Current()->Panel.Build(task, gLocalRoom);
}

void InfoRun(engine::cTASK*) {
  gLocalMapInfo.Current()->Panel.Run();
}

}  // namespace

cLocalMapProperty::~cLocalMapProperty() {
  // The map information panel was opened with these pictures as its owner.
  FreePictureList(&Panel.Pictures);
}

cLocalMapProperty* cLocalMapProperty::New(engine::cBANKREAD** owner) {
  return gLocalMapProperty.Open(kScreenTaskFlags, &PropertyCreate, &PropertyRun,
                                [owner](cLocalMapProperty& panel) { panel.Panel.Owner = owner; });
}

void cLocalMapProperty::Delete() {
  gLocalMapProperty.Delete();
}

cLocalMapProperty* cLocalMapProperty::Current() {
  return gLocalMapProperty.Current();
}

engine::cTASK* cLocalMapProperty::Task() {
  return gLocalMapProperty.Task();
}

void cLocalMapProperty::SelectTab(int32_t tab) {
  // SelectTab(2), SelectTab(-1) and a repeat of the current tab all return here and change
  // nothing.
  if (tab == Panel.Tab || tab < 0 || tab > 1) return;
  Panel.Tab = tab;
  if (tab == 0) {
    cLocalMapInfo::New(&Panel.Pictures);
    CloseGameInfoPanel();
  } else {
    cGameInfo::New();
    // This check keeps Delete from running when the information panel is not open.
    if (gLocalMapInfo.Current()) cLocalMapInfo::Delete();
  }
  engine::cLAYER* chosen = Panel.TabLayers[tab];
  engine::cLAYER* other = Panel.TabLayers[1 - tab];
  // The layers are placed only when both exist.
  if (chosen && other) chosen->PlaceBeside(other, 1);
}

cLocalMapInfo::~cLocalMapInfo() {
  Panel.Free();
}

cLocalMapInfo* cLocalMapInfo::New(engine::cPICLINK** owner) {
  return gLocalMapInfo.Open(kScreenTaskFlags, &InfoCreate, &InfoRun,
                            [owner](cLocalMapInfo& panel) { panel.Panel.Owner = owner; });
}

void cLocalMapInfo::Delete() {
  gLocalMapInfo.Delete();
}

cLocalMapInfo* cLocalMapInfo::Current() {
  return gLocalMapInfo.Current();
}

engine::cTASK* cLocalMapInfo::Task() {
  return gLocalMapInfo.Task();
}

}  // namespace client
