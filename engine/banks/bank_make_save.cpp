// The bank maker's saving: rewriting the bank in place through a backup copy, and its side files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/banks/bank_make.h"
#include "engine/files/file.h"
#include "engine/files/file_sup.h"
#include "engine/base/heap_block.h"
#include "engine/files/path_extension.h"
#include "platform/file_io.h"
#include "platform/path_map.h"

namespace engine {

namespace {

// Big5 texts of the side files.
constexpr char kBankNameLine[] = "\xB8\xEA\xAE\xC6\xAE\x77\xA6\x57\xBA\xD9";   // 資料庫名稱 "bank name"
constexpr char kBankSizeLine[] = "\xB8\xEA\xAE\xC6\xAE\x77\xA4\x6A\xA4\x70";   // 資料庫大小 "bank size"
constexpr char kBankCountLine[] = "\xB8\xEA\xAE\xC6\xAE\x77\xB5\xA7\xBC\xC6";  // 資料庫筆數 "entry count"
constexpr char kEntriesWord[] = "\xB5\xA7";                                    // 筆 "entries"
constexpr char kDefaultsRule[] = "\xA1\xBD=== \xB9\x77\xB3\x5D\xA9\x77\xB8\x71";  // ■=== 預設定義 "defaults"
constexpr char kSaveAll[] = "\xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xC0\x78\xA6\x73";  // 所有定義儲存 "save all"
constexpr char kResetAll[] = "\xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xAD\xAB\xB8\x6D";  // 所有定義重置 "reset all"
constexpr char kRestoreAll[] =
    "\xA9\xD2\xA6\xB3\xA9\x77\xB8\x71\xC1\xD9\xAD\xEC";  // 所有定義還原 "restore all"

void RemoveFile(const char* name) {
  platform::RemoveFile(platform::MapPath(name));
}

// Moves a file onto another name, deleting what had that name.
void MoveFile(const char* from, const char* to) {
  // When the source does not exist, nothing happens and the target is left in place.
  if (!FileExists(from)) return;
  RemoveFile(to);
  std::rename(platform::MapPath(from).c_str(), platform::MapPath(to).c_str());
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// One line per named entry with its remark: "#define" lines of the header, or ".DEF" lines of the listing.
void PrintNamedEntries(cFILE& file, const sBankWork* entries, int32_t count, int width, bool listing) {
  for (int32_t i = 0; i < count; ++i) {
    if (!entries[i].Name) continue;
    if (listing) {
      // The index printed is the entry's position. Width pads the names so the numbers line up,
      // and unnamed entries get no line.
      file.Print("    .DEF %-*s = %-6d", width, entries[i].Name, i);
    } else {
      file.Print("#define %-*s    %-6d", width, entries[i].Name, i);
    }
    if (entries[i].Remark) {
      file.Print("      // %s\n", entries[i].Remark);
    } else {
      file.Print("\n");
    }
  }
}

}  // namespace

// Writes in two passes: entries in memory go to their new offsets and are then freed, and in-file
// entries whose place changed are copied from the backup. After that come the header and the
// marked index records.
void cBANKMAKE::SaveData() {
  const auto count = static_cast<uint32_t>(Count);
  bool inFile = false;
  // True when any entry's data still exists only in the old file.
  for (uint32_t i = 0; i < count; ++i) inFile |= QrxSet[i].State == kEntryInFile;
  // Entries that move are read from a copy of the old file, since the new layout may overlap the old one.
  char backupPath[kMaxPath];
  std::snprintf(backupPath, sizeof(backupPath), "%s", SidePath(".$$$"));
  cFILE* backup = nullptr;
  // A backup is made whenever data must be read from the old file, or when the old bank is to be
  // kept. The whole file is copied to the ".$$$" path.
  if (inFile || (Flags & kBankKeepBank)) {
    uint32_t size = 0;
    void* whole = ReadWholeFile(FileName, nullptr, &size);
    if (whole && WriteWholeFile(backupPath, whole, size) == size)
      backup = new cFILE(backupPath, kFileReadOnly | kFileOpenExisting | kFileSequential);
    BlockFree(whole);
  }
  // With nothing to keep from the old file it is emptied first: the gaps the layout leaves between entries
  // are then zeros, not whatever the old file held there.
  if (!inFile) FileHand->SetLength(0);
  if (Flags & kBankDataChanged) {
    for (uint32_t i = 0; i < count; ++i) {
      sBankWork& work = QrxSet[i];
      if (work.State != kEntryInMemory || !(work.Marks & kMarkData)) continue;
      FileHand->Seek(QrxHand[i].Offset, SEEK_SET);
      FileHand->Write(work.Data, QrxHand[i].StoredSize);
      work.Offset = QrxHand[i].Offset;
      // Once written, the memory copy is dropped and the entry reads back from its new offset.
      FreeData(i);
      work.State = kEntryInFile;
      work.Marks &= ~kMarkData;
    }
    for (uint32_t i = 0; i < count; ++i) {
      sBankWork& work = QrxSet[i];
      if (work.State != kEntryInFile || !(work.Marks & kMarkData)) continue;
      // work.Offset still holds the old place, which is where the data lies in the backup copy.
      void* data = ReadStored(backup, work.Offset, QrxHand[i].StoredSize);
      if (data) {
        FileHand->Seek(QrxHand[i].Offset, SEEK_SET);
        FileHand->Write(data, QrxHand[i].StoredSize);
        BlockFree(data);
      }
      // Recording the new offset lets the next Relayout see the entry as unmoved.
      work.Offset = QrxHand[i].Offset;
      work.Marks &= ~kMarkData;
    }
  }
  FileHand->Seek(0, SEEK_SET);
  // The header is always written, even when only data changed.
  FileHand->Write(&Header, sizeof(Header));
  if (Flags & kBankIndexChanged) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!(QrxSet[i].Marks & kMarkIndex)) continue;
      FileHand->Seek(kBankHeaderSize + int64_t{i} * kBankEntrySize, SEEK_SET);
      FileHand->Write(&QrxHand[i], kBankEntrySize);
      QrxSet[i].Marks &= ~kMarkIndex;
    }
  }
  // Cuts off whatever the old file held past the new last entry.
  FileHand->SetLength(Header.TotalSize);
  delete FileHand;
  if (backup) {
    delete backup;
    // A kept backup becomes the ".QR_" work bank; otherwise it is deleted. The keep flag is
    // cleared below, so only the first save keeps the old bank.
    if (Flags & kBankKeepBank) {
      MoveFile(backupPath, SidePath(".QR_"));
    } else {
      RemoveFile(backupPath);
    }
  }
  // The bank is reopened after the backup is handled, so GetEntry can read it again.
  FileHand = new cFILE(FileName, kFileSequential);
  Flags &= ~(kBankDataChanged | kBankIndexChanged | kBankKeepBank);
}

