// The local waiting room's map property and map information panels.
#include "client/front/local_map_property.h"

#include <new>

#include "client/core/sound_bank.h"
#include "client/front/game_settings_panels.h"
#include "client/net/waiting_rooms.h"
#include "client/ui/screen_pattern.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"

namespace client {
namespace {

constexpr const char* kPropertyClass = "cLocalMapProperty";
constexpr const char* kInfoClass = "cLocalMapInfo";

cLocalMapProperty* gLocalMapProperty = nullptr;
engine::cTASK* gLocalMapPropertyTask = nullptr;
cLocalMapInfo* gLocalMapInfo = nullptr;
engine::cTASK* gLocalMapInfoTask = nullptr;

void PropertyCreate(engine::cTASK* task) {
  gLocalMapProperty->Panel.Build(task, gLocalRoom);
  gLocalMapProperty->SelectTab(0);
}

void PropertyRun(engine::cTASK* task) {
  cMapPropertyPanel& panel = gLocalMapProperty->Panel;
  panel.TakeInputBack(task, gLocalRoom);
  if (!(task->Events & engine::kTaskClick)) return;
  const uint32_t id = task->ClickId;
  if (id == kMapTabId || id == kMapTabId + 1) {
    gLocalMapProperty->SelectTab(static_cast<int32_t>(id - kMapTabId));
  } else if (!panel.Click(task, &gLocalRoom, id)) {
    return;
  }
  PlaySound(kClickSound);
}

void PropertyClose(engine::cTASK*) {
  delete gLocalMapProperty;
}

void InfoCreate(engine::cTASK* task) {
  gLocalMapInfo->Panel.Build(task, gLocalRoom);
}

void InfoRun(engine::cTASK*) {
  gLocalMapInfo->Panel.Run();
}

void InfoClose(engine::cTASK*) {
  delete gLocalMapInfo;
}

}  // namespace

cLocalMapProperty::~cLocalMapProperty() {
  FreePictureList(&Panel.Pictures);
  gLocalMapProperty = nullptr;
  gLocalMapPropertyTask = nullptr;
}

cLocalMapProperty* cLocalMapProperty::New(engine::cBANKREAD** owner) {
  if (gLocalMapProperty) {
    TraceNew(kPropertyClass, true);
    return gLocalMapProperty;
  }
  auto* panel = engine::gTaskListObj ? new (std::nothrow) cLocalMapProperty : nullptr;
  if (panel) {
    panel->Panel.Owner = owner;
    gLocalMapProperty = panel;
    gLocalMapPropertyTask = engine::gTaskListObj->NewTask(kScreenTaskFlags, &PropertyCreate, &PropertyRun,
                                                          &PropertyClose, nullptr, nullptr);
  }
  TraceNew(kPropertyClass, false);
  return panel;
}

void cLocalMapProperty::Delete() {
  DeleteScreen(kPropertyClass, gLocalMapPropertyTask);
}

cLocalMapProperty* cLocalMapProperty::Current() {
  return gLocalMapProperty;
}

engine::cTASK* cLocalMapProperty::Task() {
  return gLocalMapPropertyTask;
}

void cLocalMapProperty::SelectTab(int32_t tab) {
  if (tab == Panel.Tab || tab < 0 || tab > 1) return;
  Panel.Tab = tab;
  if (tab == 0) {
    cLocalMapInfo::New(&Panel.Pictures);
    CloseGameInfoPanel();
  } else {
    cGameInfo::New();
    if (gLocalMapInfo) cLocalMapInfo::Delete();
  }
  engine::cLAYER* chosen = Panel.TabLayers[tab];
  engine::cLAYER* other = Panel.TabLayers[1 - tab];
  if (chosen && other) chosen->PlaceBeside(other, 1);
}

cLocalMapInfo::~cLocalMapInfo() {
  Panel.Free();
  gLocalMapInfo = nullptr;
  gLocalMapInfoTask = nullptr;
}

cLocalMapInfo* cLocalMapInfo::New(engine::cPICLINK** owner) {
  if (gLocalMapInfo) {
    TraceNew(kInfoClass, true);
    return gLocalMapInfo;
  }
  auto* panel = engine::gTaskListObj ? new (std::nothrow) cLocalMapInfo : nullptr;
  if (panel) {
    panel->Panel.Owner = owner;
    gLocalMapInfo = panel;
    gLocalMapInfoTask =
        engine::gTaskListObj->NewTask(kScreenTaskFlags, &InfoCreate, &InfoRun, &InfoClose, nullptr, nullptr);
  }
  TraceNew(kInfoClass, false);
  return panel;
}

void cLocalMapInfo::Delete() {
  DeleteScreen(kInfoClass, gLocalMapInfoTask);
}

cLocalMapInfo* cLocalMapInfo::Current() {
  return gLocalMapInfo;
}

engine::cTASK* cLocalMapInfo::Task() {
  return gLocalMapInfoTask;
}

}  // namespace client
