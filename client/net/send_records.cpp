// The send layer's records.
#include "client/net/send_records.h"

namespace client {

sSendRecords gSendRecords{};

void ResetSendRecords() {
  gSendRecords = {};
}

}  // namespace client
