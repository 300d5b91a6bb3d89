// Files, memory-mapped views and directories over POSIX.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

File::~File() {
  Close();
}

// The moved-from file is left with descriptor -1, so its destructor does not close the descriptor
// now owned here.
File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // The current descriptor is closed before the other's is taken, so it is not lost.
    Close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    path_ = std::move(other.path_);
  }
  return *this;
}

// Returning -1 lets int64_t functions write return Fail() and bool ones write Fail(), false.
int File::Fail() {
  error_ = errno;
  return -1;
}

bool File::Open(const std::string& path, FileAccess access, FileDisposition disposition) {
  Close();
  // O_CLOEXEC keeps the descriptor out of child processes; any access other than kRead opens
  // read-write.
  int flags = O_CLOEXEC | (access == FileAccess::kRead ? O_RDONLY : O_RDWR);
  // kOpenExisting adds neither flag, so a missing file fails with ENOENT.
  if (disposition == FileDisposition::kCreateAlways) flags |= O_CREAT | O_TRUNC;
  if (disposition == FileDisposition::kOpenAlways) flags |= O_CREAT;
  // A directory is refused before open, because a read-only open of a directory succeeds.
  if (IsDirectory(path)) {
    error_ = EISDIR;
    return false;
  }
  // Mode 0644 applies only when the file is created, and the process umask narrows it further.
  fd_ = ::open(path.c_str(), flags, 0644);
  if (fd_ < 0) return Fail(), false;
  path_ = path;
  return true;
}

bool File::CreateTemporary(const std::string& directory, const std::string& prefix) {
  Close();
  std::string pattern = directory;
  // An empty directory leaves a relative pattern, so the file is made in the current directory.
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  // mkostemp rewrites the six X's in place, so it needs a writable, zero-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail(), false;
  path_ = name.data();
  return true;
}

void File::Close() {
  // Closing twice does nothing, since fd_ is reset to -1.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t File::Read(void* buffer, uint64_t count) {
  auto* out = static_cast<char*>(buffer);
  uint64_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    // An interrupted read is retried; short reads loop until count bytes arrive or the file ends.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail();
    // At end of file the bytes read so far are returned, which may be fewer than count.
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* data, uint64_t count) {
  const auto* in = static_cast<const char*>(data);
  uint64_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // On an error -1 is returned, even when some bytes were already written.
    if (n < 0) return Fail();
    done += static_cast<uint64_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Seek(int64_t distance, int origin) {
  const off_t at = ::lseek(fd_, distance, origin);
  return at < 0 ? Fail() : at;
}

int64_t File::Size() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return Fail();
  return info.st_size;
}

bool File::SetLength(int64_t length) {
  // Fail returns -1, so Fail() == 0 is false: a failure records errno and yields false.
  return ::ftruncate(fd_, length) == 0 || Fail() == 0;
}

bool File::Sync() {
  return ::fsync(fd_) == 0 || Fail() == 0;
}

void* File::Map(uint64_t size, bool writable) {
  if (size == 0) {
    error_ = EINVAL;
    return nullptr;
  }
  // The view starts at file offset 0, and with MAP_SHARED writes through it reach the file.
  void* base = ::mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd_, 0);
  if (base == MAP_FAILED) return Fail(), nullptr;
  return base;
}

bool File::Unmap(void* base, uint64_t size) {
  if (!base) return false;
  ::msync(base, size, MS_SYNC);
  return ::munmap(base, size) == 0;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeDirectories(const std::string& path) {
  std::string partial;
  size_t start = 0;
  // Each prefix ending before a '/' is made in turn: "a/b/c" tries "a", "a/b", "a/b/c"; a leading
  // '/' gives an empty prefix, which is skipped.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    partial = path.substr(0, end);
    // EEXIST is accepted because the directory may appear between the check and mkdir.
    if (!partial.empty() && !IsDirectory(partial) && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
      return false;
    }
    if (end == path.size()) break;
    start = end + 1;
  }
  // The final check also fails when the last component exists as a regular file, since mkdir then
  // reports EEXIST.
  return IsDirectory(path);
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

std::string TemporaryDirectory() {
  const char* dir = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  return dir && *dir ? dir : "/tmp";
}

uint64_t AllocationGranularity() {
  // The page size, of which mmap offsets must be a multiple.
  return static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace platform
