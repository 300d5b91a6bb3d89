// The downloaded update program: written to a temporary file beside its name, and put in place only when
// whole, so that a failed download leaves any old file as it was.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_io.h"

namespace launcher {

class UpdateFile {
 public:
  UpdateFile() = default;
  ~UpdateFile();  // removes the temporary file unless committed
  UpdateFile(const UpdateFile&) = delete;
  UpdateFile& operator=(const UpdateFile&) = delete;

  // Makes the temporary file in `folder`; false with the system's error text on standard error.
  bool Create(const std::string& folder, const std::string& name);
  bool Write(const char* data, int length);
  int64_t Written() const { return written_; }
  // Closes the file, gives it the execute bits and renames it over the name; false leaves the name untouched.
  bool Commit();
  // The committed file's path.
  const std::string& Path() const { return target_; }

 private:
  platform::File file_;
  std::string target_;
  int64_t written_ = 0;
  bool committed_ = false;
};

}  // namespace launcher
