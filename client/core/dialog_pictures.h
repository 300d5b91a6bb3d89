// The picture plans of the play dialogs in the calculator, extern and interface banks: each list a frame per
// picture, each frame a panel at its place in the dialog.
#pragma once

#include <array>
#include <cstdint>

#include "client/core/startup_banks.h"

namespace client {

constexpr uint32_t kCaculatorEntries = 13;
constexpr uint32_t kExternEntries = 3;
// Up to the last character's Cancel picture list (72 + 2 x 17).
constexpr uint32_t kInterfaceEntries = 107;

extern const std::array<sBankEntryPlan, kCaculatorEntries> kCaculatorPlan;
extern const std::array<sBankEntryPlan, kExternEntries> kExternPlan;
extern const std::array<sBankEntryPlan, kInterfaceEntries> kInterfacePlan;

}  // namespace client
