// The save stream: item sequences written to and read from a file, position-scrambled and packed.
#pragma once

#include <cstdint>

namespace engine {

// The stream's bytes in their stored form (each byte XORed with the low byte of its position).
extern uint8_t* gSaveLoadMemPtr;

// Opens the one stream for saving (1) or loading (0); the name is copied. Loading reads the whole file and
// unpacks it when it is a packed block. 0 when the file is missing, empty, damaged or memory runs out.
int SaveLoadOpen(const char* fileName, int saving);
// Saving: packs the stream and writes the file. Frees the buffer. 1 on success; 0 when the file could not be
// written or a write found no memory (then nothing is written), or when loading read past the end of the
// data (what was read then is not to be trusted).
int SaveLoadClose();
// 1 while every read so far found its bytes.
int SaveLoadGood();
// Loading: the bytes not yet read (0 while saving or with no stream open).
uint32_t SaveLoadLeft();

// Items: each writes when saving and reads when loading.
void SaveLoadInt(int32_t* value);
void SaveLoadInt(uint32_t* value);
// A text of at most capacity bytes with its zero; a longer stored text is cut and marks the stream bad.
void SaveLoadString(char* text, uint32_t capacity);
// Loading allocates the text as a heap block (engine/heap_block.h) that the caller frees.
void SaveLoadStringAlloc(char** text);
// size bytes, rounded up to a multiple of 4 in the stream; the caller's memory must hold the rounded size.
void SaveLoadBlock(void* data, uint32_t size);

uint32_t SaveLoadWriteBytes(const void* data, uint32_t n);
uint32_t SaveLoadReadBytes(void* buffer, uint32_t n);

}  // namespace engine
