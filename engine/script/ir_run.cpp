// The script interpreter: one thread's byte code on its stack of 8-byte slots, every address checked.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/script/ir_machine.h"
#include "engine/script/ir_natives.h"

namespace engine {
namespace {

// Type word parts.
constexpr uint32_t kKindMask = 0xF;
// On a label's type this marks a native, which Call passes to CallNative; jumps refuse such
// labels.
constexpr uint32_t kExternal = 0x10;
// A slot with this bit holds a byte distance rather than a value; At resolves it to the slot at
// address + 8 + distance.
constexpr uint32_t kStackReference = 0x40;
// A struct's type word carries its element count in bits 8-19 and its element size in 4-byte units
// from bit 20 up (see opcode 0x11).
constexpr uint32_t kStruct = 0x80;
// Adding 3 turns a value kind into its reference kind (2 to 5, 3 to 6, 4 to 7). ToAddressValue,
// ToAddressVariable and opcode 0x43 rely on this spacing.
enum Kind : uint32_t {
  kInteger = 0,
  kLabel = 1,
  kIntegerVariable = 2,
  kString = 3,
  kLabelVariable = 4,
  kIntegerReference = 5,
  kStringVariable = 6,
  kLabelReference = 7,
};

// Label value bits of an external label.
constexpr uint32_t kNativeNumberMask = 0x3FFF;
// When set, bits 16-23 of the label's type give the native's minimum argument count.
constexpr uint32_t kCheckArgumentCount = 1u << 29;
// When set, the native also finds the argument count in the low byte of the thread's work word.
constexpr uint32_t kStackConvention = 1u << 30;
// When a native's result has the label kind and this bit set, the result gets an external label
// type that keeps the result's bits 16-23.
constexpr uint32_t kExternalResult = 1u << 31;

// Thrown by the checks to abort a run; IrRun returns its number as the run's answer.
struct Fault {
  int number;
};

enum class Family { kNumber, kText, kLabel };

// A popped operand after following a stack reference; slot is the referenced slot's address (0 when the value
// was not reached through a reference).
struct Operand {
  uint32_t value;
  uint32_t type;
  // Conversions that need a writable place, such as ToIntegerVariable on a plain integer, use this
  // slot address and fault when it is 0.
  uint32_t slot;
  uint32_t Kind() const { return type & kKindMask; }
  bool IsStruct() const { return type & kStruct; }
};

struct Word {
  uint32_t value;
  uint32_t type;
};

// The interpreter works on copies of the thread's ip and sp. CallNative and SwitchProgram write
// them back before calling out, and Save writes them back at the end of a run.
class Interpreter {
 public:
  Interpreter(cIRTHREAD* thread, IrClock clock, uint32_t limit, uint32_t stepLimit)
      : t_(*thread), ip_(thread->ip), sp_(thread->sp), clock_(clock), limit_(limit), stepsLeft_(stepLimit) {}

  int Run();
  // IrRun calls this after Run returns or throws, so after a fault the thread's ip and sp still
  // show how far execution got.
  void Save() {
    t_.ip = ip_;
    t_.sp = sp_;
  }

 private:
  // Memory.
  uint8_t* Bytes(uint32_t address, uint32_t size) {
    // Each memory access goes through the thread's Bytes check; a null result aborts with the
    // out-of-range error.
    uint8_t* bytes = t_.Bytes(address, size);
    if (!bytes) throw Fault{kIrErrorOutOfRange};
    return bytes;
  }
  uint32_t Read(uint32_t address) {
    uint32_t word;
    std::memcpy(&word, Bytes(address, 4), 4);
    return word;
  }
  void Write(uint32_t address, uint32_t word) { std::memcpy(Bytes(address, 4), &word, 4); }
  const char* Text(uint32_t address) {
    const char* text = t_.Text(address);
    if (!text) throw Fault{kIrErrorOutOfRange};
    return text;
  }
  // A zero address from the thread means no temporary storage was available.
  uint32_t Temporary(uint32_t size) {
    const uint32_t address = t_.Temporary(size);
    if (!address) throw Fault{kIrErrorOutOfRange};
    return address;
  }
  // Code bytes are read through the same bounds check as data, and ip_ advances past each byte
  // read.
  uint8_t Fetch() { return *Bytes(ip_++, 1); }
  Word FetchSlot() {
    // Literal operands sit in the code stream as whole 8-byte slots, value then type.
    Word slot{Read(ip_), Read(ip_ + 4)};
    ip_ += 8;
    return slot;
  }
  // kIrEndAddress is allowed as a target without a code check; Run treats reaching it as the
  // thread's end.
  void Jump(uint32_t address) {
    if (address != kIrEndAddress && !t_.program->Contains(address, 1)) throw Fault{kIrErrorOutOfRange};
    ip_ = address;
  }

