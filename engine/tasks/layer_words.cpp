// Layer words held by address in the host's memory.
#include "engine/tasks/layer_words.h"

namespace engine {
namespace {

class cHOSTLAYERWORDS final : public cLAYERWORDS {
 public:
  cHOSTLAYERWORDS(sScrollRange* range, int32_t* value) : range_(range), value_(value) {}

  bool ReadRange(sScrollRange* range) override {
    if (!range_) return false;
    *range = *range_;
    range->Value = nullptr;
    return true;
  }
  bool ReadValue(int32_t* value) override {
    const int32_t* word = Word();
    if (word) *value = *word;
    return word != nullptr;
  }
  void WriteValue(int32_t value) override {
    if (int32_t* word = Word()) *word = value;
  }

 private:
  // A range's value pointer is read at every use, as the range's owner may move it.
  int32_t* Word() const { return range_ ? range_->Value : value_; }

  sScrollRange* range_;
  int32_t* value_;
};

}  // namespace

std::unique_ptr<cLAYERWORDS> HostLayerWords(sScrollRange* range, int32_t* value) {
  return std::make_unique<cHOSTLAYERWORDS>(range, value);
}

}  // namespace engine
