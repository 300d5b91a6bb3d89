// The game and player records that the game manager shares with its subclass.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// A game of the manager (92 bytes). The caller of CreateGame zeroes it and sets the name.
struct _Game {
  uint32_t Id;           // given by CreateGame, never 0
  uint8_t Reserved[10];  // zero
  uint16_t Open;         // set by CreateGame; the server clears it when the game starts
  char Name[76];         // NUL-terminated
};

// A connected player (92 bytes).
struct _PlayerRecord {
  uint32_t Player;       // the number used in all calls
  uint32_t Connection;   // the network object's handle
  uint32_t Game;         // 0 while in no game
  uint32_t LoginTime;    // platform clock
  uint8_t Reserved[72];  // zero
  int32_t InPlay;        // 1 from AddPlayer; the server clears it when the player leaves a game in play
};

#pragma pack(pop)

static_assert(sizeof(_Game) == 92);
static_assert(offsetof(_Game, Id) == 0 && offsetof(_Game, Open) == 14 && offsetof(_Game, Name) == 16);
static_assert(sizeof(_PlayerRecord) == 92);
static_assert(offsetof(_PlayerRecord, Player) == 0 && offsetof(_PlayerRecord, InPlay) == 88);