  // The stack.
  static bool InStack(uint32_t address) {
    // A stack slot is an 8-byte-aligned address, relative to kIrThreadBase, from kIrStackLow up to
    // the bottom frame inclusive.
    return address >= kIrThreadBase + kIrStackLow && address <= kIrThreadBase + kIrBottomFrame &&
           (address - kIrThreadBase) % 8 == 0;
  }
  Word RawSlot(uint32_t address) { return {Read(address), Read(address + 4)}; }
  void Push(uint32_t value, uint32_t type) {
    // The stack grows downward. A push needs a whole free slot above kIrStackLow or the run fails
    // with a stack overflow.
    if (sp_ < kIrThreadBase + kIrStackLow + 8) throw Fault{kIrErrorStackOverflow};
    sp_ -= 8;
    Write(sp_, value);
    Write(sp_ + 4, type);
  }
  void Drop(uint32_t count) {
    // The live slot count is (bottom + 8 - sp_) / 8. With sp_ at the bottom frame that is 1, so
    // Drop(2) faults.
    if (count > (kIrThreadBase + kIrBottomFrame + 8 - sp_) / 8) throw Fault{kIrErrorOutOfRange};
    sp_ += count * 8;
  }
  Operand At(uint32_t address) {
    // Only live slots, at or below the top and within the stack, may be read. A reference's target
    // must be an aligned stack slot; the result loses the reference bit and records the target in
    // slot so it can be written back.
    if (address + 8 > kIrThreadBase + kIrBottomFrame + 8 || address < sp_) throw Fault{kIrErrorOutOfRange};
    const Word word = RawSlot(address);
    if (!(word.type & kStackReference)) return {word.value, word.type, 0};
    const uint32_t target = address + 8 + word.value;
    if (!InStack(target)) throw Fault{kIrErrorOutOfRange};
    const Word value = RawSlot(target);
    return {value.value, value.type & ~kStackReference, target};
  }
  Operand Peek() { return At(sp_); }
  Operand Pop() {
    Operand operand = Peek();
    sp_ += 8;
    return operand;
  }
  // Unlike Pop, this returns the slot as stored without following a reference; Return uses it for
  // the frame slot.
  Word PopRaw() {
    Drop(1);
    return RawSlot(sp_ - 8);
  }

  // Kinds 8-15 belong to no family and fault as out of range.
  static Family FamilyOf(const Operand& operand) {
    switch (operand.Kind()) {
      case kInteger:
      case kIntegerVariable:
      case kIntegerReference:
        return Family::kNumber;
      case kString:
      case kStringVariable:
        return Family::kText;
      case kLabel:
      case kLabelVariable:
      case kLabelReference:
        return Family::kLabel;
      default:
        throw Fault{kIrErrorOutOfRange};
    }
  }

