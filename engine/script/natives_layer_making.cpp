// Natives 280-295: layers made or reset. Each takes a layer to reset (0: a new layer of the current task)
// and returns it; pictures are bank references of the current task's bank; the words a layer reads and
// writes stay in script memory, named by their script address.
#include <memory>
#include <string>

#include "engine/script/ir_format.h"
#include "engine/script/ir_handles.h"
#include "engine/script/ir_layer_words.h"
#include "engine/script/ir_machine.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"

namespace engine {
namespace {

// The layer of the first word, reset, or a new one of the current task; null fails the call.
cLAYER* Target(const uint32_t* words, uint32_t count) {
  const uint32_t handle = IrWord(words, count, 0);
  if (handle) {
    cLAYER* layer = IrLayerArgument(handle);
    if (layer) layer->Reset();
    return layer;
  }
  cTASK* task = IrTaskArgument(0);
  cLAYER* layer = task ? task->NewLayer() : nullptr;
  if (task && !layer) IrFail(kIrErrorNoObject);
  return layer;
}

uint32_t Result(cLAYER* layer) {
  return IrHandleOf(layer, IrObject::kLayer);
}

void* Picture(cLAYER* layer, const uint32_t* words, uint32_t count, uint32_t index) {
  return IrBankPicture(layer->Task, IrWord(words, count, index));
}

uint32_t DeleteLayer(const uint32_t* words, uint32_t count) {
  if (cLAYER* layer = IrLayerArgument(IrWord(words, count, 0))) {
    IrForgetObject(layer);
    layer->Task->DeleteLayer(layer);
  }
  return 0;
}

uint32_t NewLayer(const uint32_t* words, uint32_t count) {
  return Result(Target(words, count));
}

// (layer, picture)
uint32_t SetPicture(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  return layer ? Result(layer->SetPicture(Picture(layer, words, count, 1))) : 0;
}

// (layer, id, normal, hover, pressed)
template <bool kDrag>
uint32_t SetButton(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  void* normal = Picture(layer, words, count, 2);
  void* hover = Picture(layer, words, count, 3);
  void* pressed = Picture(layer, words, count, 4);
  const uint32_t id = IrWord(words, count, 1);
  return Result(kDrag ? layer->SetDragButton(id, normal, hover, pressed)
                      : layer->SetButton(id, normal, hover, pressed));
}

// (layer, rate, mode, picture, second picture)
uint32_t SetFlash(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetFlash(IrInt(words, count, 1), IrWord(words, count, 2),
                                Picture(layer, words, count, 3), Picture(layer, words, count, 4)));
}

// (layer, rate, mode, colour, picture)
uint32_t SetColourFlash(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetColourFlash(IrInt(words, count, 1), IrWord(words, count, 2), IrWord(words, count, 3),
                                      Picture(layer, words, count, 4)));
}

// (layer, rate, pictures 1-3)
uint32_t SetCycle(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetCycle(IrInt(words, count, 1), Picture(layer, words, count, 2),
                                Picture(layer, words, count, 3), Picture(layer, words, count, 4)));
}

// (layer, x, y, width, height, fill mode, colour)
uint32_t SetBox(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetBox(IrInt(words, count, 1), IrInt(words, count, 2), IrInt(words, count, 3),
                              IrInt(words, count, 4), IrWord(words, count, 5), IrWord(words, count, 6)));
}

// (layer, id, range, direction, normal, hover, pressed)
uint32_t SetStepButton(const uint32_t* words, uint32_t count) {
  std::unique_ptr<cLAYERWORDS> range;
  if (!IrLayerWords(IrWord(words, count, 2), 0, &range)) return 0;
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  void* normal = Picture(layer, words, count, 4);
  void* hover = Picture(layer, words, count, 5);
  void* pressed = Picture(layer, words, count, 6);
  return Result(layer->SetStepButton(IrWord(words, count, 1), std::move(range), IrWord(words, count, 3),
                                     normal, hover, pressed));
}

