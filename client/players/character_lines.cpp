// The table of the characters' lines, converted to Big5 once.
#include "client/players/character_lines.h"

#include <array>
#include <string>

#include "localserver/world/rule_tables.h"
#include "platform/text_encoding.h"

namespace client {

namespace {

constexpr int32_t kFirstLineSound = 154;

// Entries 1-19. Every character speaks these lines; each has its own voice for them (the sounds).
constexpr const char* kUtf8Lines[kCharacterLineEntries - 1] = {
    "喔！喔！！！",                // oh! oh!!!
    "看正義的力量！",              // behold the power of justice!
    "哈哈，看我的厲害！",          // ha ha, see what I can do!
    "應該不會被發現吧？！",        // surely nobody will notice?!
    "哇～～",                      // waah~~
    "哎喲～～",                    // ouch~~
    "嗚～～算你狠！！",            // boo~~ you win this one!!
    "不得了！\n誰來幫幫我？",      // terrible! somebody help me?
    "看到了沒！\n正義是無敵的！",  // did you see! justice is invincible!
    "我不相信！\n我不相信！",      // I don't believe it! I don't believe it!
    "我要再玩一次！",              // I want to play again!
    "這裡好暗噢！",                // it's so dark in here! (jail)
    "我不要打針呀～～>o<",         // no injections~~ >o< (hospital)
    "哈哈～～幸運幸運！^_^",       // ha ha~~ lucky, lucky! ^_^ (lottery)
    "嘻嘻～",                      // hee hee~
    "哈哈哈哈～",                  // ha ha ha ha~
    "來呀！來呀！",                // come on! come on!
    "你儘管放馬過來！",            // bring it on!
    "唉呀！你認真玩嘛！",          // oh come on! play properly!
};

const std::array<std::string, kCharacterLineEntries - 1>& Big5Lines() {
  static const auto lines = [] {
    std::array<std::string, kCharacterLineEntries - 1> big5;
    for (size_t i = 0; i < big5.size(); ++i) {
      big5[i] = platform::ConvertTextLossy(kUtf8Lines[i], platform::Encoding::kUtf8,
                                           platform::Encoding::kBig5, "?");
    }
    return big5;
  }();
  return lines;
}

bool Known(int32_t character, int32_t entry) {
  return character >= 0 && character < localserver::kCharacterCount && entry >= 1 &&
         entry < kCharacterLineEntries;
}

}  // namespace

const char* CharacterLine(int32_t character, int32_t entry) {
  return Known(character, entry) ? Big5Lines()[static_cast<size_t>(entry - 1)].c_str() : "";
}

int32_t CharacterLineSound(int32_t character, int32_t entry) {
  return kFirstLineSound + kCharacterLineEntries * character + entry;
}

}  // namespace client
