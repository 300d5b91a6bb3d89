// The sample world's tip files.
#include "tools/sample_help_files.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "client/ui/tip_box.h"
#include "platform/path_map.h"
#include "platform/text_encoding.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

bool WriteTips(const std::string& folder, const char* file, std::initializer_list<const char*> tips) {
  const fs::path path = fs::path(folder) / platform::ToSlashes(file);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary);
  for (const char* tip : tips)
    out << platform::ConvertTextLossy(tip, platform::Encoding::kUtf8, platform::Encoding::kBig5, "?")
        << "\r\n";
  return !error && static_cast<bool>(out);
}

}  // namespace

bool WriteHelpFiles(const std::string& folder, std::string* why) {
  const bool written =
      WriteTips(folder, client::kGameTipsFile,
                {"按下空白鍵可以前進，按住右鍵可以查看地圖。",    // space goes on; hold the right button to
                                                                  // look round
                 "買下相連的土地可以蓋連鎖店，收取更多過路費。",  // neighbouring lots take chain stores and
                                                                  // more fees
                 "股市每天開盤，記得在收盤前賣出股票。"}) &&  // the market opens daily: sell before it closes
      WriteTips(folder, client::kLobbyTipsFile,
                {"在聊天室中按下送出訊息可以和其他玩家交談。",  // send a message in the chat room to talk
                 "加入遊戲前請先確認地圖檔案。"});              // check the map file before joining a game
  if (!written && why) *why = "cannot write the tip files in Help";
  return written;
}

}  // namespace tools
