// The engine's file object.
#include "engine/files/file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/heap_block.h"
#include "platform/path_map.h"
#include "platform/text_encoding.h"

namespace engine {

// A null name makes a writable temporary file in the platform's temporary directory. mName then
// stays empty, and the destructor removes the file when the object goes.
cFILE::cFILE(const char* name, uint32_t flags) : mFlags(flags) {
  if (!name) {
    mFlags = (mFlags | kFileTemporary) & ~kFileReadOnly;
    mFile.CreateTemporary(platform::TemporaryDirectory(), "QZTMP_");
    return;  // a failure leaves the object unopened without a recorded error
  }
  mName = name;
  // Creating or temporary flags override kFileReadOnly, so such a file is always opened for
  // reading and writing.
  if (mFlags & (kFileCreate | kFileTemporary)) mFlags &= ~kFileReadOnly;
  const auto access =
      (mFlags & kFileReadOnly) ? platform::FileAccess::kRead : platform::FileAccess::kReadWrite;
  // Create or temporary flags truncate or make the file. Otherwise kFileOpenExisting requires the
  // file to exist. With none of them, the file is opened, or made when missing.
  auto disposition = platform::FileDisposition::kOpenAlways;
  if (mFlags & (kFileCreate | kFileTemporary)) {
    disposition = platform::FileDisposition::kCreateAlways;
  } else if (mFlags & kFileOpenExisting) {
    disposition = platform::FileDisposition::kOpenExisting;
  }
  if (!mFile.Open(platform::MapPath(name), access, disposition)) {
    RecordError(mFile.LastError());
    return;
  }
  // The two-byte UTF-16 little-endian mark is written only into a newly created writable file that
  // has both Unicode flags. An existing file opened without kFileCreate is left as it is.
  if ((mFlags & kFileCreate) && (mFlags & kFileUnicodeText) && (mFlags & kFileUnicodeMark) && Writable()) {
    static const uint8_t kMark[2] = {0xFF, 0xFE};
    mFile.Write(kMark, 2);
  }
}

cFILE::~cFILE() {
  // The view goes first because Unmap sets the file's length and pointer from the view. Both need
  // the handle still open.
  Unmap();
  if (!mFile.IsOpen()) return;
  const bool temporary = mFlags & kFileTemporary;
  // An empty file written here is removed; a file opened only for reading is never removed.
  const bool emptyWritten = !temporary && Writable() && mFile.Size() == 0;
  // The path is copied before Close so that RemoveFile can still name the file.
  const std::string path = mFile.Path();
  mFile.Close();
  if (temporary || emptyWritten) platform::RemoveFile(path);
}

void cFILE::RecordError(int code) {
  // Code 0 is no error. Repeating the last recorded code skips fetching its text again.
  if (code == 0 || code == mErrorCode) return;
  mErrorCode = code;
  mErrorText = platform::ErrorText(code);
}

void* cFILE::Map(uint32_t size) {
  if (!mFile.IsOpen()) {
    RecordError(EBADF);
    return nullptr;
  }
  // A read-only view, or a requested size of 0, always covers the whole current file. Files of 4
  // GiB or more are refused with EFBIG.
  if (!Writable() || size == 0) {
    const int64_t fileSize = mFile.Size();
    if (fileSize < 0 || fileSize > static_cast<int64_t>(UINT32_MAX)) {
      RecordError(fileSize < 0 ? mFile.LastError() : EFBIG);
      return nullptr;
    }
    size = static_cast<uint32_t>(fileSize);
    if (size == 0) {
      if (!Writable()) {  // nothing to view in an empty read-only file
        RecordError(EINVAL);
        return nullptr;
      }
      // A writable empty file gets one allocation granule. For example, Map(0) on a newly created
      // file maps that many bytes, and Unmap later writes them back as the file's length.
      size = static_cast<uint32_t>(platform::AllocationGranularity());
    }
  }
  // An existing view is reused when the size matches or the file is read-only. A smaller size only
  // shortens the logical length: with 4096 mapped, Map(100) keeps the mapping, GetSize then
  // returns 100, and the position clamps to 100. A larger size remaps.
  if (mViewBase) {
    if (size == mViewSize || !Writable()) return mViewBase;
    if (size < mViewSize) {
      mViewLength = size;
      mViewPosition = std::min(mViewPosition, mViewLength);
      return mViewBase;
    }
    Unmap();  // leaves the file pointer at the view position
  }
  // The current file pointer becomes the view position, so access through the view carries on
  // where unmapped reads and writes left off.
  const int64_t at = mFile.Seek(0, SEEK_CUR);
  const uint32_t position = at < 0 ? 0 : static_cast<uint32_t>(std::min<int64_t>(at, UINT32_MAX));
  // A writable file shorter than the view is extended first, so every mapped byte is backed by the
  // file.
  if (Writable() && mFile.Size() < static_cast<int64_t>(size) && !mFile.SetLength(size)) {
    RecordError(mFile.LastError());
    return nullptr;
  }
  void* base = mFile.Map(size, Writable());
  if (!base) {
    RecordError(mFile.LastError());
    return nullptr;
  }
  mViewBase = static_cast<uint8_t*>(base);
  mViewSize = size;
  mViewLength = size;
  mViewPosition = std::min(position, size);
  return mViewBase;
}

int cFILE::Unmap() {
  // Returns 0 when there is no view, and 1 after unmapping one.
  if (!mViewBase) return 0;
  platform::File::Unmap(mViewBase, mViewSize);
  mViewBase = nullptr;
  // The file takes the view's logical length, truncating it after a shrinking Map. The pointer
  // then moves to the view position so that unmapped calls continue from there.
  if (Writable()) mFile.SetLength(mViewLength);
  mFile.Seek(mViewPosition, SEEK_SET);
  mViewSize = 0;
  mViewLength = 0;
  return 1;
}

int64_t cFILE::Seek(int64_t distance, int origin) {
  // Within a view, SEEK_CUR counts from the view position and SEEK_END from the logical length.
  // The target must lie in 0 to mapped size minus 1, otherwise -1 is returned with no error
  // recorded. With 4096 mapped and length 100, Seek(10, SEEK_END) gives 110.
  if (mViewBase) {
    int64_t base = 0;
    if (origin == SEEK_CUR) base = mViewPosition;
    if (origin == SEEK_END) base = mViewLength;
    const int64_t target = base + distance;
    if (target < 0 || target > static_cast<int64_t>(mViewSize) - 1) return -1;
    mViewPosition = static_cast<uint32_t>(target);
    return target;
  }
  if (!mFile.IsOpen()) return RecordError(EBADF), -1;
  const int64_t at = mFile.Seek(distance, origin);
  if (at < 0) RecordError(mFile.LastError());
  return at;
}

int64_t cFILE::Tell() {
  return mViewBase ? static_cast<int64_t>(mViewPosition) : Seek(0, SEEK_CUR);
}

int64_t cFILE::GetSize() {
  // While mapped, the size reported is the view's logical length rather than the file's.
  if (mViewBase) return mViewLength;
  if (!mFile.IsOpen()) return RecordError(EBADF), -1;
  const int64_t size = mFile.Size();
  if (size < 0) RecordError(mFile.LastError());
  return size;
}

int64_t cFILE::Read(void* buffer, uint32_t count) {
  // A count of 0 takes the heap block size of buffer, so buffer must then be a heap block.
  if (count == 0) count = BlockSize(buffer);
  if (mViewBase) {
    // View reads stop at the logical length and return 0 once the position reaches it.
    const uint32_t n = std::min(count, ViewRoom());
    std::memcpy(buffer, mViewBase + mViewPosition, n);
    mViewPosition += n;
    return n;
  }
  if (!mFile.IsOpen()) return RecordError(EBADF), -1;
  const int64_t got = mFile.Read(buffer, count);
  if (got < 0) RecordError(mFile.LastError());
  return got;
}

void* cFILE::ReadAlloc(uint32_t count) {
  // Count 0 reads from the position to the end: a 1000-byte file at position 200 gives 800 bytes.
  // An empty file, or a position at or past the end, gives null.
  if (count == 0) {
    const int64_t size = GetSize();
    const int64_t at = Tell();
    if (size <= 0 || at < 0 || at >= size) return nullptr;
    count = static_cast<uint32_t>(size - at);
  }
  void* block = BlockAlloc(count);
  if (!block) return nullptr;
  const int64_t got = Read(block, count);
  if (got <= 0) {
    BlockFree(block);
    return nullptr;
  }
  // A short read shrinks the block to the bytes read. A read of zero or a failed read frees the
  // block and returns null.
  return got < count ? BlockRealloc(block, static_cast<uint32_t>(got)) : block;
}

int64_t cFILE::Write(const void* data, uint32_t count) {
  if (count == 0) {
    count = BlockSize(data);
    // A count that is still 0 after consulting the block size is refused with EINVAL.
    if (count == 0) return RecordError(EINVAL), -1;
  }
  if (mViewBase) {
    if (!Writable()) return RecordError(EACCES), -1;
    // Writes into a view never grow it: they stop at the logical length and return the shorter
    // count.
    const uint32_t n = std::min(count, ViewRoom());
    std::memcpy(mViewBase + mViewPosition, data, n);
    mViewPosition += n;
    return n;
  }
  if (!mFile.IsOpen()) return RecordError(EBADF), -1;
  const int64_t written = mFile.Write(data, count);
  if (written < 0) RecordError(mFile.LastError());
  return written;
}

int cFILE::Print(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Output longer than 1023 bytes is cut by vsnprintf, and only the cut text is counted and
  // written.
  const int formatted = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (formatted < 0) return 0;
  const size_t length = std::strlen(text);
  // After a line feed, the column is the number of characters that follow it plus one, so "ab\ncd"
  // gives 3. Text without a line feed adds its length to the column.
  if (const char* lastFeed = std::strrchr(text, '\n')) {
    mColumn = static_cast<int>(std::strlen(lastFeed + 1)) + 1;
  } else {
    mColumn += static_cast<int>(length);
  }
  // Unicode files get the Big5 text converted to UTF-16 little-endian, with unconvertible
  // characters replaced by a two-byte question mark. The call returns 1 only when every converted
  // byte is written.
  if (mFlags & kFileUnicodeText) {
    const std::string wide =
        platform::ConvertTextLossy(std::string_view(text, length), platform::Encoding::kBig5,
                                   platform::Encoding::kUtf16Le, std::string("?\0", 2));
    if (wide.empty()) return 1;
    return Write(wide.data(), static_cast<uint32_t>(wide.size())) == static_cast<int64_t>(wide.size()) ? 1
                                                                                                       : 0;
  }
  if (length == 0) return 1;
  return Write(text, static_cast<uint32_t>(length)) == static_cast<int64_t>(length) ? 1 : 0;
}

int cFILE::SetLength(int64_t length) {
  if (!mFile.IsOpen() || length < 0) return RecordError(mFile.IsOpen() ? EINVAL : EBADF), 0;
  // The file pointer is restored afterwards, clamped to the new length: at 500, SetLength(300)
  // leaves it at 300.
  const int64_t remembered = mFile.Seek(0, SEEK_CUR);
  if (!mFile.SetLength(length)) return RecordError(mFile.LastError()), 0;
  mFile.Seek(std::min(length, remembered < 0 ? 0 : remembered), SEEK_SET);
  return 1;
}

}  // namespace engine
