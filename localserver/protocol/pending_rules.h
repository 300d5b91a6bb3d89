// Rules that the economy hands over to, whose bodies are not built yet.
#pragma once

#include <cstdint>

#include "localserver/world/news_database.h"

namespace localserver {

// The news cycle of the economy: a news item is picked (CurrentNews), later its effect applied with a seed
// (0-1999) and the news index as the cause.
void PickNews();
void ApplyNewsEffect(const sNewsItem& item, int32_t seed, int32_t cause);

}  // namespace localserver
