// A path's last name, extension and bare name.
#include "engine/files/path_extension.h"

#include <cstring>

#include "platform/big5_bytes.h"

namespace engine {

const char* PathLastName(const char* path) {
  const char* start = path;
  for (const char* p = path; *p; ++p) {
    if (platform::Big5CharacterBytes(p) == 2) {
      ++p;  // a Big5 pair, whatever its second byte
    } else if (*p == '/' || *p == '\\') {
      start = p + 1;
    }
  }
  return start;
}

const char* PathExtension(const char* path) {
  const char* component = PathLastName(path);
  const char* dot = std::strrchr(component, '.');
  return dot ? dot : component + std::strlen(component);
}

std::string PathWithoutExtension(const char* path) {
  return std::string(path, PathExtension(path));
}

std::string PathBareName(const char* path) {
  const char* component = PathLastName(path);
  return std::string(component, PathExtension(path));
}

}  // namespace engine
