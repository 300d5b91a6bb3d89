// The entry dialogs of the account lists: a new name typed, checked and added to the list that opened it
// (cLocalNewID for the single-play list, cNewAccount for the LAN list).
#pragma once

#include <cstdint>

#include "client/front/account_list.h"
#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// The longest name, in bytes.
constexpr size_t kAccountNameBytes = 20;

class cAccountEntry {
 public:
  eAccountListKind Kind = eAccountListKind::kSinglePlay;
  engine::cPICLINK** Owner = nullptr;  // the list's pictures
  engine::sTextStyle Style{};
  engine::cLAYER* TextLayer = nullptr;
  engine::cLAYER* CaretLayer = nullptr;
  int32_t Added = 0;
  ~cAccountEntry();
};

class cLocalNewID {
 public:
  static cAccountEntry* New(engine::cPICLINK** owner);
  static void Delete();
  static cAccountEntry* Current();
  static engine::cTASK* Task();
};

class cNewAccount {
 public:
  static cAccountEntry* New(engine::cPICLINK** owner);
  static void Delete();
  static cAccountEntry* Current();
  static engine::cTASK* Task();
};

// The entry dialog of a list's kind.
cAccountEntry* OpenAccountEntry(eAccountListKind kind, engine::cPICLINK** owner);

// A name is made of ASCII letters, digits, "_" and double-byte characters only.
bool IsAccountNameAllowed(const char* name);

}  // namespace client
