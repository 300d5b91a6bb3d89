// The transport the rules send through.
#include "localserver/protocol/server_send.h"

namespace localserver {

cServerSend* gServerSend = nullptr;

}  // namespace localserver
