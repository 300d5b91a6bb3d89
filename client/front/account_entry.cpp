// The account entry dialogs.
#include "client/front/account_entry.h"

#include <cctype>
#include <string>

#include "client/core/sound_bank.h"
#include "client/core/startup_banks.h"
#include "client/core/text_input.h"
#include "client/front/front_texts.h"
#include "client/ui/chat_text_filter.h"
#include "client/ui/message_box.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/screen_slot.h"
#include "client/ui/text_helpers.h"
#include "engine/input/keyboard.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_list.h"
#include "platform/big5_bytes.h"
#include "platform/key_numbers.h"

namespace client {
namespace {

constexpr int32_t kTextX = 170, kTextY = 414;
constexpr int32_t kPromptX = 170, kPromptY = 388;
// The caret's x grows by 8 pixels for each byte of the line: a 5-byte name puts it at 40.
constexpr int32_t kCharacterWidth = 8;  // per byte
constexpr int32_t kCaretRate = 2;

// One slot per list kind, indexed by the enum's value (kSinglePlay 0, kLan 1), so the order here
// must follow eAccountListKind.
cScreenSlot<cAccountEntry> gSlots[] = {cScreenSlot<cAccountEntry>("cLocalNewID"),
                                       cScreenSlot<cAccountEntry>("cNewAccount")};

cScreenSlot<cAccountEntry>& SlotOf(eAccountListKind kind) {
  return gSlots[static_cast<int>(kind)];
}

// Owner is the address of the opening list's picture list; with no owner, a null list is handed to
// ListFrame.
engine::cPICDATA* Frame(const cAccountEntry& entry, uint32_t frame) {
  return ListFrame(entry.Owner ? *entry.Owner : nullptr, frame);
}

// Builds the dialog's layers in a fixed order: background (frame 17), OK (18, pressed 19), Cancel
// (20, pressed 21), prompt, typed line and caret (cycling frame 22). A layer that cannot be made
// is skipped, so TextLayer and CaretLayer may stay null and EntryRun checks both.
template <eAccountListKind Kind>
void EntryCreate(engine::cTASK* task) {
  cAccountEntry* entry = SlotOf(Kind).Current();
  // The prompt and the typed line both draw with this one style.
  InitTextStyle(&entry->Style, 16, 16, 0x080808, 0x080808, 0, 0, 0, 0);
  if (engine::cLAYER* background = task->NewLayer()) background->SetPicture(Frame(*entry, 17));
  if (engine::cLAYER* ok = task->NewLayer())
    ok->SetButton(kAccountEntryOkId, Frame(*entry, 18), Frame(*entry, 18), Frame(*entry, 19));
  if (engine::cLAYER* cancel = task->NewLayer())
    cancel->SetButton(kAccountEntryCancelId, Frame(*entry, 20), Frame(*entry, 20), Frame(*entry, 21));
  if (engine::cLAYER* prompt = task->NewLayer()) {
    prompt->SetText(kPromptX, kPromptY, FrontText(eFrontText::kTypeAccount));
    prompt->FixedStyle = &entry->Style;
    prompt->State |= engine::kLayerFixedStyle;
  }
  if ((entry->TextLayer = task->NewLayer())) {
    entry->TextLayer->SetText(kTextX, kTextY, "");
    entry->TextLayer->Font = gInputFont;
    entry->TextLayer->FixedStyle = &entry->Style;
    entry->TextLayer->State |= engine::kLayerFixedStyle;
  }
  if ((entry->CaretLayer = task->NewLayer()))
    entry->CaretLayer->SetCycle(kCaretRate, Frame(*entry, 22), nullptr, nullptr);
}

// Adds the typed name to the list and closes, or tells why not; an empty line does nothing.
void Confirm(cAccountEntry* entry) {
  // The dialog stays open on an empty line; no message is shown.
  if (gInputLine.Text.empty()) return;
  std::string name = gInputLine.Text;
  // The single-play dialog converts the line itself, so a refused name stays on screen converted; the LAN
  // dialog checks the line as typed and converts only what it adds.
  if (entry->Kind == eAccountListKind::kSinglePlay) {
    FilterChatText(gInputLine.Text.data());
    name = gInputLine.Text;
  }
  if (!IsAccountNameAllowed(name.c_str())) {
    ShowMessageBox(gShareBank, FrontText(eFrontText::kBadAccountName), 0);
    return;
  }
  if (entry->Kind == eAccountListKind::kLan) FilterChatText(name.data());
  // With no open list of this kind the name is not stored, yet the entry still closes as added.
  if (cAccountList* list = CurrentAccountList(entry->Kind)) {
    list->Names.push_back(name);
    // Clearing the flag makes the list write the file when it closes, even one that could not be
    // read.
    list->KeepDamagedFile = false;
  }
  // Read by the destructor, which then shows the new name selected in the list.
  entry->Added = 1;
  SlotOf(entry->Kind).Delete();
}

template <eAccountListKind Kind>
void EntryRun(engine::cTASK* task) {
  cAccountEntry* entry = SlotOf(Kind).Current();
  // Each frame the shared line is cut back to fit 21 bytes (20 and the zero), and the text layer
  // is redrawn from what remains.
  char cut[kAccountNameBytes + 1];
  CopyCutText(cut, sizeof cut, gInputLine.Text.c_str());
  gInputLine.Text = cut;
  if (entry->TextLayer) entry->TextLayer->SetText(kTextX, kTextY, cut);
  if (entry->CaretLayer)
    entry->CaretLayer->X = kCharacterWidth * static_cast<int32_t>(gInputLine.Text.size());
  // With no click this frame the id is 0, which matches no control, so only Enter or cancel can
  // act.
  const uint32_t id = (task->Events & engine::kTaskClick) ? task->ClickId : 0;
  if (id == kAccountEntryOkId || engine::gFrameKey == engine::kKeyEnter) {
    // A held Enter presses the button under the pointer: released here, it cannot press the list's NEW
    // once this dialog has gone.
    if (engine::gFrameKey == engine::kKeyEnter && engine::gKeyboardObj)
      engine::gKeyboardObj->KeyState[platform::kKeyEnter] = 0;
    Confirm(entry);
  } else if (id == kAccountEntryCancelId || (task->Events & engine::kTaskCancel)) {
    // A cancelled entry leaves the list as it was: the destructor sees Added as 0.
    entry->Added = 0;
    SlotOf(Kind).Delete();
  } else {
    // Nothing was pressed, so no click sound.
    return;
  }
  // The sound plays even when Confirm kept the dialog open for an empty or refused name.
  PlaySound(kClickSound);
}

// The lambda fills in the new entry and readies the shared input line; the entry's destructor
// turns the line off again.
template <eAccountListKind Kind>
cAccountEntry* NewEntry(engine::cPICLINK** owner) {
  return SlotOf(Kind).Open(kModalTaskFlags, &EntryCreate<Kind>, &EntryRun<Kind>,
                           [owner](cAccountEntry& entry) {
                             entry.Kind = Kind;
                             entry.Owner = owner;
                             // The title limits the line to 10 bytes; a name may have 20.
                             gInputLine.Text.clear();
                             gInputLine.Limit = kAccountNameBytes;
                             gInputLine.Active = 1;
                           });
}

}  // namespace

// The list shows the added name once the entry has gone.
cAccountEntry::~cAccountEntry() {
  // The input line is turned off whether the entry was confirmed or cancelled.
  gInputLine.Active = 0;
  if (!Added) return;
  if (cAccountList* list = CurrentAccountList(Kind)) list->ShowAddedName();
}

// Walks the bytes: a Big5 lead byte takes the byte after it as its second half unchecked; any
// other byte must be an ASCII letter, digit or "_". "ab_1" passes, "a b" fails at the space, and a
// lead byte last fails. An empty string passes, but Confirm never sends one.
bool IsAccountNameAllowed(const char* name) {
  for (const auto* c = reinterpret_cast<const uint8_t*>(name); *c; ++c) {
    if (platform::IsBig5Lead(*c)) {
      if (!c[1]) return false;  // half a character
      ++c;
      continue;
    }
    if (!std::isalnum(*c) && *c != '_') return false;
  }
  return true;
}

// The kind picks the dialog: single play opens cLocalNewID, LAN opens cNewAccount.
cAccountEntry* OpenAccountEntry(eAccountListKind kind, engine::cPICLINK** owner) {
  return kind == eAccountListKind::kSinglePlay ? cLocalNewID::New(owner) : cNewAccount::New(owner);
}

// The static members of both dialog classes forward to the slot of their kind.
cAccountEntry* cLocalNewID::New(engine::cPICLINK** owner) {
  return NewEntry<eAccountListKind::kSinglePlay>(owner);
}

void cLocalNewID::Delete() {
  SlotOf(eAccountListKind::kSinglePlay).Delete();
}

cAccountEntry* cLocalNewID::Current() {
  return SlotOf(eAccountListKind::kSinglePlay).Current();
}

engine::cTASK* cLocalNewID::Task() {
  return SlotOf(eAccountListKind::kSinglePlay).Task();
}

cAccountEntry* cNewAccount::New(engine::cPICLINK** owner) {
  return NewEntry<eAccountListKind::kLan>(owner);
}

void cNewAccount::Delete() {
  SlotOf(eAccountListKind::kLan).Delete();
}

cAccountEntry* cNewAccount::Current() {
  return SlotOf(eAccountListKind::kLan).Current();
}

engine::cTASK* cNewAccount::Task() {
  return SlotOf(eAccountListKind::kLan).Task();
}

}  // namespace client
