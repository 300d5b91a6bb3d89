// Writing the update program through a temporary file.
#include "launcher/update_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <iostream>

namespace launcher {

UpdateFile::~UpdateFile() {
  // Nothing to remove when Create made no file (empty path), or after Commit has renamed the
  // temporary to the target.
  if (file_.Path().empty() || committed_) return;
  file_.Close();
  platform::RemoveFile(file_.Path());
}

bool UpdateFile::Create(const std::string& folder, const std::string& name) {
  target_ = folder + "/" + name;
  // The temporary is made in the target's own folder, so the final rename stays within one
  // directory.
  if (!file_.CreateTemporary(folder, ".renovo-update-")) {
    std::cerr << target_ << ": " << platform::ErrorText(file_.LastError()) << '\n';
    return false;
  }
  return true;
}

bool UpdateFile::Write(const char* data, int length) {
  // A short write counts as a failure and leaves written_ unchanged.
  if (file_.Write(data, static_cast<uint64_t>(length)) != length) return false;
  written_ += length;
  return true;
}

bool UpdateFile::Commit() {
  const std::string temporary = file_.Path();
  file_.Close();
  // On failure committed_ stays false, so the destructor removes the temporary.
  if (::chmod(temporary.c_str(), 0755) != 0 || std::rename(temporary.c_str(), target_.c_str()) != 0)
    return false;
  committed_ = true;
  return true;
}

}  // namespace launcher