  // Conversions.
  int32_t ToInteger(const Operand& a) {
    // Strings are parsed with ParseScriptNumber. For label kinds FamilyOf is called first, so a
    // kind outside the enum faults as out of range before error 12.
    if (a.IsStruct()) throw Fault{4};
    switch (a.Kind()) {
      case kInteger:
        return static_cast<int32_t>(a.value);
      case kIntegerVariable:
        return static_cast<int32_t>(Read(a.value));
      case kIntegerReference:
        return static_cast<int32_t>(Read(Read(a.value)));
      case kString:
        return ParseScriptNumber(Text(a.value));
      case kStringVariable:
        return ParseScriptNumber(Text(Read(a.value)));
      default:
        FamilyOf(a);
        throw Fault{12};
    }
  }
  // Returns the address of a 4-byte integer to write. A string is parsed into a fresh temporary
  // word, so writes through the result do not reach the string.
  uint32_t ToIntegerVariable(const Operand& a) {
    if (a.IsStruct()) throw Fault{5};
    switch (a.Kind()) {
      case kInteger:
        if (!a.slot) throw Fault{20};
        return a.slot;
      case kIntegerVariable:
        return a.value;
      case kIntegerReference:
        return Read(a.value);
      case kString:
      case kStringVariable: {
        const int32_t number = ToInteger(a);
        const uint32_t address = Temporary(4);
        Write(address, static_cast<uint32_t>(number));
        return address;
      }
      default:
        FamilyOf(a);
        throw Fault{13};
    }
  }
  // A text address and its type word (kind 3 with capacity in units of 4 bytes).
  Word ToString(const Operand& a) {
    if (a.IsStruct()) throw Fault{6};
    switch (FamilyOf(a)) {
      case Family::kNumber: {
        // A number is printed into a fresh 16-byte temporary, enough for any int32 with its sign
        // and terminator, and marked with capacity 4 units (16 bytes).
        const uint32_t address = Temporary(16);
        std::snprintf(reinterpret_cast<char*>(Bytes(address, 16)), 16, "%d", ToInteger(a));
        return {address, kString | (4u << 8)};
      }
      case Family::kText:
        // A literal string keeps its own type word and capacity. A string variable yields the
        // stored address with capacity 0, which StringCopy treats as unlimited.
        if (a.Kind() == kString) return {a.value, a.type};
        return {Read(a.value), kString};
      case Family::kLabel:
        break;
    }
    throw Fault{14};
  }
  Word ToLabel(const Operand& a) {
    if (a.IsStruct()) throw Fault{8};
    switch (a.Kind()) {
      case kLabel:
        return {a.value, a.type};
      case kLabelVariable:
        // A label is two words, so a label variable points at an 8-byte slot holding both value
        // and type.
        return RawSlot(a.value);
      case kLabelReference:
        return RawSlot(Read(a.value));
      default:
        throw Fault{FamilyOf(a) == Family::kNumber ? 16 : 17};
    }
  }
  // This parallels ToIntegerVariable for labels: a plain label is writable only when reached
  // through a reference. Numbers give error 18 and text error 19.
  uint32_t ToLabelVariable(const Operand& a) {
    if (a.IsStruct()) throw Fault{9};
    switch (a.Kind()) {
      case kLabel:
        if (!a.slot) throw Fault{21};
        return a.slot;
      case kLabelVariable:
        return a.value;
      case kLabelReference:
        return Read(a.value);
      default:
        throw Fault{FamilyOf(a) == Family::kNumber ? 18 : 19};
    }
  }
  // Yields a pointer word and its kind. A plain integer or label reached through a reference
  // becomes a variable pointing at its slot, and a reference kind is loaded and lowered by 3. For
  // example, kind 5 reads its stored address and gives kind 2.
  Word ToAddressValue(const Operand& a) {
    if (a.IsStruct()) return {a.value, a.type};
    switch (a.Kind()) {
      case kInteger:
        if (!a.slot) throw Fault{23};
        return {a.slot, kIntegerVariable};
      case kLabel:
        if (!a.slot) throw Fault{24};
        return {a.slot, kLabelVariable};
      case kIntegerVariable:
      case kString:
      case kLabelVariable:
        return {a.value, a.type};
      case kIntegerReference:
      case kStringVariable:
      case kLabelReference:
        return {Read(a.value), a.Kind() - 3};
      default:
        throw Fault{kIrErrorOutOfRange};
    }
  }
  // The address of the word to set and the variable's type word.
  Word ToAddressVariable(const Operand& a) {
    // Gives the address of the word holding a pointer and the reference kind that word must have.
    // A pointer kind (2, 3 or 4) must have been reached through a stack reference, and its slot is
    // reported with the kind raised by 3.
    if (a.IsStruct()) {
      if (!a.slot) throw Fault{26};
      return {a.slot, a.type};
    }
    switch (a.Kind()) {
      case kIntegerVariable:
      case kString:
      case kLabelVariable:
        if (!a.slot) throw Fault{25};
        return {a.slot, a.Kind() + 3};
      case kIntegerReference:
      case kStringVariable:
      case kLabelReference:
        return {a.value, a.Kind()};
      case kInteger:
      case kLabel:
        throw Fault{25};
      default:
        throw Fault{kIrErrorOutOfRange};
    }
  }
  // An argument converted by its own kind (calls and program switches); struct operators stay.
  Word ByKind(const Operand& a) {
    // Reference kinds are passed as variables holding their stored address, so the callee can
    // write through them. Other operands become plain values.
    if (a.IsStruct()) return {a.value, a.type};
    switch (FamilyOf(a)) {
      case Family::kNumber:
        if (a.Kind() == kIntegerReference) return {Read(a.value), kIntegerVariable};
        return {static_cast<uint32_t>(ToInteger(a)), kInteger};
      case Family::kText:
        return ToString(a);
      case Family::kLabel:
        if (a.Kind() == kLabelReference) return {Read(a.value), kLabelVariable};
        return ToLabel(a);
    }
    throw Fault{kIrErrorOutOfRange};
  }
  // An argument converted by a call's type byte.
  Word ByTypeByte(const Operand& a, uint8_t typeByte) {
    // Type bytes 1 and 4 both convert to text, and 0x80 requires a struct and passes it unchanged.
    switch (typeByte) {
      case 0x80:
        if (!a.IsStruct()) throw Fault{29};
        return {a.value, a.type};
      case 0:
        return {static_cast<uint32_t>(ToInteger(a)), kInteger};
      case 1:
      case 4:
        return ToString(a);
      case 2:
        return ToLabel(a);
      case 3:
        return {ToIntegerVariable(a), kIntegerVariable};
      case 5:
        return {ToLabelVariable(a), kLabelVariable};
      default:
        throw Fault{kIrErrorUnsupported};
    }
  }
  // Replaces count slots from the top, in place, by their conversion.
  void ConvertInPlace(uint32_t count, const uint8_t* typeBytes, uint32_t typed) {
    // The top slot is the last argument. With count 3, typed 2 and type bytes {x, y}, the top slot
    // uses y, the next uses x, and the deepest is converted by kind. Each converted pair
    // overwrites the slot itself, replacing any stack reference.
    if (count > (kIrThreadBase + kIrBottomFrame + 8 - sp_) / 8) throw Fault{kIrErrorOutOfRange};
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t address = sp_ + i * 8;
      const Operand a = At(address);
      // The typed arguments are the last ones, their type bytes in argument order.
      const Word word = i < typed ? ByTypeByte(a, typeBytes[typed - 1 - i]) : ByKind(a);
      Write(address, word.value);
      Write(address + 4, word.type);
    }
  }

