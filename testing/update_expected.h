// The switch of golden-image tests: --update-expected on a test program's command line rewrites the kept
// images.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

// True when the test program was started with --update-expected.
inline bool UpdateExpected() {
  const auto& arguments = ::testing::internal::GetArgvs();
  return std::find(arguments.begin(), arguments.end(), "--update-expected") != arguments.end();
}

}  // namespace testing_support