uint32_t cBANKMAKE::Save() {
  if (Count < 0 || !FileName) return 1;
  // Relayout runs first so the change flags and offsets match the current entries.
  Relayout();
  if (Flags & (kBankDataChanged | kBankIndexChanged)) {
    SaveData();
  } else {
    for (int32_t i = 0; i < Count; ++i) {
      // With nothing changed, each memory copy equals its bytes in the file, so it is dropped and
      // read again when needed.
      if (QrxSet[i].State != kEntryInMemory) continue;
      FreeData(static_cast<uint32_t>(i));
      QrxSet[i].State = kEntryInFile;
    }
  }
  if (Flags & kBankRemarksChanged) WriteRemarks();
  if (Flags & kBankNamesChanged) WriteHeaderAndListing();
  return 1;
}

void cBANKMAKE::WriteRemarks() {
  const bool work = Flags & kBankWorkBank;
  char path[kMaxPath];
  std::snprintf(path, sizeof(path), "%s", SidePath(work ? ".RM_" : ".RMK"));
  // The old remarks move to ".RM_" before the new file is created over the name.
  if (Flags & kBankKeepRemarks) MoveFile(path, SidePath(".RM_"));
  cFILE file(path, kFileCreate);
  if (file.IsOpen()) {
    for (int32_t i = 0; i < Count; ++i) {
      // Each line looks like "3     =grass"; ReadSideFiles reads the number and everything after
      // the first '='.
      if (QrxSet[i].Remark) file.Print("%-6d=%s\n", i, QrxSet[i].Remark);
    }
  }
  Flags &= ~(kBankRemarksChanged | kBankKeepRemarks);
}

