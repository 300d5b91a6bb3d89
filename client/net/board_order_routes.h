// The routes of the server's board orders: each record the world stored becomes one node on the list of
// the character, god actor or board object that is to play it, in the server's order.
#pragma once

#include <cstdint>

namespace client {

void RouteBoardOrder15();
void RouteBoardOrder8();
void RouteBoardOrder20();
void RouteBoardOrder2();
void RouteBoardOrder9();
// Kind 5 for message 7, 2 for message 17, 3 for message 19.
void RouteCheckedRequest(int kind);
// The character event kind a player command becomes; 0 for a command that makes none.
uint8_t CommandKind(uint8_t command);

}  // namespace client
