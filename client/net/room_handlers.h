// The handlers of the waiting room's records: each copies the record into the send layer's record of its
// kind and acts on the room of the current transport (nothing when that room is not open).
#pragma once

#include <cstdint>

namespace client {

void OnCreateGameReply(const void* record);
void OnJoinGameReply(const void* record);
void OnSeatLinkInfo(const void* record);
void OnRoomChat(const void* record);
void OnSeatInfo(const void* record);
void OnRoomCommand(const void* record);
void OnRoomRules(const void* record);

// Fills the world's draw pile from the move-card table (the first count for a strategy game, else the
// second) and shuffles it from the seed as the server does; then reseeds the generator from the clock.
void BuildDrawPile(int32_t seed, bool strategy);

}  // namespace client
