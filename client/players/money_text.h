// An amount as the panels print it: digits grouped by threes with commas, the sign before the first digit,
// right-aligned in 13 characters on request.
#pragma once

#include <cstdint>

namespace client {

class cMoneyText {
 public:
  cMoneyText(int64_t value, int pad);
  // Rebuilds the text only when the value changed.
  void SetValue(int64_t value);
  const char* GetText() const { return text_; }

 private:
  void Build();

  int64_t value_;
  int pad_;
  char text_[32] = {};
};

}  // namespace client
