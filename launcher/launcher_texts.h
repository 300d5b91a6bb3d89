// The launcher's own texts (Simplified Chinese), as shown in its log, boxes and hints.
#pragma once

namespace launcher::texts {

inline constexpr char kConnecting[] = "连结到伺服器....";         // connecting to the server
inline constexpr char kConnected[] = "连结成功，检查游戏版本。";  // connected, checking the version
inline constexpr char kNoServer[] = "无法连结到伺服器!!";         // cannot reach the server
inline constexpr char kStarting[] = "正在开始中";                 // already starting
inline constexpr char kNotInstalled[] = "游戏不正确安装！！请重新安装游戏。";  // not installed properly
// Latest and installed version: four spaces for play, three for update, as the texts always were.
inline constexpr char kPlayVersions[] = "最新版本为%d    您现在版本为%d";
inline constexpr char kUpdateVersions[] = "最新版本为%d   您现在版本为%d";
inline constexpr char kUpToDate[] = "目前为最新状态，不需要更新。";           // already current
inline constexpr char kTransferEnded[] = "档案传输结束。";                    // transfer ended
inline constexpr char kUpdateIntact[] = "更新档无误，开始更新。";             // update file intact, updating
inline constexpr char kUpdateStarted[] = "开始档案更新。请稍后";              // update started, please wait
inline constexpr char kCannotRun[] = "更新档案无法执行请检查电脑有无问题。";  // the update cannot be run
inline constexpr char kDisconnected[] = "和伺服器的连结因网路问题而断线请重新连结";  // lost the connection
// Versions differ: start anyway (OK) or update first (Cancel).
inline constexpr char kAskOutdated[] =
    "您目前的版本不是最新版，无法透过网际网路进行多人游戏。确定要进入游戏吗？或按取消先更新游戏。";
// No connection: start anyway (OK) or check the network (Cancel).
inline constexpr char kAskOffline[] =
    "您目前没有连接网路，无法透过网际网路进行多人游戏。确定要进入游戏吗？或按\"取消\"检查网路环境。";

inline constexpr char kFormHint[] = "欢迎来到鴻運莊的世界";  // welcome to the world of the game
inline constexpr char kPlayHint[] = "开始游戏";              // start the game
inline constexpr char kUpdateHint[] = "更新游戏";            // update the game
inline constexpr char kQuitHint[] = "离开游戏";              // leave the game
inline constexpr char kLogHint[] = "系统操作讯息";           // system messages
inline constexpr char kNewsHint[] = "新闻消息";              // news
inline constexpr char kProgressHint[] = "档案接收进度";      // file transfer progress
inline constexpr char kReceivedHint[] = "目前已接收大小";    // received so far
inline constexpr char kTotalHint[] = "总共接收大小";         // total size

}  // namespace launcher::texts
