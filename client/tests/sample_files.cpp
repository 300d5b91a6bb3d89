// The sample world's data files in a test's or benchmark's working folder.
#include "client/tests/sample_files.h"

#include "platform/path_map.h"
#include "testing/sample_world.h"

namespace client::test {

void CopySampleFiles(const std::vector<std::string>& files) {
  std::vector<std::string> relative;
  for (const std::string& file : files) relative.push_back(platform::ToSlashes(file).substr(2));
  testing_support::CopySampleWorld(".", relative);
}

}  // namespace client::test
