// The bid prompt.
#include "client/auctions/auction_prompt.h"

#include <cstdio>
#include <new>

#include "client/auctions/auction_board.h"
#include "client/auctions/auction_texts.h"
#include "client/auctions/bulletin_menu.h"
#include "client/auctions/kick_vote.h"
#include "client/core/bulletin_pictures.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/dialogs/play_messages.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/world/rule_tables.h"

namespace client {

namespace {

namespace pictures = bulletin_pictures;

// The yes and no button entries are indexed by the local player's character, one pair per
// character.
static_assert(pictures::kCharacters == localserver::kCharacterCount, "a yes and a no list per character");

constexpr const char* kName = "cAuctionBidPrompt";
// Slot 16 holds the prompt. Slot 5 is checked only to refuse a kick-vote prompt while that dialog
// is up.
constexpr int kPromptSlot = 16, kKickVoteSlot = 5;
constexpr uint32_t kTitleId = 1300, kYesId = 1301, kNoId = 1302;
// Room for 103 bytes of question and the terminator.
constexpr size_t kTextBytes = 104;

struct sPrompt {
  int32_t Mode = kPromptAuction;
  char Text[kTextBytes] = {};
  engine::sTextStyle Style{};
  engine::cPICDATA* Question = nullptr;
  engine::cTASK* Task = nullptr;
};
sPrompt* gPrompt = nullptr;

// Gives "" for a seat without a player, so the format always gets a string.
const char* SeatName(int32_t seat) {
  const cPLAYER* p = gGameWorld && seat >= 0 && seat < kSeatCount
                         ? gGameWorld->SeatPlayers[static_cast<size_t>(seat)]
                         : nullptr;
  return p ? p->Name : "";
}

void Create(engine::cTASK* task) {
  sPrompt& prompt = *gPrompt;
  prompt.Task = task;
  gPlayDialogTasks[kPromptSlot] = task;
  PlaceDialogTask(240, 160, task);
  engine::cBANKREAD* bank = gBulletinBank;
  AddDragBar(task, bank, pictures::kPromptEntry, kTitleId, 0);
  InitPlainTextStyle(&prompt.Style, 13, 13, 0x080808);
  if (engine::cLAYER* question = task->NewLayer()) {
    // The question is drawn once, 130 wide, when the prompt is created. Destroy and
    // ResetAuctionBidPrompt free the picture.
    prompt.Question = RenderText(prompt.Text, &prompt.Style, question, 130, 0);
    question->X = 20;
    question->Y = 40;
  }
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  // The modulo keeps the index within the button entries. Without a local player character 0 is
  // used.
  const auto character =
      static_cast<uint32_t>(local ? local->Block.CharacterIndex : 0) % pictures::kCharacters;
  if (engine::cLAYER* yes = AddButton(task, bank, pictures::kYesEntries + character, kYesId, 0, 0, 1))
    yes->X = 40, yes->Y = 90;
  if (engine::cLAYER* no = AddButton(task, bank, pictures::kNoEntries + character, kNoId, 0, 0, 1))
    no->X = 85, no->Y = 90;
}

void Run(engine::cTASK* task) {
  // The mode is read before any closing. Yes in a mode other than 0 or 1 only closes the prompt.
  const int32_t mode = gPrompt->Mode;
  if (TakeKey(kScanSpace) || Clicked(task, kYesId)) {
    CloseBulletinBoardMenu();
    if (mode == kPromptKickVote) {
      OpenKickVoteDialog();
    } else if (mode == kPromptAuction) {
      OpenAuctionBoard();
    }
    return CloseDialog(task);
  }
  if (Clicked(task, kNoId) || Cancelled(task)) CloseDialog(task);
}

void Destroy(engine::cTASK*) {
  // Guarded so the open-dialog count never drops below zero.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  gPlayDialogTasks[kPromptSlot] = nullptr;
  TraceDelete(kName, gPrompt != nullptr);
  if (gPrompt) FreeTextPicture(&gPrompt->Question);
  delete gPrompt;
  gPrompt = nullptr;
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Destroy};

}  // namespace

bool OpenAuctionBidPrompt(int32_t mode, const char* text) {
  // Both the object and the slot are checked, so a prompt whose task is still winding down also
  // blocks a new one.
  if (gPrompt || gPlayDialogTasks[kPromptSlot]) return false;
  if (mode == kPromptAuction && AuctionBoardTask()) return false;
  if (mode == kPromptKickVote && gPlayDialogTasks[kKickVoteSlot]) return false;
  return OpenDialogOnce(gPrompt, kClass, [mode, text](sPrompt& prompt) {
    prompt.Mode = mode;
    CopyCutText(prompt.Text, sizeof prompt.Text, text);
  });
}

void PromptAuctionCardBid(int32_t user, int32_t owner) {
  const cPLAYER* local = gGameWorld ? gGameWorld->LocalPlayer : nullptr;
  // The card's user and the land's owner get no prompt, and no prompt opens without a local
  // player.
  if (!local || local->Seat == user || local->Seat == owner) return;
  char text[256];
  // The format takes the user's name first and the owner's second.
  std::snprintf(text, sizeof text, AuctionText(eAuctionText::kAuctionCardPrompt), SeatName(user),
                SeatName(owner));
  // A refused prompt is dropped, not queued.
  OpenAuctionBidPrompt(kPromptAuction, text);
}

void CloseAuctionBidPrompt() {
  if (gPrompt && gPrompt->Task) CloseScreenTask(gPrompt->Task);
}

const char* AuctionBidPromptText() {
  return gPrompt ? gPrompt->Text : "";
}

void ResetAuctionBidPrompt() {
  // Frees the rendered question along with the prompt, but does not close its task or clear its
  // slot.
  if (gPrompt) FreeTextPicture(&gPrompt->Question);
  delete gPrompt;
  gPrompt = nullptr;
}

}  // namespace client
