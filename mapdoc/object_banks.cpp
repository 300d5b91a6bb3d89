// The theme's object banks and the entries map objects take from them.
#include "mapdoc/object_banks.h"

#include <cstring>

#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"

namespace mapdoc {

cObjectBank* gBuildinBank = nullptr;
cObjectBank* gSpecialBank = nullptr;
cObjectBank* gSceneryBank = nullptr;
cObjectBank* gWSceneBank = nullptr;
cObjectBank* gItemBank = nullptr;
cObjectBank* gSpeItemBank = nullptr;
cObjectBank* gPlayerBank = nullptr;
cObjectBank* gNpcBank = nullptr;

void cBankPicture::Take(cObjectBank* bank, uint32_t index) {
  // The old entry is freed first, so a failed take leaves the picture empty rather than stale.
  entry_.reset();
  if (!bank) return;
  const cObjectBank::sEntry entry = bank->TakeEntry(index);
  // A null block, which is anything but a picture or a list, keeps entry_ empty.
  if (entry.block) entry_ = std::unique_ptr<void, sFreeEntry>(entry.block, sFreeEntry{entry.free});
}

uint32_t cBankPicture::Tag() const {
  uint32_t word = 0;
  // memcpy reads the first word without alignment or aliasing assumptions; the mask keeps only the
  // tag bits.
  if (entry_) std::memcpy(&word, entry_.get(), sizeof word);
  return word & engine::kTagMask;
}

engine::cPICDATA* cBankPicture::Picture() const {
  // Picture and List each test the tag, so at most one of them is non-null for any entry.
  return Tag() == engine::kPicTag ? static_cast<engine::cPICDATA*>(entry_.get()) : nullptr;
}

engine::cPICLINK* cBankPicture::List() const {
  return Tag() == engine::kPicLinkTag ? static_cast<engine::cPICLINK*>(entry_.get()) : nullptr;
}

engine::cPICDATA* cBankPicture::ListFrame(uint32_t index) const {
  engine::cPICLINK* list = List();
  // The bound check turns an index past the list into null; e.g. index 5 on a 3-frame list draws
  // nothing.
  return list && index < list->FrameCount ? list->Frame(index) : nullptr;
}

engine::cPICDATA* cBankPicture::CurrentFrame() const {
  engine::cPICLINK* list = List();
  return list ? list->GetFrame() : nullptr;
}

}  // namespace mapdoc
