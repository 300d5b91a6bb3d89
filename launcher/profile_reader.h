// CProfileReader: the INI file as a sequence of named blocks of key/value pairs, in file order.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

class CProfileReader {
 public:
  struct CStrPair {
    std::string key;
    std::string value;
  };
  struct SVectorBlock {
    std::string name;
    std::vector<CStrPair> pairs;
  };

  // The block that holds the pairs before the first section header; its name is kept as the file format
  // has it.
  static constexpr std::string_view kDefaultBlockName = "__DefauleBlock__";

  // Parses the whole stream. Lines may be of any length; bytes are kept as they are (no case folding, no
  // unquoting, no change of encoding).
  explicit CProfileReader(std::istream& input);

  // Opens and parses a file; nullopt when it cannot be opened.
  static std::optional<CProfileReader> Open(const std::string& fileName);

  // Index of the first block of exactly this name, or -1.
  int FindBlock(std::string_view name) const;
  // The value of the first pair of that block with exactly this key.
  std::optional<std::string> FindKey(int block, std::string_view key) const;

  const std::vector<SVectorBlock>& Blocks() const { return blocks_; }

 private:
  std::vector<SVectorBlock> blocks_;
};

}  // namespace launcher