// (layer, id, range, normal, hover, pressed)
uint32_t SetScrollThumb(const uint32_t* words, uint32_t count) {
  std::unique_ptr<cLAYERWORDS> range;
  if (!IrLayerWords(IrWord(words, count, 2), 0, &range)) return 0;
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  void* normal = Picture(layer, words, count, 3);
  void* hover = Picture(layer, words, count, 4);
  void* pressed = Picture(layer, words, count, 5);
  return Result(layer->SetScrollThumb(IrWord(words, count, 1), std::move(range), normal, hover, pressed));
}

// (layer, id, 0/1 word, off picture, on picture)
uint32_t SetCheckBox(const uint32_t* words, uint32_t count) {
  std::unique_ptr<cLAYERWORDS> word;
  if (!IrLayerWords(0, IrWord(words, count, 2), &word)) return 0;
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  void* off = Picture(layer, words, count, 3);
  void* on = Picture(layer, words, count, 4);
  return Result(layer->SetCheckBox(IrWord(words, count, 1), std::move(word), off, on));
}

// A format text, or null for 0.
const char* Format(uint32_t address) {
  return address ? IrTextArgument(address) : nullptr;
}

// (layer, x, y, advance, digit pictures, value word, format or 0)
uint32_t SetDigits(const uint32_t* words, uint32_t count) {
  std::unique_ptr<cLAYERWORDS> value;
  if (!IrLayerWords(0, IrWord(words, count, 5), &value)) return 0;
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetDigits(IrInt(words, count, 1), IrInt(words, count, 2), IrInt(words, count, 3),
                                 Picture(layer, words, count, 4), std::move(value),
                                 Format(IrWord(words, count, 6))));
}

// (layer, x, y, value word, format or 0)
uint32_t SetNumber(const uint32_t* words, uint32_t count) {
  std::unique_ptr<cLAYERWORDS> value;
  if (!IrLayerWords(0, IrWord(words, count, 3), &value)) return 0;
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  return Result(layer->SetNumber(IrInt(words, count, 1), IrInt(words, count, 2), std::move(value),
                                 Format(IrWord(words, count, 4))));
}

// (layer, x, y, format, arguments...): the layer keeps its own copy of the text.
uint32_t SetText(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  const std::string text =
      IrFormat(IrTextArgument(IrWord(words, count, 3)), words + 4, count > 4 ? count - 4 : 0);
  return Result(layer->SetText(IrInt(words, count, 1), IrInt(words, count, 2), text.c_str()));
}

// (layer, x, y, width, first line, last line, text): no lines leave the layer reset and done.
uint32_t SetWrappedText(const uint32_t* words, uint32_t count) {
  cLAYER* layer = Target(words, count);
  if (!layer) return 0;
  const std::string lines = layer->WrapText(IrInt(words, count, 3), IrInt(words, count, 4), IrInt(words, count, 5),
                                            IrTextArgument(IrWord(words, count, 6)));
  if (lines.empty()) {
    layer->State = kLayerDone;
    return Result(layer);
  }
  return Result(layer->SetText(IrInt(words, count, 1), IrInt(words, count, 2), lines.c_str()));
}

constexpr IrNative kLayerMakingFunctions[] = {
    &DeleteLayer,    &NewLayer,    &SetPicture,     &SetButton<false>, &SetButton<true>, &SetStepButton,
    &SetScrollThumb, &SetCheckBox, &SetFlash,       &SetColourFlash,   &SetCycle,        &SetBox,
    &SetDigits,      &SetText,     &SetWrappedText, &SetNumber,
};
static_assert(sizeof kLayerMakingFunctions / sizeof kLayerMakingFunctions[0] == 16);

}  // namespace

const sIrNativeModule kIrLayerMakingNatives = {280, 16, kLayerMakingFunctions};

}  // namespace engine
