// The build dialog: what the local player builds on the lot his character stands beside.
#pragma once

#include <array>
#include <cstdint>

#include "client/players/money_text.h"
#include "engine/display/text_style.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cBuildDialog {
 public:
  static constexpr int kChoices = 3;
  static constexpr uint32_t kChoiceIds = 7500, kOkId = 7510, kCancelId = 7511, kTitleId = 7540;

  // The costs and the choices offered from the lot as it stands now; with select the default choice too.
  void Refresh(int select);
  void Select(int32_t choice);

  int32_t Lot = -1;
  engine::sTextStyle Style{};
  std::array<cMoneyText, kChoices> Costs{cMoneyText(0, 1), cMoneyText(0, 1), cMoneyText(0, 1)};
  std::array<int64_t, kChoices> CostValues{};
  std::array<engine::cLAYER*, kChoices> ChoiceLayers{};
  std::array<int32_t, kChoices> Kinds{-1, -1, -1};
  std::array<int32_t, kChoices> Offered{};
  int32_t Selection = -1;
  int32_t PriceIndex = 1;
  engine::cTASK* Task = nullptr;
};

// Opens the build dialog for the lot (a map object index) unless it is open.
void OpenBuildDialog(int32_t lot);
cBuildDialog* CurrentBuildDialog();

}  // namespace client
