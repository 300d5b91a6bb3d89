// The native modules the engine binds, by their first number.
#pragma once

#include "engine/script/ir_natives.h"

namespace engine {

extern const sIrNativeModule kIrSystemNatives;  // 100-118 machine and system

}  // namespace engine
