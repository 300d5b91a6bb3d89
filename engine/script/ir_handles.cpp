// The numbers that stand for engine objects in script words; numbers are never reused.
#include "engine/script/ir_handles.h"

#include <unordered_map>

namespace engine {
namespace {

struct Entry {
  void* object;
  IrObject kind;
};

struct Table {
  uint32_t next = 1;
  std::unordered_map<uint32_t, Entry> byHandle;
  std::unordered_map<void*, uint32_t> byObject;
};

Table& Handles() {
  static Table table;
  return table;
}

}  // namespace

uint32_t IrHandleOf(void* object, IrObject kind) {
  if (!object) return 0;
  Table& table = Handles();
  const auto found = table.byObject.find(object);
  if (found != table.byObject.end()) {
    if (table.byHandle[found->second].kind == kind) return found->second;
    // The memory of an object that went unforgotten now holds another kind: a new number.
    table.byHandle.erase(found->second);
    table.byObject.erase(found);
  }
  const uint32_t handle = table.next++;
  table.byHandle[handle] = {object, kind};
  table.byObject[object] = handle;
  return handle;
}

void* IrObjectOf(uint32_t handle, IrObject kind) {
  const Table& table = Handles();
  const auto found = table.byHandle.find(handle);
  return found != table.byHandle.end() && found->second.kind == kind ? found->second.object : nullptr;
}

std::vector<void*> IrObjectsOf(IrObject kind) {
  std::vector<void*> objects;
  for (const auto& [handle, entry] : Handles().byHandle) {
    if (entry.kind == kind) objects.push_back(entry.object);
  }
  return objects;
}

void IrForgetObject(void* object) {
  Table& table = Handles();
  const auto found = table.byObject.find(object);
  if (found == table.byObject.end()) return;
  table.byHandle.erase(found->second);
  table.byObject.erase(found);
}

}  // namespace engine
