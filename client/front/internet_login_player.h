// The login's account entry: account, password and confirmation fields, the new-account switch and OK.
#pragma once

#include <array>
#include <cstdint>

#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
struct cPICLINK;
}  // namespace engine

namespace client {

constexpr uint32_t kLoginLabelId = 10099;
constexpr uint32_t kAccountFieldId = 11160;
constexpr uint32_t kOkId = 11150;
constexpr uint32_t kNewAccountId = 11151;
constexpr int32_t kLoginFields = 3;
constexpr size_t kLoginTextBytes = 50;

// Why a log-in is refused before any connection, in the order checked; kLoginChecked when nothing is wrong.
enum class eLoginCheck { kChecked, kNoServer, kNoAccount, kNoPassword, kBadAccount, kBadPassword, kDiffers };
eLoginCheck CheckLoginForm(int32_t chosenServer, const char* account, const char* password,
                           const char* confirmation, bool newAccount);

class cInternetLoginPlayer {
 public:
  static cInternetLoginPlayer* New(engine::cPICLINK** owner);
  static void Delete();
  static cInternetLoginPlayer* Current();

  // Field f becomes active: the input line continues its text.
  void MakeActive(int32_t field);
  void SwitchNewAccount();
  // The checks, then the link (login state 8); a refusal shows its message.
  void LogIn();

  engine::cPICLINK** Owner = nullptr;
  engine::sTextStyle Style{};
  // The account as typed, the password and the confirmation as shown, one not used, the password and the
  // confirmation as typed.
  std::array<std::array<char, kLoginTextBytes>, 6> Texts{};
  int32_t Active = -1;
  int32_t NewAccount = 0;
  std::array<engine::cLAYER*, kLoginFields> Fields{};
  std::array<engine::cLAYER*, kLoginFields> Cursors{};
  // The fields' names before them; the confirmation's only in new-account mode.
  std::array<engine::cLAYER*, kLoginFields> Labels{};
  engine::cLAYER* Ok = nullptr;
  engine::cLAYER* ConfirmLabel = nullptr;
  engine::cLAYER* Switch = nullptr;
  ~cInternetLoginPlayer();
};

}  // namespace client
