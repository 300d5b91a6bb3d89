// A path's extension and bare name.
#include "engine/files/path_extension.h"

#include <cstring>

namespace engine {

namespace {

const char* LastComponent(const char* path) {
  const char* start = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') start = p + 1;
  }
  return start;
}

}  // namespace

const char* PathExtension(const char* path) {
  const char* component = LastComponent(path);
  const char* dot = std::strrchr(component, '.');
  return dot ? dot : component + std::strlen(component);
}

std::string PathWithoutExtension(const char* path) {
  return std::string(path, PathExtension(path));
}

std::string PathBareName(const char* path) {
  const char* component = LastComponent(path);
  return std::string(component, PathExtension(path));
}

}  // namespace engine
