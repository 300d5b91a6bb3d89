// The news cycle's choice: the next news item that can happen on this map, and the chains it opens and
// closes.
#pragma once

#include <cstdint>

namespace localserver {

// CurrentNews becomes the picked item (-1 when none can happen); the pick goes out as market record 2.
void PickNews();
// n when item n can happen on the current map and with the current tables, else -1.
int32_t CheckNewsApplicable(int32_t n);
// The items of n's chain that follow it become usable, those it excludes and n itself unusable.
void MarkRelatedNews(int32_t n);

}  // namespace localserver
