// Loading the editor's theme and opening its banks.
#include "mapeditor/core/theme_banks.h"

#include "engine/banks/bank_read.h"
#include "mapdoc/object_banks.h"
#include "mapdoc/theme_display.h"
#include "mapeditor/core/editor_state.h"

namespace mapeditor {
namespace {

// Index i is the bank of letter 'A' + i: A is the buildin bank and H the NPC bank, so this order
// decides which file feeds each global bank.
mapdoc::cObjectBank** const kBankPointers[kThemeBankCount] = {
    &mapdoc::gBuildinBank, &mapdoc::gSpecialBank, &mapdoc::gSceneryBank, &mapdoc::gWSceneBank,
    &mapdoc::gItemBank,    &mapdoc::gSpeItemBank, &mapdoc::gPlayerBank,  &mapdoc::gNpcBank};

}  // namespace

// Letter 'C' with theme "X" gives "PicData\themes\CX.Qrx", which WorkPath then places under the
// working folder.
std::string ThemeBankPath(char letter, const char* themeName) {
  return WorkPath(std::string("PicData\\themes\\") + letter + themeName + ".Qrx");
}

cThemeBanks::cThemeBanks() = default;

cThemeBanks::~cThemeBanks() {
  ReleaseBanks();
}

void cThemeBanks::ReleaseBanks() {
  for (int i = 0; i < kThemeBankCount; ++i) {
    // The global pointer is cleared only while it still points at this object's bank; a bank set
    // there by other code is left alone.
    if (*kBankPointers[i] == banks_[i].get()) *kBankPointers[i] = nullptr;
    banks_[i].reset();
    files_[i].reset();
  }
}

int cThemeBanks::Load(const std::string& path) {
  // The keyed pictures are dropped even when the theme file then fails to read.
  keyedPictures.Clear();
  if (!theme.Load(path.c_str(), mapdoc::DisplayPixelType())) return 0;
  ReleaseBanks();
  // One byte longer than the header field and zero-filled, so a name that fills the field still
  // ends in a zero.
  char name[mapdoc::kThemeNameBytes + 1] = {};
  std::copy(std::begin(theme.header.name), std::end(theme.header.name), name);
  for (int i = 0; i < kThemeBankCount; ++i) {
    // A missing bank file gives a bank without entries: its pictures are absent.
    files_[i] = std::make_unique<engine::cBANKREAD>(ThemeBankPath(static_cast<char>('A' + i), name).c_str());
    banks_[i] = std::make_unique<mapdoc::cDisplayObjectBank>(files_[i].get());
    *kBankPointers[i] = banks_[i].get();
  }
  return 1;
}

}  // namespace mapeditor
