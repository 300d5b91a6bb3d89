// Rules whose bodies come with the news; each does nothing yet.
#include "localserver/protocol/pending_rules.h"

namespace localserver {

void PickNews() {}

void ApplyNewsEffect(const sNewsItem&, int32_t, int32_t) {}

}  // namespace localserver
