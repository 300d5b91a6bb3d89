// A tiny assembler for script programs (bytes from the instruction table, labels and data references
// relocated by the loader) and a machine to load and run them on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/sys_event.h"
#include "engine/script/ir_machine.h"

namespace engine::test {

// Type words of the slots the tests push.
constexpr uint32_t kTypeInteger = 0, kTypeLabel = 1, kTypeIntegerVariable = 2, kTypeString = 3;
constexpr uint32_t kTypeLabelVariable = 4, kTypeExternal = 0x11, kTypeStackReference = 0x40;

class IrAssembler {
 public:
  IrAssembler& Op(uint8_t opcode);
  IrAssembler& Bytes(std::initializer_list<uint8_t> bytes);
  // Pushes one slot (opcode 0x01).
  IrAssembler& Slot(uint32_t value, uint32_t type);
  IrAssembler& Int(int32_t value) { return Slot(static_cast<uint32_t>(value), kTypeInteger); }
  // Pushes a code label defined by Mark (before or after).
  IrAssembler& Label(const std::string& name);
  // Pushes a slot whose value is the address of a data offset.
  IrAssembler& DataSlot(uint32_t offset, uint32_t type);
  // Pushes an external label for a native.
  IrAssembler& Native(uint32_t number, uint32_t flags = 0, uint32_t declared = 0) {
    return Slot(number | flags, kTypeExternal | (declared << 16));
  }
  // Call with n arguments and the given type bytes.
  IrAssembler& Call(uint8_t count, std::initializer_list<uint8_t> types = {});
  IrAssembler& Mark(const std::string& name);
  uint32_t Here() const { return static_cast<uint32_t>(code_.size()); }
  // The script address of a mark once loaded.
  uint32_t Address(const std::string& name) const { return kIrCodeBase + marks_.at(name); }

  uint32_t DataInt(int32_t value);
  uint32_t DataText(const std::string& text, uint32_t capacity = 0);

  // The program file image; entry is the main thread's label (empty: offset 0).
  std::vector<uint8_t> Image(uint32_t flags = 0, const std::string& entry = "") const;

 private:
  std::vector<uint8_t> code_;
  std::vector<uint8_t> data_;
  std::map<std::string, uint32_t> marks_;
  std::vector<std::pair<uint32_t, std::string>> labelUses_;
  std::vector<uint32_t> dataUses_;
};

// A machine (made by the test once the engine's clock is there) and its program's main thread.
class IrRunner {
 public:
  // Loads an image as the machine's only program; false when refused.
  bool Load(const std::vector<uint8_t>& image);
  cIRPROGRAM* Program() const { return machine_->Top(); }
  cIRTHREAD* Main() const { return Program()->threads.at(0); }
  // Runs the main thread once (as the scheduler would, with the current program and thread set).
  int Run(uint32_t stepLimit = 100000);
  int32_t DataInt(uint32_t offset) const;
  std::string DataText(uint32_t offset) const;
  // The value and type word of the main thread's top slot.
  uint32_t TopValue() const;
  uint32_t TopType() const;
  // Text at a script address of the main thread.
  std::string TextAt(uint32_t address) const;

  std::unique_ptr<cIRMACHINE> machine_;
};

class ScriptFixture : public ::testing::Test, public IrRunner {
 protected:
  ScriptFixture();
  ~ScriptFixture() override;
  using IrRunner::Run;  // not the test's own Run

  std::unique_ptr<cSYSEVENT> clock_;
};

}  // namespace engine::test