  void IntegerAssign(uint8_t opcode);
  void StringCopy(bool append);
  void Call();
  void CallNative(const Word& label, uint32_t count, const uint8_t* typeBytes, uint32_t typed);
  int SwitchProgram(bool call);
  void Return(uint8_t opcode);
  void ApplyPending();

  cIRTHREAD& t_;
  uint32_t ip_;
  uint32_t sp_;
  IrClock clock_;
  uint32_t limit_;
  // Zero means no step limit, since Run decrements only a nonzero count. With a limit of 3, two
  // instructions run and the third step faults before its fetch.
  uint32_t stepsLeft_;
  // Set when a native paused the thread, so Run returns 0 right after the call.
  bool paused_ = false;
};

// The right operand is popped and the target stays on the stack, where the result is written.
// Opcode 0x1c, and any opcode not listed, computes AND.
void Interpreter::IntegerAssign(uint8_t opcode) {
  const uint32_t b = static_cast<uint32_t>(ToInteger(Pop()));
  const uint32_t address = ToIntegerVariable(Peek());
  const uint32_t a = Read(address);
  uint32_t result = 0;
  switch (opcode) {
    case 0x12:
      result = b;
      break;
    case 0x13:
      result = a * b;
      break;
    case 0x14:
    case 0x15: {
      if (b == 0) throw Fault{3};
      // Division is widened to 64 bits as in the binary operators. The shifts below mask the count
      // to 5 bits, and right shift keeps the sign, so -8 >> 1 gives -4.
      const int64_t x = static_cast<int32_t>(a), y = static_cast<int32_t>(b);
      result = static_cast<uint32_t>(opcode == 0x14 ? x / y : x % y);
      break;
    }
    case 0x16:
      result = a + b;
      break;
    case 0x17:
      result = a - b;
      break;
    case 0x18:
      result = static_cast<uint32_t>(static_cast<int32_t>(a) >> (b & 31));
      break;
    case 0x19:
      result = a << (b & 31);
      break;
    case 0x1a:
      result = a ^ b;
      break;
    case 0x1b:
      result = a | b;
      break;
    default:
      result = a & b;
      break;
  }
  Write(address, result);
}

void Interpreter::StringCopy(bool append) {
  // The source is copied into a std::string first, so the copy is unaffected when the source lies
  // inside the destination.
  const std::string source = Text(ToString(Pop()).value);
  const Word destination = ToString(Peek());
  const uint32_t capacity = (destination.type >> 8) * 4;
  const uint32_t current = append ? static_cast<uint32_t>(std::strlen(Text(destination.value))) : 0;
  uint32_t length = static_cast<uint32_t>(source.size());
  // Capacity 0 copies without a limit. With an 8-byte capacity, 5 bytes already there and source
  // "abcd" on append, 2 bytes plus a terminator are written; with 7 already there nothing is
  // written.
  if (capacity) {
    if (current + 1 >= capacity) return;  // no room left
    length = std::min(length, capacity - current - 1);
  }
  uint8_t* out = Bytes(destination.value + current, length + 1);
  std::memcpy(out, source.data(), length);
  out[length] = 0;
}

void Interpreter::ApplyPending() {
  // Pending changes queued by opcodes 0x33 and 0x34 are applied newest first; a nonzero kind byte
  // means a decrement.
  for (uint32_t i = t_.pendingCount; i-- > 0;) {
    const uint32_t address = t_.pendingAddress[i];
    Write(address, Read(address) + (t_.pendingKindByte[i] ? 0xFFFFFFFFu : 1u));
  }
  t_.pendingCount = 0;
}

void Interpreter::Return(uint8_t opcode) {
  // The frame slot pushed by Call holds the return address as its value and the argument count as
  // its type. Opcodes 0x0c and 0x0e pop a result, 0x0b returns 0, and 0x0d returns a label of the
  // instruction after the return. The frame and arguments are dropped and the result pushed in
  // their place.
  Operand value{};
  if (opcode == 0x0c || opcode == 0x0e) value = Pop();
  const Word frame = PopRaw();
  Drop(frame.type);
  switch (opcode) {
    case 0x0b:
      Push(0, kInteger);
      break;
    case 0x0d:
      Push(ip_, kLabel);
      break;
    default:
      Push(value.value, value.type);
      break;
  }
  Jump(frame.value);
}

void Interpreter::Call() {
  // The encoding is a count byte, a typed-count byte, then that many type bytes; the target label
  // was pushed above the arguments. work records the label value for natives and for CallNative's
  // result kind.
  const uint32_t count = Fetch();
  const uint32_t typed = Fetch();
  const uint8_t* typeBytes = typed ? Bytes(ip_, typed) : nullptr;
  ip_ += typed;
  if (typed > count) throw Fault{31};
  const Word label = ToLabel(Pop());
  t_.work = label.value;
  if (label.type & kExternal) {
    CallNative(label, count, typeBytes, typed);
    return;
  }
  ConvertInPlace(count, typeBytes, typed);
  Push(ip_, count);
  Jump(label.value);
}

void Interpreter::CallNative(const Word& label, uint32_t count, const uint8_t* typeBytes, uint32_t typed) {
  // Fails with error 31 when the label demands more arguments than were passed.
  if ((label.value & kCheckArgumentCount) && ((label.type >> 16) & 0xFF) > count) throw Fault{31};
  // count comes from one code byte, so at most 255 arguments fill words.
  uint32_t words[256];
  // Arguments are popped top first, so i runs downward and words[0] ends up as the first argument.
  // fromTop picks type bytes as in ConvertInPlace.
  for (uint32_t i = count; i-- > 0;) {
    const Operand a = Pop();
    const uint32_t fromTop = count - 1 - i;
    if (fromTop < typed) {
      const uint8_t typeByte = typeBytes[typed - 1 - fromTop];
      if (typeByte == 0x80) throw Fault{30};
      const Word word = ByTypeByte(a, typeByte);
      words[i] = word.value;
      continue;
    }
    if (a.IsStruct()) throw Fault{30};
    switch (FamilyOf(a)) {
      case Family::kNumber:
        words[i] = static_cast<uint32_t>(ToInteger(a));
        break;
      case Family::kText:
        words[i] = ToString(a).value;
        break;
      case Family::kLabel:
        words[i] = ToLabel(a).value;
        break;
    }
  }
  const IrNative native = IrFindNative(label.value & kNativeNumberMask);
  if (!native) throw Fault{kIrErrorUnsupported};
  // The thread's ip and sp are stored before the call and reloaded after it, so a native can read
  // and change them.
  t_.ip = ip_;
  t_.sp = sp_;
  if (label.value & kStackConvention) t_.work = (t_.work & ~0xFFu) | count;
  // nativeError is cleared before the call; a nonzero value after it aborts the run with that
  // number and is cleared again.
  t_.nativeError = 0;
  const uint32_t result = native(words, count);
  if (t_.nativeError) {
    const int error = t_.nativeError;
    t_.nativeError = 0;
    throw Fault{error};
  }
  // Bits 24-27 of work choose the result type. work holds the label value unless the native
  // changed it.
  uint32_t kind = (t_.work >> 24) & 0xF;
  // If the native paused the thread, nothing is pushed. The kind is kept in pendingKind and Run
  // returns 0.
  if (t_.pauseCount) {
    t_.pendingKind = kind;
    paused_ = true;
    return;
  }
  ip_ = t_.ip;
  sp_ = t_.sp;
  // Kinds above 6 fall back to 0, and kind 6 also gives an integer. For kind 2 with result
  // 0x80120000 the type becomes kLabel | kExternal | 0x00120000.
  if (kind > 6) kind = 0;
  static constexpr uint32_t kResultTypes[7] = {kInteger,        kString,         kLabel,  kIntegerReference,
                                               kStringVariable, kLabelReference, kInteger};
  uint32_t type = kResultTypes[kind];
  if (kind == 2 && (result & kExternalResult)) type = kLabel | kExternal | (result & 0x00FF0000u);
  Push(result, type);
}

int Interpreter::SwitchProgram(bool call) {
  // The program name is popped from above the arguments, and the arguments are converted by kind
  // where they lie. The thread state is then saved so the loader sees them. The new program
  // replaces any earlier one in loaded, and the answer tells the caller which action to take.
  const uint32_t count = Fetch();
  const std::string name = Text(ToString(Pop()).value);
  ConvertInPlace(count, nullptr, 0);
  cIRMACHINE* machine = t_.program->machine;
  if (call && machine->programs.size() >= kIrMaxPrograms) throw Fault{kIrErrorLoad};
  t_.ip = ip_;
  t_.sp = sp_;
  cIRPROGRAM* program = t_.LoadProgram(name.c_str(), count);
  if (!program) throw Fault{kIrErrorLoad};
  delete t_.loaded;
  t_.loaded = program;
  return call ? kIrCallProgram : kIrSwitch;
}

int Interpreter::Run() {
  for (;;) {
    const uint32_t at = ip_;
    // Each step checks in turn for the end address, the step limit and the code bounds, and only
    // then fetches an opcode.
    if (at == kIrEndAddress) return kIrEnded;
    if (stepsLeft_ && --stepsLeft_ == 0) throw Fault{kIrErrorRunaway};
    if (!t_.program->Contains(at, 1)) throw Fault{kIrErrorOutOfRange};
    const uint8_t opcode = Fetch();
    switch (opcode) {
      case 0x00:
        return kIrEnded;
      case 0x01:
      case 0x02:
      case 0x03:
      case 0x04:
      case 0x05: {
        // Opcodes 0x01-0x04 push that many literal slots. Opcode 0x05 reads the count from the
        // next byte and refuses zero.
        const uint32_t count = opcode == 0x05 ? Fetch() : opcode;
        if (count == 0) throw Fault{kIrErrorUnsupported};
        for (uint32_t i = 0; i < count; ++i) {
          const Word slot = FetchSlot();
          Push(slot.value, slot.type);
        }
        break;
      }
      case 0x06:
        Drop(1);
        // The yield drops a slot and returns 0 once the clock reaches limit. The signed difference
        // copes with wraparound: with limit 0xFFFFFFF0 and clock 0x10 the difference is 0x20, so
        // the run yields.
        if (clock_ && static_cast<int32_t>(clock_() - limit_) >= 0) return 0;
        break;
      case 0x07:
      case 0x08:
      case 0x09: {
        // The label is popped before any condition below it. 0x07 jumps when the value is zero,
        // and 0x09 jumps always. 0x08 decrements a variable and jumps while the result is nonzero,
        // so a variable holding 0 wraps to 0xFFFFFFFF and jumps.
        const Word label = ToLabel(Pop());
        if (label.type & kExternal) throw Fault{22};
        if (opcode == 0x09) {
          Jump(label.value);
        } else if (opcode == 0x07) {
          if (ToInteger(Pop()) == 0) Jump(label.value);
        } else {
          const uint32_t address = ToIntegerVariable(Pop());
          const uint32_t value = Read(address) - 1;
          Write(address, value);
          if (value) Jump(label.value);
        }
        break;
      }
      case 0x0a:
        Call();
        if (paused_) return 0;
        break;
      case 0x0b:
      case 0x0c:
      case 0x0d:
      case 0x0e:
        Return(opcode);
        break;
      case 0x0f:
      case 0x10:
        return SwitchProgram(opcode == 0x10);
      case 0x11: {
        // The index is on top and the struct below it. The unsigned compare makes negative indexes
        // fail. With 3 elements of size 2 units at address A, index 2 gives A + 16, typed by the
        // low 5 bits of the struct type.
        const uint32_t index = static_cast<uint32_t>(ToInteger(Pop()));
        const Operand s = Pop();
        if (!s.IsStruct()) throw Fault{10};
        if (index >= ((s.type >> 8) & 0xFFF)) throw Fault{11};
        Push(s.value + index * (s.type >> 20) * 4, s.type & 0x1F);
        break;
      }
      case 0x12:
      case 0x13:
      case 0x14:
      case 0x15:
      case 0x16:
      case 0x17:
      case 0x18:
      case 0x19:
      case 0x1a:
      case 0x1b:
      case 0x1c:
        IntegerAssign(opcode);
        break;
      case 0x1d:
      case 0x1e:
      case 0x1f:
      case 0x20:
      case 0x21:
      case 0x22:
      case 0x23:
      case 0x24:
      case 0x25:
      case 0x26:
      case 0x27:
      case 0x28:
      case 0x29:
      case 0x2a:
      case 0x2b:
      case 0x2c:
      case 0x2d:
      case 0x2e: {
        // The right operand is on top. Logical operators and comparisons give 0 or 1, comparisons
        // are signed, and right shift keeps the sign.
        const int32_t b = ToInteger(Pop());
        const int32_t a = ToInteger(Pop());
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
        uint32_t result = 0;
        switch (opcode) {
          case 0x1d:
            result = a && b;
            break;
          case 0x1e:
            result = a || b;
            break;
          case 0x1f:
            result = ua | ub;
            break;
          case 0x20:
            result = ua ^ ub;
            break;
          case 0x21:
            result = ua & ub;
            break;
          case 0x22:
            result = a == b;
            break;
          case 0x23:
            result = a != b;
            break;
          case 0x24:
            result = a < b;
            break;
          case 0x25:
            result = a <= b;
            break;
          case 0x26:
            result = a > b;
            break;
          case 0x27:
            result = a >= b;
            break;
          case 0x28:
            result = static_cast<uint32_t>(a >> (ub & 31));
            break;
          case 0x29:
            result = ua << (ub & 31);
            break;
          case 0x2a:
            result = ua + ub;
            break;
          case 0x2b:
            result = ua - ub;
            break;
          case 0x2c:
            result = ua * ub;
            break;
          default: {
            if (b == 0) throw Fault{3};
            const int64_t x = a, y = b;  // INT_MIN / -1 wraps instead of trapping
            result = static_cast<uint32_t>(opcode == 0x2d ? x / y : x % y);
            break;
          }
        }
        Push(result, kInteger);
        break;
      }
      case 0x2f:
        // 0x2f gives the bitwise complement and 0x30 the logical not.
        Push(~static_cast<uint32_t>(ToInteger(Pop())), kInteger);
        break;
      case 0x30:
        Push(ToInteger(Pop()) == 0, kInteger);
        break;
      case 0x31:
      case 0x32: {
        // The variable is changed in place and stays on the stack.
        const uint32_t address = ToIntegerVariable(Peek());
        Write(address, Read(address) + (opcode == 0x31 ? 1u : 0xFFFFFFFFu));
        break;
      }
      case 0x33:
      case 0x34: {
        const uint32_t address = ToIntegerVariable(Peek());
        // Queues the change until opcode 0x35. At most kIrMaxPending changes may wait, and kind
        // byte 4 marks a decrement.
        if (t_.pendingCount >= kIrMaxPending) throw Fault{kIrErrorOutOfRange};
        t_.pendingAddress[t_.pendingCount] = address;
        t_.pendingKindByte[t_.pendingCount++] = opcode == 0x33 ? 0 : 4;
        break;
      }
      case 0x35:
        ApplyPending();
        break;
      case 0x36:
        // Negation is done unsigned, so INT_MIN stays INT_MIN.
        Push(0u - static_cast<uint32_t>(ToInteger(Pop())), kInteger);
        break;
      case 0x37:
      case 0x38:
        StringCopy(opcode == 0x38);
        break;
      case 0x39: {
        // The right operand is popped first. For "ab" + "cde" the result takes 6 bytes in a
        // temporary, with capacity (6 + 3) / 4 = 2 units.
        const std::string b = Text(ToString(Pop()).value);
        const std::string joined = Text(ToString(Pop()).value) + b;
        const uint32_t size = static_cast<uint32_t>(joined.size()) + 1;
        const uint32_t address = Temporary(size);
        std::memcpy(Bytes(address, size), joined.c_str(), size);
        Push(address, kString | (((size + 3) / 4) << 8));
        break;
      }
      case 0x3a:
      case 0x3b:
      case 0x3c:
      case 0x3d:
      case 0x3e:
      case 0x3f: {
        const std::string b = Text(ToString(Pop()).value);
        // strcmp compares left with right, and opcodes 0x3a-0x3f test ==, !=, <, <=, > and >= in
        // that order.
        const int order = std::strcmp(Text(ToString(Pop()).value), b.c_str());
        static constexpr bool (*kTests[6])(int) = {
            [](int o) { return o == 0; }, [](int o) { return o != 0; }, [](int o) { return o < 0; },
            [](int o) { return o <= 0; }, [](int o) { return o > 0; },  [](int o) { return o >= 0; }};
        Push(kTests[opcode - 0x3a](order), kInteger);
        break;
      }
      case 0x40: {
        const Word b = ToLabel(Pop());
        const uint32_t address = ToLabelVariable(Peek());
        // Both label words go into the variable's 8-byte slot.
        Write(address, b.value);
        Write(address + 4, b.type);
        break;
      }
      case 0x41:
      case 0x42: {
        const Word b = ToLabel(Pop());
        const Word a = ToLabel(Pop());
        // Labels are equal only when both words match, so an external label never equals a script
        // label with the same value.
        const bool equal = a.value == b.value && a.type == b.type;
        Push(opcode == 0x41 ? equal : !equal, kInteger);
        break;
      }
      case 0x43: {
        const Word b = ToAddressValue(Pop());
        const Word a = ToAddressVariable(Peek());
        // Struct pointers need identical type words, and both words are written. Other pointers
        // need the value kind + 3 to equal the variable's reference kind.
        if ((a.type & kStruct) || (b.type & kStruct)) {
          if (a.type != b.type) throw Fault{27};
          Write(a.value, b.value);
          Write(a.value + 4, b.type);
        } else {
          if ((b.type & kKindMask) + 3 != (a.type & kKindMask)) throw Fault{28};
          Write(a.value, b.value);
        }
        break;
      }
      case 0x44:
      case 0x45: {
        const uint32_t b = static_cast<uint32_t>(ToInteger(Pop()));
        const Word a = ToAddressVariable(Peek());
        // 0x44 and 0x45 add or subtract a raw byte count to the stored pointer, unscaled; 0x46 and
        // 0x47 push a new pointer instead.
        Write(a.value, Read(a.value) + (opcode == 0x44 ? b : 0u - b));
        break;
      }
      case 0x46:
      case 0x47: {
        const uint32_t b = static_cast<uint32_t>(ToInteger(Pop()));
        const Word a = ToAddressValue(Pop());
        Push(a.value + (opcode == 0x46 ? b : 0u - b), a.type);
        break;
      }
      case 0x48: {
        const uint8_t subKind = Fetch();
        // Skips data embedded in the code. Subkind 0 has a 2-byte little-endian length followed by
        // that many bytes, so 05 00 and five bytes advance ip_ by 7. Subkind 1 is a fixed 6 bytes.
        // The range is checked before skipping.
        if (subKind == 0) {
          const uint8_t* bytes = Bytes(ip_, 2);
          const uint32_t length = bytes[0] | (bytes[1] << 8);
          Bytes(ip_, 2 + length);
          ip_ += 2 + length;
        } else if (subKind == 1) {
          Bytes(ip_, 6);
          ip_ += 6;
        } else {
          throw Fault{kIrErrorUnsupported};
        }
        break;
      }
      case 0x49:
        throw Fault{kIrErrorDevelopmentStop};
      default:
        throw Fault{kIrErrorUnsupported};
    }
  }
}

}  // namespace

int IrRun(cIRTHREAD* thread, IrClock clock, uint32_t limit, uint32_t stepLimit) {
  // A thread that is already running is not re-entered; the call returns 0 at once.
  if (thread->running) return 0;
  thread->running = true;
  Interpreter interpreter(thread, clock, limit, stepLimit);
  int answer;
  try {
    answer = interpreter.Run();
  } catch (const Fault& fault) {
    answer = fault.number;
  }
  interpreter.Save();
  thread->running = false;
  return answer;
}

}  // namespace engine
