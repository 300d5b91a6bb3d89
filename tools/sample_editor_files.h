// The map editor's files in the sample world: its message file and the two lot-name lists.
#pragma once

#include <string>

namespace tools {

// The version line of the sample message file.
constexpr const char* kSampleEditorVersion = "ZQ1.0";

// Writes CodeIndex\ZqSysMsg.TXT (GBK), CodeIndex\Big5_index.txt and CodeIndex\GB_index.txt under folder;
// false when one cannot be written.
bool WriteEditorFiles(const std::string& folder);

}  // namespace tools
