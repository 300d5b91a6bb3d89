// The tests' Big5 texts, looked up in the table made at build time.
#include "testing/big5_text.h"

#include <gtest/gtest.h>

#include <map>

namespace testing_support {

std::string Big5(const std::string& utf8) {
  static const std::map<std::string, std::string> kTexts = {
#include "big5_texts.inc"
  };
  const auto found = kTexts.find(utf8);
  if (found != kTexts.end()) return found->second;
  ADD_FAILURE() << "no Big5 text for \"" << utf8 << "\": write it as a literal Big5(\"...\") in the test";
  return {};
}

}  // namespace testing_support
