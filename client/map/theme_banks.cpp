// The eight picture banks of the board's theme.
#include "client/map/theme_banks.h"

#include "engine/banks/bank_read.h"

namespace client {

// Letter 0 gives 'A'. For example, letter 2 with theme "Snow" gives ".\PicData\Themes\CSnow.qrx".
std::string ThemeBankPath(size_t letter, const char* themeName) {
  return std::string(kThemeFolder) + static_cast<char>('A' + letter) + themeName + ".qrx";
}

cThemeBanks::cThemeBanks(const char* themeName) {
  for (size_t letter = 0; letter < kThemeBankCount; ++letter) {
    files_[letter] = std::make_unique<engine::cBANKREAD>(ThemeBankPath(letter, themeName).c_str());
    // Each display bank wraps the file opened just before it. banks_ is declared after files_, so
    // the banks are destroyed before the files they read.
    banks_[letter] = std::make_unique<mapdoc::cDisplayObjectBank>(files_[letter].get());
  }
}

cThemeBanks::~cThemeBanks() = default;

}  // namespace client
