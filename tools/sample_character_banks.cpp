// The character animation banks of the sample world.
#include "tools/sample_character_banks.h"

#include <filesystem>

#include "client/players/character_banks.h"
#include "engine/banks/bank_make.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "platform/path_map.h"
#include "tools/figure_art.h"
#include "tools/tile_art.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// The entry's picture of a frame: the character of the bank in its own look.
engine::cPICDATA* Figure(int32_t bank, uint32_t entry, uint32_t frame) {
  // Bank numbers start at 1, while the art counts characters from 0. Pictures carry no offset.
  return PictureOf(CharacterBankImage(static_cast<uint32_t>(bank - 1), entry, frame), 0, 0);
}

bool WriteEntry(engine::cBANKMAKE& maker, int32_t bank, uint32_t entry, bool list) {
  // List entries hold frames 0 and 1. Other entries hold frame 0 only, and the second slot stays
  // null.
  engine::cPICDATA* frames[2] = {Figure(bank, entry, 0), list ? Figure(bank, entry, 1) : nullptr};
  bool stored = false;
  if (!list) {
    stored = frames[0] && maker.SetEntry(entry, frames[0], 0, 0, engine::kBankEntryPack);
  } else if (frames[0] && frames[1]) {
    engine::cPICLINK* links = engine::NewPicLink(engine::kPicLinkHeaderSize, frames, 2, nullptr);
    stored = links && maker.SetEntry(entry, links, 0, 0, engine::kBankEntryPack);
    if (links) engine::FreePicLink(links);
  }
  // Both frames are released after the store attempt, whatever its outcome.
  for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
  return stored;
}

bool WriteBank(const std::string& folder, int32_t number) {
  // The manifest's path is relative, so it is mapped to slashes and joined under folder.
  const fs::path path = fs::path(folder) / platform::ToSlashes(client::CharacterBankPath(number).c_str());
  std::error_code error;
  // Missing directories on the way to the bank are created first. A failure here stops before any
  // bank is made.
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  engine::cBANKMAKE maker(path.string().c_str(), engine::kBankMakeEmpty);
  // Entries in order: those of the manifest's groups, the others left empty.
  for (uint32_t entry = 0; entry < client::kCharacterBankEntries; ++entry) {
    // When plans overlap, the last plan that covers the entry wins.
    const client::sCharacterEntryPlan* group = nullptr;
    for (const client::sCharacterEntryPlan& plan : client::CharacterBankEntries()) {
      if (entry >= plan.First && entry < plan.First + plan.Count) group = &plan;
    }
    if (!group) {
      // An entry in no group is inserted empty so that later entries keep their numbers.
      maker.InsertEntry(entry);
    } else if (!WriteEntry(maker, number, entry, group->List)) {
      return false;
    }
  }
  return maker.Save() != 0;
}

}  // namespace

// The loop stops at the first bank that cannot be written, and that bank's path goes to why.
bool WriteCharacterBanks(const std::string& folder, std::string* why) {
  for (const int32_t number : client::CharacterBankNumbers()) {
    if (!WriteBank(folder, number)) {
      if (why) *why = "cannot write the character bank " + client::CharacterBankPath(number);
      return false;
    }
  }
  return true;
}

}  // namespace tools
