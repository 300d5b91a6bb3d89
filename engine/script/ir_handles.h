// Numbers that stand for engine objects in script words: a script holds no pointer, and a number that names
// nothing of the kind asked for gives null.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class IrObject : uint8_t {
  kTimer,
  kThread,
  kProgram,
  kTask,
  kFont,
  kLayer,
  kStyle,
  kBank,
  kSound,
  kMovie,
  kBankMaker
};

// The object's number (the same one while it lives); 0 for null.
uint32_t IrHandleOf(void* object, IrObject kind);
// The object a number names when it is of that kind; else null.
void* IrObjectOf(uint32_t handle, IrObject kind);
// The live objects of a kind.
std::vector<void*> IrObjectsOf(IrObject kind);
// Forgets an object that goes away.
void IrForgetObject(void* object);

}  // namespace engine
