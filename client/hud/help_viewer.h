// The help viewer: an index page with a button per help topic and a text page that shows fourteen lines of
// the topic's file (Help folder, Big5) with a scroll bar. Esc or the right button goes from a text page back
// to the index and from the index closes the viewer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cHelpViewer {
 public:
  static constexpr int32_t kTopics = 7, kVisibleLines = 14;
  static constexpr uint32_t kTopicIds = 6700, kBackId = 6710, kIndexCloseId = 6711, kScrollUpId = 6720,
                            kScrollDownId = 6721, kThumbId = 6722, kCloseId = 6740, kDragBarId = 6748,
                            kBackgroundId = 6749;

  // The file of each topic in the Help folder.
  static const char* const kTopicFiles[kTopics];

  // Frees the topic's lines and reads the file of topic (nothing when it is missing); the text page shows.
  void ChooseTopic(int32_t topic);
  void ShowIndex();
  // The text layers show the lines from the first line shown.
  void DrawLines();

  engine::cBANKREAD* Bank = nullptr;
  engine::cTASK* Task = nullptr;
  engine::sTextStyle TextStyle{}, CaptionStyle{};
  engine::cLAYER* IndexGround = nullptr;
  engine::cLAYER* TextGround = nullptr;
  engine::cLAYER* TextFrame = nullptr;
  std::array<engine::cLAYER*, kTopics> TopicButtons{};
  std::array<engine::cLAYER*, kVisibleLines> LineLayers{};
  engine::cLAYER* BackButton = nullptr;
  engine::cLAYER* IndexClose = nullptr;
  std::array<engine::cLAYER*, 3> ScrollLayers{};
  engine::sScrollRange Range{};
  int32_t FirstLine = 0;
  int32_t IndexView = 1;
  std::vector<std::string> Lines;
};

// The viewer at the board screen's position + (100, 75) unless it is open.
void OpenHelpDialog();
cHelpViewer* CurrentHelpViewer();
void CloseHelpViewer();
void ResetHelpViewer();
// The bytes of a text line that fit the text frame in the 16x16 style (8 pixels a byte).
constexpr uint32_t kHelpLineBytes = 48;
// The lines of a text: they end at a line feed (a carriage return before it is dropped), and one longer than
// kHelpLineBytes goes on in the next lines, never cutting a Big5 character; bytes are kept as they are, so a
// Big5 second byte 0x5C stays.
std::vector<std::string> SplitHelpLines(const char* text, uint32_t size);

}  // namespace client
