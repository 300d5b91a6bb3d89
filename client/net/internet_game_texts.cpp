// The Internet game texts, converted to Big5 once.
#include "client/net/internet_game_texts.h"

#include <cstddef>

#include "client/core/big5_texts.h"
#include "net/lobby_protocol.h"

namespace client {
namespace {

constexpr size_t kTexts = static_cast<size_t>(eInternetGameText::kCount);

// Entries follow eInternetGameText's order one for one. The array's size is kCount, so an extra
// entry fails to compile, while a missing one leaves a null at the end.
constexpr const char* kUtf8Texts[kTexts] = {
    "檔案比對中，請稍候…",
    "連線中，請稍待…",
    "您的檔案中沒有所選擇的地圖，是否要從伺服器中下載該地圖檔？",
    "您的檔案和伺服器所存放的檔案內容不一致。是否要從伺服器中下載並覆蓋該地圖檔？",
    "該遊戲人數已至上限！\n無法加入遊戲！",
    "下載中… 完成度 %d ％",
    "無法下載該地圖檔！",
    "地圖檔下載完成！",
    "無法取得該遊戲相關資訊！",
    "該遊戲已經開始！\n無法加入遊戲！",
    "您仍在其他遊戲中，無法開啟或加入遊戲！",
    "伺服器忙碌中，請稍後再試！",
    "伺服器拒絕了這個要求！",
    "該遊戲的伺服器已關閉！\n無法開啟或加入遊戲！",
    "無法寫入地圖檔，\n下載失敗！",
    "您已取消開啟或加入遊戲！",
    "地圖檔下載中斷，\n下載失敗！",
};

}  // namespace

const char* InternetGameText(eInternetGameText text) {
  // A function-local static, so the conversion through cBig5Texts runs on the first call only and
  // later calls read the kept result.
  static const cBig5Texts<kTexts> texts(kUtf8Texts);
  // The index is not checked: text must be below kCount.
  return texts[static_cast<size_t>(text)];
}

const char* LobbyRefusalText(int32_t refusal) {
  using namespace net::lobby;
  switch (refusal) {
    case kRefusedNoSuchGame:
      return InternetGameText(eInternetGameText::kNoGameInfo);
    case kRefusedGameFull:
      return InternetGameText(eInternetGameText::kRoomFull);
    case kRefusedGameStarted:
      return InternetGameText(eInternetGameText::kGameStarted);
    case kRefusedInGame:
      return InternetGameText(eInternetGameText::kAlreadyInGame);
    case kRefusedServerBusy:
      return InternetGameText(eInternetGameText::kServerBusy);
    case kRefusedGameServerGone:
      return InternetGameText(eInternetGameText::kGameServerGone);
    // Any refusal code not listed above gets the general refusal message.
    default:
      return InternetGameText(eInternetGameText::kRequestRefused);
  }
}

}  // namespace client
