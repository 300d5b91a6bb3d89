// Golden images of the game's tests: a region of a page against its kept picture.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class cPAGE;
}

namespace client::test {

// The page's region against the kept picture client/tests/data/<name>.png (rewritten first with
// --update-expected): the same pixels are drawn every time, so no pixel may differ. The region as drawn is
// left at <binary dir>/<name>_actual.png.
void ExpectGolden(const engine::cPAGE& page, int32_t left, int32_t top, int32_t width, int32_t height,
                  const std::string& name);

}  // namespace client::test
