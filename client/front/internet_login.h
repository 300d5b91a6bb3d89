// The Internet login: the background, the back button and the login state machine that turns the lobby
// link's events into messages and screen changes; it opens with the server selection and the account entry.
#pragma once

#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cBANKREAD;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kLoginBackId = 11120;
// The login bank's entry of the login screens' pictures.
constexpr uint32_t kLoginPicturesEntry = 1;

class cInternetLogin {
 public:
  // The three screens, and the lobby tips when they are wanted.
  static void Enter();
  // The server selection, the account entry and the login, in this order.
  static void Leave();
  static cInternetLogin* New(engine::cBANKREAD** owner);
  static void Delete();
  static cInternetLogin* Current();

  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  engine::sTextStyle Style{};
  int32_t LoginState = -1;
  int32_t LoginStep = 0;
  ~cInternetLogin();
};

// Opens the login screens (the multiplayer menu's Internet choice).
void OpenInternetLogin();

// The developer switch "--internet-login": no movies, no title, the login screens at once. Reads the switch
// at argv[*index]; false when it is not this one.
bool ReadInternetLoginSwitch(int argc, char** argv, int* index);
// Set by the switch.
extern bool gInternetLoginStart;

}  // namespace client
