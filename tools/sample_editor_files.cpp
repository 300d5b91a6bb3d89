// Writing the editor's message file and name lists.
#include "tools/sample_editor_files.h"

#include <filesystem>
#include <fstream>

#include "mapeditor/core/ui_texts.h"
#include "platform/text_encoding.h"

namespace tools {
namespace {

// Lot names in traditional and simplified form, the same line by line.
constexpr const char* kLotNames[][2] = {
    {"臺北車站", "台北车站"},  // Taipei station
    {"銀行大樓", "银行大楼"},  // bank building
    {"電影院", "电影院"},      // cinema
    {"書店", "书店"},          // bookshop
};

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

std::string NameList(int column, platform::Encoding encoding) {
  std::string text;
  for (const auto& names : kLotNames) {
    text += platform::ConvertTextLossy(names[column], platform::Encoding::kUtf8, encoding, "?") + "\n";
  }
  return text;
}

}  // namespace

bool WriteEditorFiles(const std::string& folder) {
  const std::string codeIndex = folder + "/CodeIndex";
  std::error_code error;
  std::filesystem::create_directories(codeIndex, error);
  if (error) return false;
  return WriteText(codeIndex + "/ZqSysMsg.TXT", mapeditor::MessageFileText(kSampleEditorVersion)) &&
         WriteText(codeIndex + "/Big5_index.txt", NameList(0, platform::Encoding::kBig5)) &&
         WriteText(codeIndex + "/GB_index.txt", NameList(1, platform::Encoding::kGbk));
}

}  // namespace tools
