// The sample world's data files in a test's or benchmark's working folder.
#pragma once

#include <string>
#include <vector>

namespace client::test {

// Copies the sample world's files, named as the game names them (".\PicData\x.dat"), into the working folder.
void CopySampleFiles(const std::vector<std::string>& files);

}  // namespace client::test
