// A tiny assembler for script programs and a machine to run them on.
#include "engine/tests/script_fixture.h"

#include <algorithm>
#include <cstring>

#include "engine/script/ir_program_file.h"

namespace engine::test {
namespace {

// Writes the low byte first: 0x11223344 becomes 44 33 22 11.
void Append32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

IrAssembler& IrAssembler::Op(uint8_t opcode) {
  code_.push_back(opcode);
  return *this;
}

IrAssembler& IrAssembler::Bytes(std::initializer_list<uint8_t> bytes) {
  code_.insert(code_.end(), bytes);
  return *this;
}

// A slot is 9 bytes: 0x01, the value, then the type word. The value starts one byte in, which is
// why Label and DataSlot record Here() + 1.
IrAssembler& IrAssembler::Slot(uint32_t value, uint32_t type) {
  code_.push_back(0x01);
  Append32(&code_, value);
  Append32(&code_, type);
  return *this;
}

IrAssembler& IrAssembler::Label(const std::string& name) {
  // The value is a placeholder 0 that Image overwrites with the mark's code offset, so a mark may
  // come before or after its use. An unknown name makes marks_.at throw in Image.
  labelUses_.emplace_back(Here() + 1, name);
  return Slot(0, kTypeLabel);
}

IrAssembler& IrAssembler::DataSlot(uint32_t offset, uint32_t type) {
  // The value stays the raw data offset, and Image lists its position against the data area so the
  // loader can relocate it.
  dataUses_.push_back(Here() + 1);
  return Slot(offset, type);
}

// Emits 0x0a, the argument count, the number of type bytes, then those bytes: Call(1, {3}) gives
// 0a 01 01 03.
IrAssembler& IrAssembler::Call(uint8_t count, std::initializer_list<uint8_t> types) {
  code_.push_back(0x0a);
  code_.push_back(count);
  code_.push_back(static_cast<uint8_t>(types.size()));
  code_.insert(code_.end(), types);
  return *this;
}

IrAssembler& IrAssembler::Mark(const std::string& name) {
  // Marking a name again moves it to the later offset.
  marks_[name] = Here();
  return *this;
}

uint32_t IrAssembler::DataInt(int32_t value) {
  const uint32_t offset = static_cast<uint32_t>(data_.size());
  Append32(&data_, static_cast<uint32_t>(value));
  return offset;
}

// Reserves max(capacity, length + 1) zero bytes, then pads to 4: "ab" takes 4, "0123456789" takes
// 12 and ("", 8) takes 8. A capacity below the text length is ignored, and every data item starts
// at a multiple of 4.
uint32_t IrAssembler::DataText(const std::string& text, uint32_t capacity) {
  const uint32_t offset = static_cast<uint32_t>(data_.size());
  data_.insert(data_.end(), text.begin(), text.end());
  data_.resize(offset + std::max<size_t>(capacity, text.size() + 1), 0);
  while (data_.size() % 4) data_.push_back(0);
  return offset;
}

std::vector<uint8_t> IrAssembler::Image(uint32_t flags, const std::string& entry) const {
  // Patches a copy, so Image stays const and can be called again.
  std::vector<uint8_t> code = code_;
  std::vector<uint8_t> relocations;
  for (const auto& [at, name] : labelUses_) {
    const uint32_t target = marks_.at(name);
    std::memcpy(code.data() + at, &target, 4);
    // The patched position sits in the low bits, the area holding it at bit 28, and the area it
    // points into at bit 30; both areas are code here.
    Append32(&relocations, at | (kIrAreaCode << 28) | (kIrAreaCode << 30));
  }
  for (const uint32_t at : dataUses_) Append32(&relocations, at | (kIrAreaCode << 28) | (kIrAreaData << 30));
  sIrProgramHeader header{};
  header.magic = kIrMagic;
  header.flags = flags;
  // An empty entry starts at the first instruction; any other name must be marked or marks_.at
  // throws.
  header.entry = entry.empty() ? 0 : marks_.at(entry);
  header.dataOffset = sizeof header;
  header.dataSize = static_cast<uint32_t>(data_.size());
  header.codeOffset = header.dataOffset + header.dataSize;
  header.codeSize = static_cast<uint32_t>(code.size());
  header.relocationOffset = header.codeOffset + header.codeSize;
  header.relocationSize = static_cast<uint32_t>(relocations.size());
  std::vector<uint8_t> image(header.relocationOffset + relocations.size());
  std::memcpy(image.data(), &header, sizeof header);
  std::copy(data_.begin(), data_.end(), image.begin() + header.dataOffset);
  std::copy(code.begin(), code.end(), image.begin() + header.codeOffset);
  std::copy(relocations.begin(), relocations.end(), image.begin() + header.relocationOffset);
  return image;
}

// The clock is built in the initializer list and the machine only in the body, so the machine is
// created once the clock exists.
ScriptFixture::ScriptFixture() : clock_(std::make_unique<cSYSEVENT>()) {
  machine_ = std::make_unique<cIRMACHINE>();
}

ScriptFixture::~ScriptFixture() {
  // Members of the derived class are destroyed before its IrRunner base. Without these resets,
  // clock_ would go while machine_ still lived.
  machine_.reset();
  clock_.reset();
}

// A refused image leaves the machine's programs untouched. An accepted one replaces all of them
// and becomes the program Top returns.
bool IrRunner::Load(const std::vector<uint8_t>& image) {
  auto program = std::make_unique<cIRPROGRAM>(machine_.get());
  if (!program->Load(image.data(), static_cast<uint32_t>(image.size()), nullptr)) return false;
  machine_->programs.clear();
  return machine_->Push(std::move(program));
}

int IrRunner::Run(uint32_t stepLimit) {
  // The globals are cleared after the run, so nothing later sees this thread as current.
  gIrCurrentProgram = Program();
  gIrCurrentThread = Main();
  const int answer = IrRun(Main(), nullptr, 0, stepLimit);
  gIrCurrentProgram = nullptr;
  gIrCurrentThread = nullptr;
  return answer;
}

int32_t IrRunner::DataInt(uint32_t offset) const {
  int32_t value;
  std::memcpy(&value, Program()->data.data() + offset, 4);
  return value;
}

std::string IrRunner::DataText(uint32_t offset) const {
  return reinterpret_cast<const char*>(Program()->data.data() + offset);
}

uint32_t IrRunner::TopValue() const {
  uint32_t value;
  // Stack slots are 8 bytes, with the value at sp and the type word at sp + 4.
  std::memcpy(&value, Main()->Bytes(Main()->sp, 4), 4);
  return value;
}

uint32_t IrRunner::TopType() const {
  uint32_t value;
  std::memcpy(&value, Main()->Bytes(Main()->sp + 4, 4), 4);
  return value;
}

std::string IrRunner::TextAt(uint32_t address) const {
  // A null from Text becomes "(none)", so a failed check prints readably instead of building a
  // string from null.
  const char* text = Main()->Text(address);
  return text ? text : "(none)";
}

}  // namespace engine::test
