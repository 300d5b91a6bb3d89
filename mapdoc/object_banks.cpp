// The theme's object banks and the entries map objects take from them.
#include "mapdoc/object_banks.h"

#include "engine/banks/bank_read.h"
#include "engine/base/heap_block.h"
#include "engine/display/page.h"
#include "engine/display/page_draw.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "mapdoc/theme.h"

namespace mapdoc {

engine::cBANKREAD* gBuildinBank = nullptr;
engine::cBANKREAD* gSpecialBank = nullptr;
engine::cBANKREAD* gSceneryBank = nullptr;
engine::cBANKREAD* gWSceneBank = nullptr;
engine::cBANKREAD* gItemBank = nullptr;
engine::cBANKREAD* gSpeItemBank = nullptr;
engine::cBANKREAD* gPlayerBank = nullptr;
engine::cBANKREAD* gNpcBank = nullptr;
engine::cFONT* gEditorFont = nullptr;

void cBankPicture::sFreeEntry::operator()(void* block) const {
  engine::FreeBankEntry(block);
}

void cBankPicture::Take(engine::cBANKREAD* bank, uint32_t index) {
  entry_.reset();
  if (!bank) return;
  void* block = bank->GetEntry(index, engine::kBankUnpack | engine::kBankConvert, DisplayPixelType());
  const uint32_t tag = engine::BlockTag(block, engine::BlockSize(block));
  // Sounds, fonts and data blocks are no pictures to draw.
  if (tag == engine::kPicTag || tag == engine::kPicLinkTag) {
    entry_.reset(block);
  } else {
    engine::FreeBankEntry(block);
  }
}

engine::cPICDATA* cBankPicture::Picture() const {
  const uint32_t tag = engine::BlockTag(entry_.get(), engine::BlockSize(entry_.get()));
  return tag == engine::kPicTag ? static_cast<engine::cPICDATA*>(entry_.get()) : nullptr;
}

engine::cPICLINK* cBankPicture::List() const {
  const uint32_t tag = engine::BlockTag(entry_.get(), engine::BlockSize(entry_.get()));
  return tag == engine::kPicLinkTag ? static_cast<engine::cPICLINK*>(entry_.get()) : nullptr;
}

engine::cPICDATA* cBankPicture::ListFrame(uint32_t index) const {
  engine::cPICLINK* list = List();
  return list && index < list->FrameCount ? list->Frame(index) : nullptr;
}

engine::cPICDATA* cBankPicture::CurrentFrame() const {
  engine::cPICLINK* list = List();
  return list ? list->GetFrame() : nullptr;
}

void DrawObjectPicture(engine::cPAGE* page, engine::cPICDATA* picture, const sDrawPlace& place) {
  if (!page || !picture) return;
  // Depths beyond 16 bits (rows past 64 of a view offset in pixels) wrap like the page's ids.
  page->DrawPicture(picture, place.x, place.y, engine::kDrawKeyZero, static_cast<uint16_t>(place.depth),
                    nullptr);
}

}  // namespace mapdoc
