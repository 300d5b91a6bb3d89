// The lists of local accounts kept in Save\Account.dat: the single-play list (cLocalSelectID), which leads to
// the single-player menu, and the LAN list (cSelectConnect), which leads to the LAN lobby. One design for
// both; each has its own instance, task and entry dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/text_style.h"
#include "engine/tasks/layer_words.h"

namespace engine {
class cBANKREAD;
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

// Control ids of the lists and their entry dialogs.
constexpr uint32_t kAccountNewId = 10010;
constexpr uint32_t kAccountDeleteId = 10011;
constexpr uint32_t kAccountLogInId = 10012;
constexpr uint32_t kAccountBackId = 10013;
constexpr uint32_t kAccountFirstRowId = 10020;
constexpr uint32_t kAccountScrollUpId = 10030;
constexpr uint32_t kAccountScrollDownId = 10031;
constexpr uint32_t kAccountThumbId = 10032;
constexpr uint32_t kAccountEntryOkId = 10040;
constexpr uint32_t kAccountEntryCancelId = 10041;
constexpr int32_t kAccountRows = 10;
// The bank entry of the lists' and dialogs' pictures.
constexpr uint32_t kAccountListEntry = 6;

enum class eAccountListKind { kSinglePlay, kLan };

class cAccountList {
 public:
  eAccountListKind Kind = eAccountListKind::kSinglePlay;
  engine::cBANKREAD** Owner = nullptr;
  engine::cPICLINK* Pictures = nullptr;
  std::vector<std::string> Names;
  std::array<engine::cLAYER*, kAccountRows> Rows{};
  engine::cLAYER* DeleteButton = nullptr;
  engine::cLAYER* LogInButton = nullptr;
  int32_t FirstRow = 0;
  int32_t Selected = -1;  // index into Names, or -1
  engine::sScrollRange Range{};
  std::string Chosen;
  engine::sTextStyle RowStyle{};
  engine::sTextStyle HeadingStyle{};
  // The file could not be read: it is left as it is until a name is added.
  bool KeepDamagedFile = false;

  // The range for the names now (0 to count - 10), the first row kept inside it.
  void RebuildRange();
  // The rows from the first visible one; nothing selected.
  void ShowRows();
  // Selects visible row r.
  void SelectRow(int32_t row);
  // A name was added: it is shown selected, in row 9 when the list scrolls.
  void ShowAddedName();
  ~cAccountList();
};

// The single-play list.
class cLocalSelectID {
 public:
  static cAccountList* New(engine::cBANKREAD** owner);
  static void Delete();
  static cAccountList* Current();
  static engine::cTASK* Task();
};

// The LAN list.
class cSelectConnect {
 public:
  static cAccountList* New(engine::cBANKREAD** owner);
  static void Delete();
  static cAccountList* Current();
  static engine::cTASK* Task();
};

// The open list of a kind, or null.
cAccountList* CurrentAccountList(eAccountListKind kind);

}  // namespace client
