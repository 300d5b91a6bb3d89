// The money text's grouping and padding.
#include "client/players/money_text.h"

#include <cstring>

namespace client {

namespace {

constexpr size_t kPaddedWidth = 13;

}  // namespace

cMoneyText::cMoneyText(int64_t value, int pad) : value_(value), pad_(pad) {
  Build();
}

void cMoneyText::SetValue(int64_t value) {
  if (value == value_) return;
  value_ = value;
  Build();
}

void cMoneyText::Build() {
  // Digits from the right, with a comma after every third; the magnitude of the lowest value fits unsigned.
  uint64_t magnitude = value_ < 0 ? 0 - static_cast<uint64_t>(value_) : static_cast<uint64_t>(value_);
  char reversed[sizeof text_];
  size_t length = 0;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) reversed[length++] = ',';
    reversed[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (value_ < 0) reversed[length++] = '-';
  size_t at = 0;
  if (pad_ == 1) {
    while (at + length < kPaddedWidth) text_[at++] = ' ';
  }
  for (size_t i = 0; i < length; ++i) text_[at++] = reversed[length - 1 - i];
  text_[at] = 0;
}

}  // namespace client
