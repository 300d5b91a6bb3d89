// The script module's current objects, the script tasks' records and callbacks, and the argument lookups.
#include "engine/script/ir_script.h"

#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/base/sys_event.h"
#include "engine/display/font.h"
#include "engine/display/mouse.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/image_files/anm_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_natives.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace engine {

// The state shared by the script natives. IrStart and IrShutdown reset it; the wave device and CD
// player are left as the host set them.
sIrScript gIrScript;

namespace {

// Resolves the record's program handle as a program; a handle that no longer names one gives null,
// so callers skip a program that is gone.
cIRPROGRAM* ProgramOf(const sIrTask& record) {
  return static_cast<cIRPROGRAM*>(IrObjectOf(record.program, IrObject::kProgram));
}

// Starts a thread at one of the task's labels in the program that made it, while that program lives.
void StartLabel(const sIrTask& record, uint32_t label) {
  // A label of 0 means the task has no handler for that event.
  if (!label) return;
  if (cIRPROGRAM* program = ProgramOf(record)) program->Start(label, true);
}

void ScriptTaskRun(cTASK* task) {
  // Null for a task that is not a script task, or whose record close has already taken.
  const sIrTask* record = IrTaskRecord(task);
  if (!record) return;
  // The input label starts only while the task has pending events, and before the run label.
  if (task->Events) StartLabel(*record, record->inputLabel);
  StartLabel(*record, record->runLabel);
}

void ScriptTaskClose(cTASK* task) {
  auto* record = static_cast<sIrTask*>(task->User);
  // With User cleared first, IrTaskRecord gives null for this task during the rest of close, so
  // nothing reaches the record deleted below.
  task->User = nullptr;
  IrForgetObject(task);
  if (gIrScript.rootTask == task) gIrScript.rootTask = nullptr;
  // Closing the root clears it first, so a current task that was the root falls back to null.
  if (gIrScript.currentTask == task) gIrScript.currentTask = gIrScript.rootTask;
  if (!record) return;
  StartLabel(*record, record->closeLabel);
  if (record->waiting) {
    if (auto* thread = static_cast<cIRTHREAD*>(IrObjectOf(record->thread, IrObject::kThread))) {
      // The thread that made the task and waits for it is resumed with 0; kind -1 makes it use the
      // thread's own pending kind.
      thread->ResumeWithValue(0, -1);
    }
  }
  // The task owned this heap copy since IrNewScriptTask made it.
  delete record;
}

}  // namespace

cTASK* IrNewScriptTask(uint32_t flags, const sIrTask& record) {
  if (!gTaskListObj) return nullptr;
  // The task keeps a heap copy, so the caller's record may be temporary; ScriptTaskClose frees it,
  // or the line below does if no task is made.
  auto* copy = new sIrTask(record);
  cTASK* task = gTaskListObj->NewTask(flags, nullptr, &ScriptTaskRun, &ScriptTaskClose, nullptr, copy);
  if (!task) delete copy;
  return task;
}

sIrTask* IrTaskRecord(cTASK* task) {
  // Script tasks are known by their close callback, because other tasks' user word can hold
  // anything.
  return task && task->Close == &ScriptTaskClose ? static_cast<sIrTask*>(task->User) : nullptr;
}

void IrForgetProgram(cIRPROGRAM* program) {
  if (gTaskListObj) {
    for (cTASK* task = gTaskListObj->FrontTask; task; task = task->TowardBack) {
      sIrTask* record = IrTaskRecord(task);
      if (!record || !record->positionProgram ||
          IrObjectOf(record->positionProgram, IrObject::kProgram) != program) {
        continue;
      }
      // The position is read through the program's words before the pointers are moved, so the
      // task keeps its last position once that memory is gone.
      task->X = *task->XPointer;
      task->Y = *task->YPointer;
      task->XPointer = &task->X;
      task->YPointer = &task->Y;
      record->positionProgram = 0;
    }
  }
  IrForgetObject(program);
}

void IrStart() {
  // Shutting down first means a restart drops the previous root task and every object scripts
  // made.
  IrShutdown();
  if (gMouseObj) gMouseObj->Enable(kMouseShown);
  // The empty record has every label 0, so the root task starts no threads.
  gIrScript.rootTask = IrNewScriptTask(kTaskTopmost, sIrTask{});
  gIrScript.currentTask = gIrScript.rootTask;
}

void IrDeleteFont(cFONT* font) {
  if (gTaskListObj) {
    for (cTASK* task = gTaskListObj->FrontTask; task; task = task->TowardBack) {
      for (cLAYER* layer = task->FirstLayer; layer; layer = layer->Next) {
        // Layers are moved to the default font before the font is deleted, so none keeps a freed
        // pointer.
        if (layer->Font == font) layer->Font = gDefaultFont;
        if (layer->TooltipFont == font) layer->TooltipFont = gDefaultFont;
      }
    }
  }
  IrForgetObject(font);
  delete font;
}

