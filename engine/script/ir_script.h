// The script module's current objects (root and current script task, bank maker, wave device, CD player,
// capture list), the record every script task carries, and the lookups natives use to reach them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class cANMFILE;
class cBANKMAKE;
class cBANKREAD;
class cEVENT;
class cFONT;
class cIRPROGRAM;
class cLAYER;
class cMCIPLAYER;
class cPAGE;
class cSOUNDDEV;
class cTASK;
struct cPICDATA;

// The record of a script task (the task's user word).
struct sIrTask {
  cBANKREAD* bank = nullptr;
  uint32_t inputLabel = 0;
  uint32_t runLabel = 0;
  uint32_t closeLabel = 0;
  uint32_t program = 0;  // handles of the program and thread that made the task
  uint32_t thread = 0;
  uint32_t modal = 0;
  uint32_t waiting = 0;  // the making thread waits for the task to end
  uint32_t user = 0;     // a word of the script's, with its mark
  uint32_t mark = 0;
  // The program in whose data the task's position pointers lie (0: they point at the task's own words).
  uint32_t positionProgram = 0;
};

// A captured picture with the conversion the bank maker gives it. The encoding type and the further flag
// words are kept as scripts set them; nothing reads them.
struct sIrCapture {
  cPICDATA* picture = nullptr;
  uint32_t pixelFormat = 0;
  uint32_t flags[2] = {};
  uint32_t encodingType = 0;
  uint32_t furtherFlags[3] = {};
};

// Pictures captured for the bank maker and the settings the next captures take.
struct sIrCaptureList {
  std::vector<sIrCapture> pictures;
  cPAGE* page = nullptr;
  cPICDATA* pagePicture = nullptr;  // the image file's picture the page shows
  std::string pageSource;
  cANMFILE* frames = nullptr;
  std::string framesSource;
  std::string label;
  uint32_t pixelFormat = 8;
  uint32_t flags[2] = {0x2410, 0x1030};
  uint32_t encodingType = 0;
  int32_t remembered[4] = {-1, -1, -1, -1};
};

// A copy of a bank entry that the mouse shows as a cursor, by the bank's handle and the entry's index.
struct sIrCursorCopy {
  uint32_t bank = 0;
  uint32_t index = 0;
  void* block = nullptr;
};

struct sIrScript {
  cTASK* rootTask = nullptr;
  cTASK* currentTask = nullptr;
  cBANKMAKE* bankMaker = nullptr;
  uint32_t packEntries = 0;  // the bank maker stores new entries packed
  // Made and owned by the host; natives that need them fail while they are null.
  cSOUNDDEV* soundDevice = nullptr;
  cMCIPLAYER* cdPlayer = nullptr;
  sIrCaptureList capture;
  // The modal movie's skip timer and the thread (handle) waiting for the movie to end.
  cEVENT* movieSkipTimer = nullptr;
  uint32_t movieWaiter = 0;
  // The thread (handle) waiting for input, resumed with the key that ended the wait.
  uint32_t inputWaiter = 0;
  // Tooltip texts scripts gave layers (a layer points at its text, it does not own it).
  std::map<cLAYER*, std::string> tooltips;
  // Row-offset tables scripts gave layers, copied from script memory (a layer points at its table).
  std::map<cLAYER*, std::vector<int32_t>> rowOffsets;
  // Cursor pictures scripts gave the mouse (a bank a script closes frees its own entries, not these).
  std::vector<sIrCursorCopy> cursors;
};
extern sIrScript gIrScript;

// Clears the current objects, shows the engine cursor and makes the root script task (topmost) on the
// current task list, which becomes the current task.
void IrStart();
// Deletes the root script task, the scripts' timers (the movie's skip timer too) and fonts, the bank maker
// and the capture list's pictures, page and frames.
void IrShutdown();
// Deletes a font a script made; layers that drew with it use the default font.
void IrDeleteFont(cFONT* font);

// A new script task on the current task list with its record; null without a task list.
cTASK* IrNewScriptTask(uint32_t flags, const sIrTask& record);
// The record of a script task, or null for any other task.
sIrTask* IrTaskRecord(cTASK* task);
// For a program that goes away: its handle is forgotten and tasks reading their position through its words
// read their own again.
void IrForgetProgram(cIRPROGRAM* program);

// Natives' arguments: a task handle (0: the current task), a font handle (0: the default font). A handle
// that names nothing, or a missing current object, fails the call (error 39) and gives null.
cTASK* IrTaskArgument(uint32_t handle);
cFONT* IrFontArgument(uint32_t handle);
// The current task's bank, or null (the call fails).
cBANKREAD* IrCurrentBank();
// A layer handle that names a layer alive in a task of the current list; else null (the call fails).
cLAYER* IrLayerArgument(uint32_t handle);
// A bank reference (entry + (frame + 1) x 65536, -1 none) in the current task's bank, read through the
// picture cache of the task that shows it; null for none (a missing bank fails the call).
void* IrBankPicture(cTASK* task, uint32_t reference);
// A new sound buffer on the host's wave device from a wave file or an entry of the current task's bank, as
// a handle; 0 when the device or bank is missing (the call fails).
uint32_t IrNewSoundFromFile(const char* name, uint32_t flags);
uint32_t IrNewSoundFromBank(uint32_t entry, uint32_t flags);
// Closes a bank a script opened; tasks that had it as their bank forget it.
void IrCloseBank(cBANKREAD* bank);
// Frees the captured pictures; the label and the remembered values start again.
void IrClearCaptures();
// Frees the cursor copies the mouse no longer shows; with all, every copy (the mouse's cursors that showed
// one become none).
void IrFreeCursorCopies(bool all);

}  // namespace engine
