// One copy of the program per user: a lock file and a socket in the runtime folder. A second copy asks the
// first, through the socket, to come to the front.
#pragma once

#include <string>

namespace client {

class cSingleInstance {
 public:
  // name: the window class name ("Zandor", "ZandorPlus"). The folder is $XDG_RUNTIME_DIR, else a folder of
  // the user's own under the temporary folder.
  explicit cSingleInstance(const std::string& name);
  ~cSingleInstance();
  cSingleInstance(const cSingleInstance&) = delete;
  cSingleInstance& operator=(const cSingleInstance&) = delete;

  // True when this process is the first copy. Otherwise the first copy has been asked to come forward.
  bool IsFirst() const { return lockFd_ >= 0; }
  // The first copy: true once for each request to come forward that has arrived.
  bool TakeRaiseRequest();

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
  std::string socketPath_;
};

}  // namespace client
