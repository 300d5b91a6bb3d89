// Parsing of INI files into blocks of key/value pairs.
#include "launcher/profile_reader.h"

#include <fstream>

namespace launcher {

// Each line loses a trailing CR and everything from its first ';'. A line holding '[' anywhere is
// a header, one holding '=' is a pair, and any other line is skipped. The block under construction
// is pushed when a header arrives and again at the end. So the default block always comes first,
// even when it is empty, and an empty stream gives exactly one block.
CProfileReader::CProfileReader(std::istream& input) {
  SVectorBlock current{std::string(kDefaultBlockName), {}};
  std::string line;
  while (std::getline(input, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, line.find(';'));
    if (line.empty()) continue;
    if (const size_t open = line.find('['); open != std::string::npos) {
      blocks_.push_back(std::move(current));
      // A header without "]" is named by the rest of the line.
      const std::string header = line.substr(0, line.find(']'));
      // The name runs from after '[' to the first ']'. When ']' comes first, as in "x]y[", the
      // header is "x", open (3) is not below its size (1), and the name is empty.
      current = SVectorBlock{open < header.size() ? header.substr(open + 1) : std::string(), {}};
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = line.substr(0, equals);
    // Trailing spaces go, but never the first character: a key of spaces keeps one.
    const size_t last = key.find_last_not_of(' ');
    // For example, "   " has no non-space, so it becomes " ", while an empty key (from "=v") stays
    // empty.
    key.resize(last == std::string::npos ? std::min<size_t>(key.size(), 1) : last + 1);
    // Only leading spaces are skipped, so "= spaces " gives "spaces ".
    const size_t valueStart = line.find_first_not_of(' ', equals + 1);
    current.pairs.push_back({std::move(key), valueStart == std::string::npos ? "" : line.substr(valueStart)});
  }
  blocks_.push_back(std::move(current));
}

std::optional<CProfileReader> CProfileReader::Open(const std::string& fileName) {
  // Binary mode does no newline translation, so CR handling is left to the constructor alone.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return std::nullopt;
  return CProfileReader(file);
}

int CProfileReader::FindBlock(std::string_view name) const {
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> CProfileReader::FindKey(int block, std::string_view key) const {
  // Any index out of range, including FindBlock's -1, gives nullopt, so FindBlock's result can be
  // passed in unchecked.
  if (block < 0 || static_cast<size_t>(block) >= blocks_.size()) return std::nullopt;
  for (const CStrPair& pair : blocks_[static_cast<size_t>(block)].pairs) {
    if (pair.key == key) return pair.value;
  }
  return std::nullopt;
}

}  // namespace launcher