void IrShutdown() {
  if (gIrScript.rootTask && gTaskListObj) gTaskListObj->DeleteTask(gIrScript.rootTask);
  delete gIrScript.movieSkipTimer;
  gIrScript.movieSkipTimer = nullptr;
  gIrScript.movieWaiter = 0;
  for (void* timer : IrObjectsOf(IrObject::kTimer)) {
    IrForgetObject(timer);
    delete static_cast<cEVENT*>(timer);
  }
  // IrDeleteFont and IrCloseBank also move the layers and task records off the object before
  // deleting it.
  for (void* font : IrObjectsOf(IrObject::kFont)) IrDeleteFont(static_cast<cFONT*>(font));
  for (void* bank : IrObjectsOf(IrObject::kBank)) IrCloseBank(static_cast<cBANKREAD*>(bank));
  for (cTASK* task = gTaskListObj ? gTaskListObj->FrontTask : nullptr; task; task = task->TowardBack) {
    for (cLAYER* layer = task->FirstLayer; layer; layer = layer->Next) {
      // A layer's tooltip or row table is cleared only when it still points at the copy kept here,
      // because the maps below are about to free those copies.
      const auto text = gIrScript.tooltips.find(layer);
      if (text != gIrScript.tooltips.end() && layer->Tooltip == text->second.c_str())
        layer->Tooltip = nullptr;
      const auto table = gIrScript.rowOffsets.find(layer);
      if (table != gIrScript.rowOffsets.end() && layer->Effect.RowOffsets == table->second.data()) {
        layer->Effect.RowOffsets = nullptr;
        layer->Effect.RowOffsetCount = 0;
        // With its table gone, the layer also stops drawing the ripple.
        layer->DrawFlags &= ~kDrawRipple;
      }
    }
  }
  gIrScript.tooltips.clear();
  gIrScript.rowOffsets.clear();
  IrFreeCursorCopies(true);
  for (void* maker : IrObjectsOf(IrObject::kBankMaker)) {
    IrForgetObject(maker);
    delete static_cast<cBANKMAKE*>(maker);
  }
  sIrCaptureList& capture = gIrScript.capture;
  IrClearCaptures();
  delete capture.page;
  FreePicData(capture.pagePicture);
  delete capture.frames;
  // A default-made sIrScript supplies the capture list's starting settings: pixel format 8, the
  // default flag words, every remembered value -1 and no page or frames.
  const sIrScript cleared;
  capture = cleared.capture;
  gIrScript.rootTask = gIrScript.currentTask = nullptr;
  gIrScript.bankMaker = nullptr;
  gIrScript.packEntries = 0;
}

cTASK* IrTaskArgument(uint32_t handle) {
  // Handle 0 picks the current task. IrFail returns, so the caller still gets the null and must
  // check it.
  cTASK* task = handle ? static_cast<cTASK*>(IrObjectOf(handle, IrObject::kTask)) : gIrScript.currentTask;
  if (!task) IrFail(kIrErrorNoObject);
  return task;
}

cFONT* IrFontArgument(uint32_t handle) {
  cFONT* font = handle ? static_cast<cFONT*>(IrObjectOf(handle, IrObject::kFont)) : gDefaultFont;
  if (!font) IrFail(kIrErrorNoObject);
  return font;
}

cBANKREAD* IrCurrentBank() {
  const sIrTask* record = IrTaskRecord(gIrScript.currentTask);
  // Fails when no script task is current or it has no bank; the null bank is still returned.
  if (!record || !record->bank) IrFail(kIrErrorNoObject);
  return record ? record->bank : nullptr;
}

cLAYER* IrLayerArgument(uint32_t handle) {
  auto* layer = static_cast<cLAYER*>(IrObjectOf(handle, IrObject::kLayer));
  // A handle outlives its layer; only a layer found in a task is taken.
  for (cTASK* task = gTaskListObj && layer ? gTaskListObj->FrontTask : nullptr; task;
       task = task->TowardBack) {
    for (cLAYER* each = task->FirstLayer; each; each = each->Next) {
      if (each == layer) return layer;
    }
  }
  IrFail(kIrErrorNoObject);
  return nullptr;
}

void* IrBankPicture(cTASK* task, uint32_t reference) {
  // 0xFFFFFFFF means no picture and gives null without needing a bank or failing.
  if (reference == 0xFFFFFFFFu) return nullptr;
  cBANKREAD* bank = IrCurrentBank();
  if (!bank) return nullptr;
  // The low half is the entry and the high half the frame plus one: 0x00030005 gives entry 5,
  // frame 2, and 0x00000007 gives entry 7, frame -1.
  return task->GetPicture(bank, reference & 0xFFFF, static_cast<int32_t>(reference >> 16) - 1);
}

void IrCloseBank(cBANKREAD* bank) {
  for (cTASK* task = gTaskListObj ? gTaskListObj->FrontTask : nullptr; task; task = task->TowardBack) {
    // Records drop the bank before it is deleted, so IrCurrentBank then fails instead of returning
    // a freed bank.
    if (sIrTask* record = IrTaskRecord(task); record && record->bank == bank) record->bank = nullptr;
  }
  IrForgetObject(bank);
  delete bank;
}

void IrClearCaptures() {
  sIrCaptureList& capture = gIrScript.capture;
  for (const sIrCapture& captured : capture.pictures) FreePicData(captured.picture);
  capture.pictures.clear();
  capture.label.clear();
  // -1 marks a value as not set, which CapturedBlock leaves unapplied.
  for (int32_t& value : capture.remembered) value = -1;
}

}  // namespace engine
