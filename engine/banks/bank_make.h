// The bank maker: creates and edits picture banks and writes their C header, remarks and listing files.
#pragma once

#include <cstdint>

#include "engine/banks/bank_read.h"

namespace engine {

class cFILE;

// Open flags.
constexpr uint32_t kBankMakeEmpty = 1;    // start empty whatever the file holds
constexpr uint32_t kBankMakeKeepOld = 2;  // keep the previous bank and side files as the work copies

// SetEntry flags.
constexpr uint32_t kBankEntryPack = 4;
constexpr uint32_t kBankEntryInsert = 8;

// Bank flags.
constexpr uint32_t kBankDataChanged = 0x10;
constexpr uint32_t kBankIndexChanged = 0x20;
constexpr uint32_t kBankNamesChanged = 0x40;
constexpr uint32_t kBankRemarksChanged = 0x80;
constexpr uint32_t kBankKeepBank = 0x100;
constexpr uint32_t kBankKeepRemarks = 0x200;
constexpr uint32_t kBankKeepHeader = 0x400;
constexpr uint32_t kBankKeepListing = 0x800;
constexpr uint32_t kBankWorkBank = 0x1000;

// Entry states and change marks of the working records.
constexpr uint32_t kEntryEmpty = 0;
constexpr uint32_t kEntryInMemory = 1;
constexpr uint32_t kEntryInFile = 2;
constexpr uint32_t kMarkData = 1;
constexpr uint32_t kMarkIndex = 2;
constexpr uint32_t kMarkName = 4;
constexpr uint32_t kMarkRemark = 8;

constexpr uint32_t kBankTextMax = 260;  // names and remarks hold at most 259 characters

// One entry's working record (kept in memory only).
struct sBankWork {
  uint32_t Offset;  // where the data now lies in the bank file
  uint32_t State;
  void* Data;  // the stored form (packed or plain) while in memory
  char* Remark;
  char* Name;
  uint32_t Marks;
};

class cBANKMAKE {
 public:
  cBANKMAKE(const char* name, uint32_t openFlags);
  ~cBANKMAKE();
  cBANKMAKE(const cBANKMAKE&) = delete;
  cBANKMAKE& operator=(const cBANKMAKE&) = delete;

  // The entry's data in its stored form (owned by the maker); null when the index is not below the count,
  // the entry is empty or its data cannot be read.
  void* GetEntry(uint32_t index);
  // Stores a copy of data as entry index (see the flags above); 1, or 0 when no size can be found or memory
  // runs out. Size 0 and kind 0 are found from the data, which must then be a heap block.
  uint32_t SetEntry(uint32_t index, const void* data, uint32_t size, uint32_t kind, uint32_t flags);
  uint32_t SetName(uint32_t index, const char* name);
  uint32_t SetRemark(uint32_t index, const char* remark);
  // Sets the flags word (-1 keeps it) and packs (1), unpacks (0) or keeps (-1) the data; 1, or 0 on failure.
  uint32_t SetEntryMode(uint32_t index, int32_t flagsWord, int32_t pack);
  uint32_t InsertEntry(uint32_t index);
  void Relayout();
  uint32_t Save();

  int32_t Count = -1;
  char* FileName = nullptr;
  cFILE* FileHand = nullptr;
  sQrxSysHand Header = {};
  sBankEntry* QrxHand = nullptr;
  sBankWork* QrxSet = nullptr;
  uint32_t Capacity = 0;
  uint32_t Flags = 0;

 private:
  uint32_t SetText(uint32_t index, const char* text, bool name);
  void* ReadStored(cFILE* file, uint32_t offset, uint32_t size);
  void FreeData(uint32_t index);
  void ReadSideFiles();
  void SaveData();
  void WriteRemarks();
  void WriteHeaderAndListing();
  // The bank's path with its extension replaced (extension with its dot, e.g. ".RMK").
  char* SidePath(const char* extension) const;
};

}  // namespace engine
