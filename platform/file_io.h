// Files, memory-mapped views and directories over POSIX. Paths here are native (see path_map.h).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class FileAccess { kRead, kReadWrite };
enum class FileDisposition { kOpenExisting, kCreateAlways, kOpenAlways };

// An open file; closes itself. Failures return -1 (or false) and keep errno in LastError().
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const std::string& path, FileAccess access, FileDisposition disposition);
  // Makes a new, uniquely named file "<directory>/<prefix>XXXXXX"; its name is in Path().
  bool CreateTemporary(const std::string& directory, const std::string& prefix);
  void Close();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  int LastError() const { return error_; }

  int64_t Read(void* buffer, uint64_t count);
  int64_t Write(const void* data, uint64_t count);
  int64_t Seek(int64_t distance, int origin);  // origin: SEEK_SET, SEEK_CUR, SEEK_END
  int64_t Size();
  bool SetLength(int64_t length);
  bool Sync();

  // A shared view of the first size bytes; null on failure. The file must be at least that long.
  void* Map(uint64_t size, bool writable);
  static bool Unmap(void* base, uint64_t size);

 private:
  int Fail();
  int fd_ = -1;
  int error_ = 0;
  std::string path_;
};

bool FileExists(const std::string& path);  // a regular file, not a directory
bool IsDirectory(const std::string& path);
bool MakeDirectories(const std::string& path);  // like mkdir -p; true when the directory exists afterwards
bool RemoveFile(const std::string& path);
std::string TemporaryDirectory();
uint64_t AllocationGranularity();
std::string ErrorText(int error);

}  // namespace platform
