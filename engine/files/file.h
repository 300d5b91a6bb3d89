// The engine's file object, with an optional memory-mapped view.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace engine {

// Opening flags of cFILE.
enum : uint32_t {
  kFileReadOnly = 0x1,
  kFileCreate = 0x10,
  kFileOpenExisting = 0x20,
  kFileTemporary = 0x40,
  kFileRandomAccess = 0x100,
  kFileSequential = 0x200,
  kFileUnicodeMark = 0x400,
  kFileUnicodeText = 0x800,
};

class cFILE {
 public:
  // Opens name (Windows-style allowed) as the flags say; a null name makes a temporary file "QZTMP_...".
  cFILE(const char* name, uint32_t flags);
  virtual ~cFILE();
  cFILE(const cFILE&) = delete;
  cFILE& operator=(const cFILE&) = delete;

  bool IsOpen() const { return mFile.IsOpen(); }
  uint32_t Flags() const { return mFlags; }
  const std::string& Name() const { return mName; }
  const std::string& SystemPath() const { return mFile.Path(); }
  int Column() const { return mColumn; }

  void* Map(uint32_t size);
  int Unmap();
  int64_t Seek(int64_t distance, int origin);
  int64_t Tell();
  // A new heap block with the bytes read (count 0: the rest of the file), shrunk to what was read.
  void* ReadAlloc(uint32_t count);
  // A count of 0 means the size of the heap block (engine/heap_block.h) given.
  int64_t Read(void* buffer, uint32_t count);
  int64_t Write(const void* data, uint32_t count);
  int Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int SetLength(int64_t length);
  int64_t GetSize();
  int GetFileError() const { return mErrorCode; }
  const std::string& GetFileErrorText() const { return mErrorText; }

 private:
  void RecordError(int code);
  bool Writable() const { return !(mFlags & kFileReadOnly); }
  uint32_t ViewRoom() const { return mViewLength - mViewPosition; }

  int mColumn = 1;
  uint32_t mFlags = 0;
  platform::File mFile;
  uint8_t* mViewBase = nullptr;
  uint32_t mViewSize = 0;
  uint32_t mViewPosition = 0;
  uint32_t mViewLength = 0;
  std::string mName;
  std::string mErrorText;
  int mErrorCode = 0;
};

}  // namespace engine
