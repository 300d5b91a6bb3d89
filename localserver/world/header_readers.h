// Reading the first block of a map file or a save slot through the save stream.
#pragma once

#include <string>

#include "localserver/world/save_slot_header.h"
#include "mapdoc/scenario_block.h"

namespace localserver {

constexpr int kSaveSlots = 10;

// True when name is a map name without a folder: no '/' and no '\' outside a Big5 pair.
bool IsPlainMapName(const char* name);
// A plain map name, or one of the missions' folder: "\Single\" and a plain name.
bool IsMapFileName(const char* name);

// The scenario block at the head of ".\MapData\<name>.ymd"; false (and the block untouched) when the file
// is missing, damaged or too short.
bool ReadMapScenario(const char* name, sMapScenario* scenario);

// ".\Save\Savedata<slot>S.dat", the slot written with three digits.
std::string SaveSlotPath(int slot);

// The header block of ".\Save\Savedata<slot>S.dat"; false when the file cannot be read, is too short or
// holds counts outside their arrays.
bool ReadSaveSlotHeader(int slot, sSaveSlotHeader* header);

}  // namespace localserver
