// Maps the game's Windows-style paths onto the file system.
#include "platform/path_map.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/big5_bytes.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

// The entry of directory whose name equals name without regard to case; empty when none.
std::string FindCaseless(const std::string& directory, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(directory.empty() ? "." : directory.c_str()), &closedir);
  if (!dir) return {};
  const std::string folded = FoldBig5Case(name);
  while (const dirent* entry = readdir(dir.get())) {
    if (FoldBig5Case(entry->d_name) == folded) return entry->d_name;
  }
  return {};
}

}  // namespace

std::string ToSlashes(std::string_view windowsPath) {
  std::string out;
  out.reserve(windowsPath.size());
  for (size_t i = 0; i < windowsPath.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(windowsPath[i]);
    if (IsBig5Lead(c) && i + 1 < windowsPath.size()) {
      out += windowsPath[i];
      out += windowsPath[++i];
    } else {
      out += c == '\\' ? '/' : static_cast<char>(c);
    }
  }
  return out;
}

std::string MapPath(std::string_view windowsPath) {
  const std::string slashed = ToSlashes(windowsPath);
  // An absolute path keeps its root; every component after it is matched.
  const bool absolute = !slashed.empty() && slashed[0] == '/';
  std::string result(absolute ? 1 : 0, '/');
  size_t start = result.size();
  bool matching = true;  // once a component is missing, the rest cannot exist either
  while (start <= slashed.size()) {
    size_t end = slashed.find('/', start);
    if (end == std::string::npos) end = slashed.size();
    const std::string component = slashed.substr(start, end - start);
    if (!component.empty()) {
      if (!result.empty() && result.back() != '/') result += '/';
      const std::string candidate = result + component;
      if (matching && component != "." && component != ".." && !Exists(candidate)) {
        const std::string found = FindCaseless(result, component);
        if (found.empty()) {
          matching = false;
          result = candidate;
        } else {
          result += found;
        }
      } else {
        result = candidate;
      }
    }
    if (end == slashed.size()) break;
    start = end + 1;
  }
  if (slashed.size() > 1 && slashed.back() == '/' && result.back() != '/') result += '/';
  return result;
}

}  // namespace platform
