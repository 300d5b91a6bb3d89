// The plans of the program's start-up banks (client/core/startup_banks.h), entry by entry.
#pragma once

#include <span>

#include "client/core/startup_banks.h"
#include "tools/picture_plans.h"

namespace tools {

// The entries of the start-up bank, in their order; empty for a bank of no plan.
std::span<const sBankEntryPlan> StartupBankPlan(const client::sStartupBank& bank);

}  // namespace tools
