// One copy of the program per user.
#include "client/core/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "client/core/shell_log.h"

namespace client {
namespace {

// XDG_RUNTIME_DIR is used as it is; otherwise TMPDIR or /tmp, plus "/zandor-" and the user id, for
// example /tmp/zandor-1000 for user 1000.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return runtime;
  const char* temporary = std::getenv("TMPDIR");
  std::string folder =
      std::string(temporary && *temporary ? temporary : "/tmp") + "/zandor-" + std::to_string(getuid());
  // A failed mkdir, including one for a folder that already exists, is ignored; the later open or
  // bind reports the problem.
  mkdir(folder.c_str(), 0700);
  return folder;
}

// Returns false when the path plus its ending zero would not fit in sun_path; the memset supplies
// that ending zero.
bool FillAddress(const std::string& path, sockaddr_un* address) {
  std::memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) return false;
  std::memcpy(address->sun_path, path.c_str(), path.size());
  return true;
}

}  // namespace

cSingleInstance::cSingleInstance(const std::string& name) {
  const std::string folder = RuntimeFolder();
  const std::string lockPath = folder + "/" + name + ".lock";
  socketPath_ = folder + "/" + name + ".sock";
  sockaddr_un address;
  const bool addressFits = FillAddress(socketPath_, &address);
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Without a lock nothing can be told apart: run as the first copy.
    ShellLog("no instance lock at %s", lockPath.c_str());
    // A valid descriptor makes IsFirst report true, so this copy runs as the first.
    lockFd_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
    return;
  }
  // LOCK_NB returns at once. A held lock means another copy runs, so this one sends a one-byte
  // request and leaves lockFd_ at -1, which makes IsFirst false.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (peer >= 0 && addressFits &&
        connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
      const char request = 'R';
      if (write(peer, &request, 1) != 1) ShellLog("the running copy did not take the request");
    }
    if (peer >= 0) close(peer);
    return;
  }
  // The lock lasts as long as this descriptor stays open, which is until the destructor.
  lockFd_ = fd;
  if (!addressFits) return;
  unlink(socketPath_.c_str());  // left by a copy that did not end cleanly; the lock says none runs
  // The socket is nonblocking, so the accept in TakeRaiseRequest returns at once when no request
  // waits.
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(listenFd_, 4) != 0) {
    // Without the socket this copy still holds the lock and stays first, but requests to come
    // forward never reach it.
    ShellLog("no instance socket at %s", socketPath_.c_str());
    if (listenFd_ >= 0) close(listenFd_);
    listenFd_ = -1;
  }
}

cSingleInstance::~cSingleInstance() {
  // Only the copy that bound the socket removes its file, so a second copy's exit leaves the first
  // copy's socket in place.
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(socketPath_.c_str());
  }
  if (lockFd_ >= 0) close(lockFd_);
}

bool cSingleInstance::TakeRaiseRequest() {
  if (listenFd_ < 0) return false;
  // Each accepted connection counts as one request; the byte sent is never read.
  const int peer = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer < 0) return false;
  close(peer);
  return true;
}

}  // namespace client
