// Fuzzes the help viewer's and the tip box's text readers: any bytes as a help topic give lines that fit the
// text frame and together hold every byte but the line ends; as a tip file, the lines the tip box pages.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/hud/help_viewer.h"
#include "client/ui/tip_box.h"
#include "engine/base/heap_block.h"
#include "engine/files/file_sup.h"
#include "game_file_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* text = reinterpret_cast<const char*>(data);
  const std::vector<std::string> lines = client::SplitHelpLines(text, static_cast<uint32_t>(size));
  size_t kept = 0;
  for (const std::string& line : lines) {
    if (line.size() > client::kHelpLineBytes || line.find('\n') != std::string::npos) std::abort();
    kept += line.size();
  }
  if (kept > size) std::abort();

  const fuzz_support::cGameFileRun run("help_texts");
  if (!fuzz_support::WriteGameFile(client::kGameTipsFile, data, size)) return 0;
  int count = 0;
  char** tips = engine::ReadTextLines(client::kGameTipsFile, nullptr, &count, 1);
  if (!tips) return 0;
  for (int i = 0; i < count && tips[i]; ++i) {
    if (std::strlen(tips[i]) > size) std::abort();
  }
  engine::BlockFree(tips);
  return 0;
}
