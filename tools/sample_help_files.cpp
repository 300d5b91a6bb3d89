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

// The help viewer's topics. "功" and "許" have 0x5C as their second byte.
bool WriteHelpTopics(const std::string& folder, std::string* why) {
  const bool written =
      WriteTips(folder, ".\\Help\\01_Introduction.txt",
                {"歡迎來到 Zandor 的世界！",                        // welcome
                 "用移動卡在地圖上前進，停在空地上可以買下土地。",  // walk by move cards; buy empty lots
                 "別人停在你的土地上時，要付給你過路費。",          // others pay you fees on your lots
                 "土地上可以加蓋房屋，房屋越高過路費越多。",        // build houses for higher fees
                 "相連的土地可以改建為連鎖店或遊樂園。",            // neighbouring lots take chains and parks
                 "",
                 "指令面板（右下）有三張移動卡：點選卡片，或按",  // the command panel's three move cards:
                 "Delete、End、Page Down 選第一、二、三張卡，",   // click one or press its key,
                 "再點 GO 或按空白鍵出發；走路時卡片會閃爍，",    // then GO or Space; the cards blink
                 "走完後會發新的卡片。再選一張卡會換掉前一張，",  // and new ones are dealt; a second card
                 "除非你的交通工具能一次出更多張。",              // replaces the first unless the vehicle
                 "方向鍵可以把滑鼠移到面板的卡片與按鈕上。",      // the arrows move the pointer on the panel
                 "",
                 "畫面上方的狀態列顯示現金、存款、時間、",  // the status bar at the top: cash, deposit,
                 "點數、體力與等級；拖曳狀態列可以移動整個畫面。",  // clock, points, stamina, level; drag it
                 "Tab 在面板間切換焦點；",                          // Tab: panel focus
                 "按 1 左邊的鍵可以隱藏或顯示所有面板。",           // the key left of 1 hides the panels
                 "P 暫停遊戲，Esc 繼續。",                          // P pauses, Esc resumes
                 "按住 Shift 加方向鍵，或在畫面邊緣同時按住",       // Shift and the arrows, or both buttons
                 "滑鼠左右鍵，可以查看地圖的其他地方。",            // near an edge, look around the board
                 "",
                 "GO 下的 CARD、SKIL、STCK、CHAT 分別開啟",      // the buttons under GO: the card panel,
                 "卡片面板、特技、股市與聊天。",                 // the skills, the stock market and the chat
                 "功能面板（FUNCTIONS）開啟說明、選項、贈與、",  // the functions panel: help, options, gifts,
                 "玩家資料與佈告欄。",  // the players' details and the bulletin board
                 "左下角的系統選單可以存檔、讀檔、暫停、看排行、",  // the system menu at the bottom left:
                 "看遊戲資訊、離開遊戲與切換音樂。",                // save, load, pause, ranking, info, quit
                 "按系統選單上的叉號會把它收起來；要再叫出它，",    // its cross folds it away; to bring it
                 "請開啟選項（S 或 FUNCTIONS 的齒輪）按下 MENU。",  // back open the options and press MENU
                 "",
                 "銀行可以存款與提款，存款不會被搶走。",          // the bank keeps deposits safe
                 "股市每天開盤，可以買賣股票賺取差價。",          // the stock market
                 "卡片、道具與特技可以幫助你，也可以陷害別人。",  // cards, tools and skills
                 "神明會跟隨玩家一段時間，帶來好運或厄運。",      // gods follow players for a while
                 "許多事件會隨機發生，請多加留意新聞。",          // many events: watch the news
                 "當其他玩家都破產或時間到時，遊戲結束。"}) &&    // the game ends with bankruptcy or time
      WriteTips(folder, ".\\Help\\02_HotKey.txt",
                {"Delete、End、Page Down：選第一、二、三張移動卡",  // the three move cards
                 "空白鍵：出發（GO）",                              // space: go
                 "方向鍵：在指令面板的卡片與按鈕間移動",            // arrows: over the command panel
                 "Tab：切換面板焦點",                               // Tab: panel focus
                 "1 左邊的鍵：隱藏或顯示所有面板",                  // the key left of 1: the panels
                 "C：卡片面板",                                     // card panel
                 "K：特技",                                         // skills
                 "W：股票",                                         // stocks
                 "T：聊天",                                         // chat
                 "H：說明",                                         // help
                 "S：選項",                                         // options
                 "G：贈與",                                         // gifts
                 "F：玩家資料",                                     // player detail
                 "R：排行榜",                                       // rankings
                 "X：佈告欄",                                       // bulletin board
                 "P：暫停（Esc 繼續）",                             // pause, Esc resumes
                 "Shift＋方向鍵：查看地圖",                         // look around the board
                 "1 到 5：使用特技",                                // the skills' slots
                 "Alt＋1 到 7：使用卡片；Ctrl＋1 到 7：使用道具",   // cards and tools by slot
                 "F1 到 F4：角色的對白"}) &&                        // F1-F4: voice lines
      WriteTips(folder, ".\\Help\\03_SpecialPlace.txt",
                {"銀行：存款、提款。",                    // bank
                 "商店：購買卡片與道具。",                // shop
                 "彩券行：選號買彩券，猜中就贏得獎金。",  // lottery: a number that wins at once
                 "魔法屋：對某一類玩家施展魔法。",        // magic house: a spell on a kind of player
                 "醫院與監獄：停留一段時間。",            // hospital and jail
                 "保險公司：購買保險。"}) &&              // insurance
      WriteTips(folder, ".\\Help\\04_God.txt",
                {"財神：不需要付過路費，自己的土地過路費加倍。",  // god of wealth: no fees, own fees doubled
                 "窮神：踩到別人的土地時罰金加倍。",              // god of poverty: fees doubled
                 "福神：房屋加蓋一層。",                          // god of fortune: a floor more
                 "衰神：無法購地建設。"}) &&                      // god of bad luck: no buying or building
      WriteTips(folder, ".\\Help\\05_Card.txt",
                {"卡片可以在商店購買或在路上撿到。",         // cards come from the shop or the road
                 "每位玩家最多持有十四張卡片。",             // at most fourteen cards
                 "按下 C 開啟卡片面板，點選卡片使用。"}) &&  // C opens the card panel
      WriteTips(folder, ".\\Help\\06_Tool.txt",
                {"道具可以放置在道路上陷害別人。",    // tools on the road
                 "每位玩家最多持有十四個道具。"}) &&  // at most fourteen tools
      WriteTips(folder, ".\\Help\\07_Skill.txt",
                {"角色等級提升後可以學會特技。",  // skills come with levels
                 "使用特技需要點數與體力。",      // skills cost points and stamina
                 "按下 K 開啟特技視窗。"});       // K opens the skill dialog
  if (!written && why) *why = "cannot write the help topics in Help";
  return written;
}

}  // namespace

bool WriteHelpFiles(const std::string& folder, std::string* why) {
  // Shift and the arrows, or both buttons near an edge, look around the board; space goes on. Neighbouring
  // lots take chain stores and more fees. The market opens daily: sell before it closes.
  const bool written =
      WriteTips(folder, client::kGameTipsFile,
                {"按住 Shift 加方向鍵，或在畫面邊緣同時按住滑鼠左右鍵，可以查看地圖；按下空白鍵可以前進。",
                 "買下相連的土地可以蓋連鎖店，收取更多過路費。", "股市每天開盤，記得在收盤前賣出股票。"}) &&
      WriteTips(folder, client::kLobbyTipsFile,
                {"在聊天室中按下送出訊息可以和其他玩家交談。",  // send a message in the chat room to talk
                 "加入遊戲前請先確認地圖檔案。"});              // check the map file before joining a game
  if (!written && why) *why = "cannot write the tip files in Help";
  return written && WriteHelpTopics(folder, why);
}

}  // namespace tools
