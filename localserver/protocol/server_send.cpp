// The transport the rules send through.
#include "localserver/protocol/server_send.h"

cServerSend* gServerSend = nullptr;
