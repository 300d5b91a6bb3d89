// The tip box: pages through a file of tips, remembering the one shown last and whether to show tips again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICDATA;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids: next tip, close, the show-again check button.
constexpr uint32_t kTipNextId = 12000;
constexpr uint32_t kTipCloseId = 12001;
constexpr uint32_t kTipShowAgainId = 12002;
// The game's and the lobby's tip files.
constexpr const char* kGameTipsFile = ".\\Help\\Tips.txt";
constexpr const char* kLobbyTipsFile = ".\\Help\\LobbyTip.txt";

class cTipBox {
 public:
  engine::cBANKREAD* Bank = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle TipStyle{};
  engine::sTextStyle CaptionStyle{};
  std::vector<std::string> Tips;
  int32_t* TipIndex = nullptr;  // fields of the options record
  int32_t* ShowAgain = nullptr;
  engine::cPICDATA* TipPicture = nullptr;
  engine::cPICDATA* CaptionPicture = nullptr;
  engine::cLAYER* TipLayer = nullptr;
  engine::cLAYER* CheckLayer = nullptr;
  ~cTipBox();
};

// Opens the box on the tips of the file (game tips 1: the options' game-tip index and flag, 0: the lobby's),
// showing the tip after the one shown last; returns the open one unchanged; null when the file cannot be
// read.
cTipBox* ShowTipBox(engine::cBANKREAD* bank, const char* file, int32_t gameTips);
cTipBox* CurrentTipBox();
engine::cTASK* TipBoxTask();

}  // namespace client