void cBANKMAKE::WriteHeaderAndListing() {
  const bool work = Flags & kBankWorkBank;
  const std::string bareName = PathBareName(FileName);
  size_t longest = 0;
  for (int32_t i = 0; i < Count; ++i) {
    if (QrxSet[i].Name) longest = std::max(longest, std::strlen(QrxSet[i].Name));
  }
  // The longest name rounded up to a multiple of 4: a 9-character name gives width 12.
  const int width = static_cast<int>((longest + 3) & ~size_t{3});

  char path[kMaxPath];
  std::snprintf(path, sizeof(path), "%s", SidePath(work ? ".H_" : ".H"));
  if (Flags & kBankKeepHeader) MoveFile(path, SidePath(".H_"));
  {
    cFILE file(path, kFileCreate);
    if (file.IsOpen()) {
      file.Print("// %s = %s\n", kBankNameLine, FileName);
      file.Print("// %s = %d Bytes\n", kBankSizeLine, Header.TotalSize);
      file.Print("// %s = %d %s\n", kBankCountLine, Count, kEntriesWord);
      file.Print("#ifndef %s_H\n", bareName.c_str());
      file.Print("#define %s_H\n\n", bareName.c_str());
      file.Print("// %s ", kDefaultsRule);
      file.Print("%s\n", std::string(106, '=').c_str());
      PrintNamedEntries(file, QrxSet, Count, width, false);
      file.Print("\n#endif  // %s_H\n", bareName.c_str());
    }
  }

  std::snprintf(path, sizeof(path), "%s", SidePath(work ? ".ID_" : ".IDT"));
  if (Flags & kBankKeepListing) MoveFile(path, SidePath(".ID_"));
  {
    cFILE file(path, kFileCreate);
    if (file.IsOpen()) {
      file.Print(".SYSDEF %s\n", kSaveAll);
      file.Print(".SYSDEF %s\n\n", kResetAll);
      file.Print("    // %s = %s\n", kBankNameLine, FileName);
      file.Print("    // %s = %d Bytes\n", kBankSizeLine, Header.TotalSize);
      file.Print("    // %s = %d %s\n", kBankCountLine, Count, kEntriesWord);
      PrintNamedEntries(file, QrxSet, Count, width, true);
      file.Print("\n.SYSDEF %s\n", kRestoreAll);
    }
  }
  Flags &= ~(kBankNamesChanged | kBankKeepHeader | kBankKeepListing);
}

void cBANKMAKE::ReadSideFiles() {
  const bool work = Flags & kBankWorkBank;
  int lineCount = 0;
  const char* headerPath = SidePath(work ? ".H_" : ".H");
  // Each "#define NAME number // remark" line of the header gives back a name and remark.
  if (char** lines = FileExists(headerPath) ? ReadTextLines(headerPath, nullptr, &lineCount, 1) : nullptr) {
    // The last line is the include guard's end.
    for (int i = 0; i + 1 < lineCount; ++i) {
      if (std::strncmp(lines[i], "#define ", 8) != 0) continue;
      // Twice the text limit, since one line holds a name, a number and a remark.
      char text[kBankTextMax * 2];
      std::snprintf(text, sizeof(text), "%s", lines[i] + 8);
      const char* remark = nullptr;
      if (char* comment = std::strstr(text, "//")) {
        *comment = 0;
        remark = comment + 2;
      }
      char* name = text;
      while (IsBlank(*name)) ++name;
      char* end = name;
      while (*end && !IsBlank(*end)) ++end;
      if (!*end) continue;  // the include guard: a name without a number
      *end = 0;
      char* number = end + 1;
      char* numberEnd = nullptr;
      const long index = std::strtol(number, &numberEnd, 10);
      // Lines without a number, or with a negative one, are skipped. Indices at or past Count are
      // rejected by SetName.
      if (numberEnd == number || index < 0) continue;
      SetName(static_cast<uint32_t>(index), name);
      if (remark) SetRemark(static_cast<uint32_t>(index), remark);
    }
    BlockFree(lines);
  }
  // The remarks file is read after the header, so its remark replaces the header's for the same
  // index.
  const char* remarksPath = SidePath(work ? ".RM_" : ".RMK");
  if (char** lines = FileExists(remarksPath) ? ReadTextLines(remarksPath, nullptr, &lineCount, 1) : nullptr) {
    for (int i = 0; i < lineCount; ++i) {
      const char* equals = std::strchr(lines[i], '=');
      if (!equals) continue;
      char* numberEnd = nullptr;
      const long index = std::strtol(lines[i], &numberEnd, 10);
      if (numberEnd == lines[i] || index < 0) continue;
      // SetRemark trims the blanks around the text after the '='.
      SetRemark(static_cast<uint32_t>(index), equals + 1);
    }
    BlockFree(lines);
  }
}

}  // namespace engine
