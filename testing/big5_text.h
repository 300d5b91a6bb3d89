// Big5 texts of the tests, independent of the game's conversion: each literal Big5("...") in a test's source
// is encoded once at build time by Python's code page 950 codec (testing/big5_texts.py).
#pragma once

#include <string>

namespace testing_support {

// The text in code page 950. Only texts written as a literal Big5("...") in a test's source are known; any
// other fails the test.
std::string Big5(const std::string& utf8);

}  // namespace testing_support
