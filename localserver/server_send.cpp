// The transport the rules send through.
#include "localserver/server_send.h"

cServerSend* gServerSend = nullptr;
