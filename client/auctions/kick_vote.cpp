// The kick-vote dialog.
#include "client/auctions/kick_vote.h"

#include <algorithm>
#include <cstdio>

#include "client/auctions/auction_prompt.h"
#include "client/auctions/auction_texts.h"
#include "client/core/kick_vote_pictures.h"
#include "client/core/portrait_pictures.h"
#include "client/core/shell_log.h"
#include "client/core/startup_banks.h"
#include "client/dialogs/dialog_frame.h"
#include "client/dialogs/play_dialogs.h"
#include "client/net/game_action_sends.h"
#include "client/play/play_ui_hooks.h"
#include "client/players/player.h"
#include "client/ui/dialog_counts.h"
#include "client/ui/screen_pattern.h"
#include "client/ui/text_helpers.h"
#include "client/world/game_world.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/task.h"
#include "localserver/economy/kick_votes.h"
#include "localserver/protocol/transaction_codes.h"

namespace client {

namespace {

namespace pics = kick_vote_pictures;

constexpr const char* kName = "cKickVoteDialog";
// The dialog's index in gPlayDialogTasks, set in Create and cleared in Close.
constexpr int kDialogSlot = 5;
// Pixel steps: 25 between vote rows, 25 between vote marks, and 30 between candidate places (the
// marker also moves by this step). kTrack goes to InitScrollRange with the scroll range.
constexpr int32_t kRowStep = 25, kMarkStep = 25, kPlaceStep = 30, kTrack = 96;

// Deleted and nulled by Close and ResetKickVoteDialog. Create and Run dereference it, so it must
// exist while the task runs.
cKickVoteDialog* gKickVoteDialog = nullptr;

void* Picture(engine::cTASK* task, int32_t frame) {
  return DialogPicture(task, gBulletinBank, pics::kDialogEntry, frame);
}

void* PlayerPicture(engine::cTASK* task, int32_t frame) {
  return DialogPicture(task, gRezadoZarivoBank, portrait_pictures::kEntry, frame);
}

const cPLAYER* Local() {
  // Null when there is no world or no local player; Send and KickVoteCandidates then do nothing.
  return gGameWorld ? gGameWorld->LocalPlayer : nullptr;
}

// A player's team before an alliance while he is in one, else his team.
int32_t HomeTeam(const cPLAYER& p) {
  return p.Block.OwnTeam != -1 ? p.Block.OwnTeam : p.Block.Team;
}

// The first running vote whose target is the seat, or null. It reads gGameWorld without a check,
// so callers need a world.
const localserver::sKickVote* VoteAgainst(int32_t seat) {
  for (const localserver::sKickVote& vote : gGameWorld->KickVotes) {
    if (vote.Target == seat) return &vote;
  }
  return nullptr;
}

// The badge and the character picture of a seat's player at (x, y) of the layer, with the id.
void ShowPlayer(engine::cTASK* task, engine::cLAYER* badge, engine::cLAYER* character, int32_t seat,
                int32_t x, int32_t y, uint32_t id) {
  // The seat indexes SeatPlayers without a bounds check, so it must be a valid index. An empty
  // seat shows frame 0 and CharacterFrame(0).
  const cPLAYER* p = gGameWorld->SeatPlayers[static_cast<size_t>(seat)];
  const int32_t frames[2] = {p ? p->Block.Colour : 0,
                             portrait_pictures::CharacterFrame(p ? p->Block.CharacterIndex : 0)};
  engine::cLAYER* layers[2] = {badge, character};
  // Both layers get the same id, so a click on the badge and a click on the character report the
  // same id.
  for (size_t k = 0; k < 2; ++k) {
    if (!layers[k]) continue;
    void* picture = PlayerPicture(task, frames[k]);
    layers[k]->SetButton(id, picture, picture, picture);
    layers[k]->X = x;
    layers[k]->Y = y;
    layers[k]->Show(true);
  }
}

void SetKey(engine::cLAYER* layer, uint32_t id, engine::cTASK* task, int32_t normal, int32_t pressed,
            int32_t inert, int32_t row) {
  if (!layer) return;
  // A nonzero id makes a clickable key (normal, normal, pressed). Id 0 shows only the inert
  // picture, which gives no click. Row 2, for example, sits at y = 50.
  if (id) {
    layer->SetButton(id, Picture(task, normal), Picture(task, normal), Picture(task, pressed));
  } else {
    layer->SetPicture(Picture(task, inert));
  }
  layer->X = 0;
  layer->Y = row * kRowStep;
  layer->Show(true);
}

void Send(localserver::eTransactionCode code, int32_t nominee, int32_t a) {
  const cPLAYER* local = Local();
  if (!local) return;
  PlayClick();
  // The game event carries the local seat, the code, the nominee and one value; the last argument
  // is -1.
  SendPlayerAction(localserver::kTransactionGameEvent, local->Seat, code, nominee, a, -1);
  ShellLog("kick vote sent %d nominee %d value %d", static_cast<int>(code), nominee, a);
}

void Create(engine::cTASK* task) {
  // The slot is set before Build, which leaves a built dialog reachable through gPlayDialogTasks.
  gPlayDialogTasks[kDialogSlot] = task;
  gKickVoteDialog->Build(task);
  ShellLog("kick vote open");
}

void Run(engine::cTASK*) {
  gKickVoteDialog->Step();
}

void Close(engine::cTASK*) {
  // The count never drops below zero; after the delete, gKickVoteDialog is null, so KickVoteEvent
  // takes its path for a closed dialog.
  if (gOpenDialogCount > 0) --gOpenDialogCount;
  TraceDelete(kName, gKickVoteDialog != nullptr);
  delete gKickVoteDialog;
  gKickVoteDialog = nullptr;
  gPlayDialogTasks[kDialogSlot] = nullptr;
  ShellLog("kick vote closed");
}

constexpr sDialogClass kClass{kName, &Create, &Run, &Close};

}  // namespace

std::vector<int32_t> KickVoteCandidates() {
  std::vector<int32_t> seats;
  const cPLAYER* local = Local();
  if (!local) return seats;
  // The loop stops at three seats (kPlaces), so players later in the world's list are not offered.
  for (const cPLAYER* p = gGameWorld->Players.Head(); p && seats.size() < cKickVoteDialog::kPlaces;
       p = p->Next()) {
    // Skipped: the local player, players out of the game, players of another home team, and
    // players who already have a vote against them.
    if (p == local || !p->InGame || HomeTeam(*p) != HomeTeam(*local) || VoteAgainst(p->Seat)) continue;
    seats.push_back(p->Seat);
  }
  return seats;
}

void cKickVoteDialog::Build(engine::cTASK* task) {
  Task = task;
  PlaceDialogTask(90, 127, task);
  if (engine::cLAYER* back = task->NewLayer()) back->SetPicture(Picture(task, pics::kBackground));
  AddDragBar(task, gBulletinBank, pics::kDialogEntry, kTitleId, pics::kTitleBar);
  AddButton(task, gBulletinBank, pics::kDialogEntry, kCloseId, pics::kClose, pics::kClose,
            pics::kClosePressed);
  Nominate = task->NewLayer();
  if (Nominate) Nominate->SetPicture(Picture(task, pics::kNominateInert));
  Marker = task->NewLayer();
  if (Marker) {
    Marker->SetPicture(Picture(task, pics::kMarker));
    Marker->Show(false);
  }
  for (auto& place : Places) {
    for (engine::cLAYER*& layer : place) {
      layer = task->NewLayer();
      if (layer) layer->Show(false);
    }
  }
  // One digits picture serves every row's time.
  void* digits = DialogPicture(task, gBulletinBank, pics::kDigitsEntry, -1);
  for (size_t r = 0; r < kRows; ++r) {
    sRow& row = Rows[r];
    row.Badge = task->NewLayer();
    row.Character = task->NewLayer();
    row.Agree = task->NewLayer();
    row.Disagree = task->NewLayer();
    for (engine::cLAYER*& mark : row.Marks) mark = task->NewLayer();
    row.Time = task->NewLayer();
    if (row.Time)
      row.Time->SetDigits(5, 70 + kRowStep * static_cast<int32_t>(r), 6, digits, &row.TimeLeft, "%3d");
  }
  // The range starts with no room to scroll; Refresh sets its maximum. Both step buttons and the
  // thumb change ScrollRow through &ScrollRow, and Step notices the change against DrawnRow.
  InitScrollRange(&Range, 0, 0, 1, 3, 0, 0, 0, kTrack, &ScrollRow);
  if (engine::cLAYER* up = task->NewLayer())
    up->SetStepButton(kUpId, &Range, 0, Picture(task, pics::kScrollUp), Picture(task, pics::kScrollUp),
                      Picture(task, pics::kScrollUp + 1));
  if (engine::cLAYER* down = task->NewLayer())
    down->SetStepButton(kDownId, &Range, 1, Picture(task, pics::kScrollDown),
                        Picture(task, pics::kScrollDown), Picture(task, pics::kScrollDown + 1));
  if (engine::cLAYER* thumb = task->NewLayer())
    thumb->SetScrollThumb(kThumbId, &Range, Picture(task, pics::kThumb), Picture(task, pics::kThumb),
                          Picture(task, pics::kThumb));
  Refresh();
}

void cKickVoteDialog::Refresh() {
  const auto& votes = gGameWorld->KickVotes;
  // Ten votes with six rows give a maximum of 4, so the last page shows votes 4 to 9. The clamp
  // pulls ScrollRow back when votes end and the list gets shorter.
  Range.Maximum = std::max(static_cast<int32_t>(votes.size()) - kRows, 0);
  ScrollRow = std::clamp(ScrollRow, 0, Range.Maximum);
  // Step refreshes again only when ScrollRow moves away from this value.
  DrawnRow = ScrollRow;
  // The candidates again; a selection whose player is no longer offered there is withdrawn.
  const std::vector<int32_t> seats = KickVoteCandidates();
  // The selected seat is read before Candidates is overwritten, so the test below compares the old
  // seat with the new one.
  const int32_t selectedSeat = Selected >= 0 ? Candidates[static_cast<size_t>(Selected)] : -1;
  for (size_t i = 0; i < kPlaces; ++i) {
    Candidates[i] = i < seats.size() ? seats[i] : -1;
    if (Candidates[i] < 0) {
      for (engine::cLAYER* layer : Places[i]) {
        if (layer) layer->Show(false);
      }
      continue;
    }
    // Places sit at x = 95, 125 and 155, y = 30, with ids 1610 to 1612.
    ShowPlayer(Task, Places[i][0], Places[i][1], Candidates[i], 95 + kPlaceStep * static_cast<int32_t>(i), 30,
               kPlaceIds + static_cast<uint32_t>(i));
  }
  // Example: place 1 held seat 7 and was selected. Once the player at place 0 is nominated, the
  // candidates shift and place 1 holds another seat or none, so the selection is dropped rather
  // than moved.
  if (Selected >= 0 && Candidates[static_cast<size_t>(Selected)] != selectedSeat) Selected = -1;
  if (Nominate) {
    // The nominate key can only be clicked while a place is selected; otherwise it shows its inert
    // picture.
    if (Selected < 0) {
      Nominate->SetPicture(Picture(Task, pics::kNominateInert));
    } else {
      Nominate->SetButton(kNominateId, Picture(Task, pics::kNominate), Picture(Task, pics::kNominate),
                          Picture(Task, pics::kNominatePressed));
    }
  }
  if (Marker) {
    Marker->Show(Selected >= 0);
    // The marker moves 30 pixels per place: x = 60 for place 2. Without a selection it is hidden
    // at x = 0.
    Marker->X = kPlaceStep * std::max(Selected, 0);
  }
  const cPLAYER* local = Local();
  for (int32_t r = 0; r < kRows; ++r) {
    sRow& row = Rows[static_cast<size_t>(r)];
    // Row r shows the vote at ScrollRow + r. Rows past the end of the list hide every layer and
    // get nominee -1, which makes Step ignore them.
    const size_t index = static_cast<size_t>(ScrollRow + r);
    const localserver::sKickVote* vote = index < votes.size() ? &votes[index] : nullptr;
    row.Nominee = vote ? vote->Target : -1;
    if (!vote) {
      for (engine::cLAYER* layer : {row.Badge, row.Character, row.Agree, row.Disagree, row.Time}) {
        if (layer) layer->Show(false);
      }
      for (engine::cLAYER* mark : row.Marks) {
        if (mark) mark->Show(false);
      }
      continue;
    }
    row.TimeLeft = vote->TimeLeft;
    if (row.Time) row.Time->Show(true);
    // Id 0, so the nominee's pictures in a row take no clicks.
    ShowPlayer(Task, row.Badge, row.Character, vote->Target, 25, 62 + kRowStep * r, 0);
    // Voted is worked out again on each refresh: it becomes true when the local player's seat
    // holds a vote other than kNoVote.
    row.Voted = false;
    size_t column = 0;
    // One mark per player in the game with a seat from 0 to 11, in the world's order. Columns
    // count only the players shown, so the marks close up with no gaps.
    for (const cPLAYER* p = gGameWorld->Players.Head(); p && column < row.Marks.size(); p = p->Next()) {
      if (!p->InGame || p->Seat < 0 || p->Seat >= kColumns) continue;
      const uint8_t choice = vote->Votes[static_cast<size_t>(p->Seat)];
      if (p == local && choice != localserver::sKickVote::kNoVote) row.Voted = true;
      engine::cLAYER* mark = row.Marks[column++];
      if (!mark) continue;
      mark->SetPicture(Picture(Task, choice == localserver::sKickVote::kAgree      ? pics::kMarkAgree
                                     : choice == localserver::sKickVote::kDisagree ? pics::kMarkDisagree
                                                                                   : pics::kMarkNone));
      // The nth shown player's mark sits at x = 25 * (n - 1): the third at 50.
      mark->X = kMarkStep * static_cast<int32_t>(column - 1);
      mark->Y = kRowStep * r;
      mark->Show(true);
    }
    // Marks left from a row that had more players are hidden.
    for (; column < row.Marks.size(); ++column) {
      if (row.Marks[column]) row.Marks[column]->Show(false);
    }
    const auto rowId = static_cast<uint32_t>(r);
    // Once the local player has voted in this row, both keys get id 0 and show inert, so neither
    // can be clicked again.
    SetKey(row.Agree, row.Voted ? 0 : kAgreeIds + rowId, Task, pics::kAgree, pics::kAgreePressed,
           pics::kAgreeInert, r);
    SetKey(row.Disagree, row.Voted ? 0 : kDisagreeIds + rowId, Task, pics::kDisagree, pics::kDisagreePressed,
           pics::kDisagreeInert, r);
  }
}

void cKickVoteDialog::Select(int32_t place) {
  // Places out of range or without a candidate are ignored. A click on the selected place
  // deselects it.
  if (place < 0 || place >= kPlaces || Candidates[static_cast<size_t>(place)] < 0) return;
  Selected = Selected == place ? -1 : place;
  Refresh();
}

void cKickVoteDialog::Step() {
  engine::cTASK* task = Task;
  // Space closes at once, and the return skips the rest of the tick.
  if (TakeKey(kScanSpace) || Clicked(task, kCloseId)) return CloseDialog(task);
  if (Clicked(task, kNominateId) && Selected >= 0) {
    // Sent only for a player still offered: one nominated meanwhile is not nominated again.
    const int32_t seat = Candidates[static_cast<size_t>(Selected)];
    const std::vector<int32_t> seats = KickVoteCandidates();
    if (std::find(seats.begin(), seats.end(), seat) != seats.end())
      Send(localserver::kOpenKickVote, seat, -1);
    // The selection is cleared whether or not the nominee was still offered, and Refresh shows the
    // new list.
    Selected = -1;
    Refresh();
  }
  for (int32_t place = 0; place < kPlaces; ++place) {
    if (Clicked(task, kPlaceIds + static_cast<uint32_t>(place))) Select(place);
  }
  for (int32_t r = 0; r < kRows; ++r) {
    const sRow& row = Rows[static_cast<size_t>(r)];
    const auto rowId = static_cast<uint32_t>(r);
    // Both ids are tested on every row. If both report a click, agree wins, since the value sent
    // is agree ? 1 : 0.
    const bool agree = Clicked(task, kAgreeIds + rowId), disagree = Clicked(task, kDisagreeIds + rowId);
    // Hidden rows, and rows already voted as last drawn, send nothing.
    if ((!agree && !disagree) || row.Nominee < 0 || row.Voted) continue;
    // The vote of that row as the list stands now, and never twice.
    const localserver::sKickVote* vote = VoteAgainst(row.Nominee);
    const cPLAYER* local = Local();
    // The vote is looked up again by nominee, because the drawn rows may be out of date. The seat
    // check keeps the index inside Votes, and a recorded vote stops a second one.
    if (!vote || !local || local->Seat < 0 || local->Seat >= kColumns ||
        vote->Votes[static_cast<size_t>(local->Seat)] != localserver::sKickVote::kNoVote)
      continue;
    Send(localserver::kKickVote, row.Nominee, agree ? 1 : 0);
  }
  // A scroll by the buttons or the thumb changed ScrollRow through the range, so the rows are
  // drawn again.
  if (ScrollRow != DrawnRow) Refresh();
  if (Cancelled(task)) CloseDialog(task);
}

void OpenKickVoteDialog() {
  // Without a world no dialog opens, because Build and Refresh read gGameWorld without checks.
  if (!gGameWorld) return;
  OpenDialogOnce(gKickVoteDialog, kClass);
}

void CloseKickVoteDialog() {
  if (gKickVoteDialog) CloseDialog(gKickVoteDialog->Task, false);
}

cKickVoteDialog* CurrentKickVoteDialog() {
  return gKickVoteDialog;
}

void KickVoteEvent(int32_t kind, int32_t seat, int32_t nominee) {
  // An open dialog redraws on every kind of event and asks nothing.
  if (gKickVoteDialog) return gKickVoteDialog->Refresh();
  // With no dialog open, only the start of a vote opens a prompt, and only when both the nominator
  // and the nominee are found.
  if (kind != localserver::kOpenKickVote) return;
  const cPLAYER* nominator = PlayerAtSeat(seat);
  const cPLAYER* target = PlayerAtSeat(nominee);
  if (!nominator || !target) return;
  char question[256];
  // snprintf cuts the question at 255 characters and ends it with a terminating zero.
  std::snprintf(question, sizeof question, AuctionText(eAuctionText::kKickVotePrompt), nominator->Name,
                target->Name);
  OpenAuctionBidPrompt(kPromptKickVote, question);
}

void InstallKickVoteHooks() {
  gPlayUiHooks.KickVoteEvent = &KickVoteEvent;
}

void ResetKickVoteDialog() {
  // Unlike Close, this leaves gOpenDialogCount and the dialog slot as they are.
  delete gKickVoteDialog;
  gKickVoteDialog = nullptr;
}

}  // namespace client
