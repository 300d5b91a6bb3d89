// The four exports of the local game server library, which the game program links at load time.
#pragma once

#include <cstdint>

extern "C" {
bool Create_Local_Server(void (*callback)(uint32_t kind, const void* record));
void Destroy_Local_Server();
void Send_Packge_To_Local_Server(int16_t kind, void* record);
void Call_HeartBeat();
}
