// The play messages every play dialog shows as popup notes, and the two text styles the play dialogs share.
#pragma once

#include <cstdint>

namespace engine {
struct sTextStyle;
}

namespace client {

constexpr int32_t kPlayMessages = 72;

// Message n (0-71) in Big5, or "" outside the table; the ones with %s are formats of other dialogs.
const char* PlayMessageText(int32_t message);
// Message n as a popup note of the share bank, frame 1; a number outside the table shows nothing.
void ShowPlayMessage(int32_t message);

// Plain text (style code 2) in one colour; every other word 0.
void InitPlainTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour);
// Text over a second colour: style code 6 (mode 0) or 38 (mode 1); another mode leaves the code 0.
void InitTwoColourTextStyle(engine::sTextStyle* style, int32_t height, int32_t width, uint32_t colour,
                            uint32_t secondColour, int32_t mode);

}  // namespace client
