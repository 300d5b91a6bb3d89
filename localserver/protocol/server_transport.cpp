// The transport in use by the rules.
#include "localserver/protocol/server_transport.h"

namespace localserver {

cServerTransport* gServerTransport = nullptr;

}  // namespace localserver
