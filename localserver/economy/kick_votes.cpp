// Kick votes: the decision each game hour, and the columns that close when a voter leaves.
#include "localserver/economy/kick_votes.h"

#include <algorithm>

#include "localserver/game/game_state.h"
#include "localserver/player/server_player.h"
#include "localserver/player/shop_stock.h"
#include "localserver/protocol/server_transport.h"
#include "localserver/protocol/transaction_codes.h"

namespace localserver {

namespace {

// kOpen keeps the vote for the next hour; kPass and kFail end it.
enum class Decision { kOpen, kPass, kFail };

Decision Decide(sKickVote& vote, int32_t active) {
  const auto agree = std::count(vote.Votes.begin(), vote.Votes.end(), sKickVote::kAgree);
  const auto disagree = std::count(vote.Votes.begin(), vote.Votes.end(), sKickVote::kDisagree);
  // A strict majority of the active players is needed: with 5 active, 3 agreements pass (3 > 2);
  // with 4 active, 3 are needed as well.
  const bool passes = agree > active / 2;
  // Once TimeLeft is 0, agreement alone decides the vote. Otherwise an hour is spent, and the vote
  // ends early only on a majority either way or once every active player has voted.
  if (vote.TimeLeft == 0) return passes ? Decision::kPass : Decision::kFail;
  --vote.TimeLeft;
  if (passes) return Decision::kPass;
  if (disagree > active / 2 || agree + disagree >= active) return Decision::kFail;
  return Decision::kOpen;
}

void CloseColumn(int32_t position) {
  if (position < 0 || position >= kKickVoteColumns) return;
  for (sKickVote& vote : gGameState->KickVotes) {
    // Later columns shift one place left, so positions keep matching the active order after the
    // leaver drops out, and the last column empties. A position of -1 changes nothing.
    std::copy(vote.Votes.begin() + position + 1, vote.Votes.end(), vote.Votes.begin() + position);
    vote.Votes.back() = sKickVote::kNoVote;
  }
}

void RemoveKickVote(int32_t target) {
  auto& votes = gGameState->KickVotes;
  votes.erase(
      std::remove_if(votes.begin(), votes.end(), [target](const sKickVote& v) { return v.Target == target; }),
      votes.end());
}

}  // namespace

void sKickVote::SetVote(int32_t position, int32_t choice) {
  if (position < 0 || position >= kKickVoteColumns || (choice != 0 && choice != 1)) return;
  Votes[static_cast<size_t>(position)] = choice == 1 ? kAgree : kDisagree;
}

int32_t CountActivePlayers() {
  int32_t count = 0;
  for (const cPLAYER* player = gGameState->PlayerList.Head(); player; player = player->Next())
    count += player->Active != 0;
  return count;
}

int32_t ActivePosition(const cPLAYER& player) {
  if (!player.Active) return -1;
  int32_t position = 0;
  // Counts the active players ahead of this one in PlayerList, the same order that
  // CountActivePlayers walks.
  for (const cPLAYER* other = gGameState->PlayerList.Head(); other && other != &player; other = other->Next())
    position += other->Active != 0;
  return position;
}

void OpenKickVote(int32_t target) {
  sKickVote vote;
  vote.Target = target;
  gGameState->KickVotes.push_back(vote);
}

sKickVote* FindKickVote(int32_t target) {
  for (sKickVote& vote : gGameState->KickVotes) {
    if (vote.Target == target) return &vote;
  }
  return nullptr;
}

// A decided vote is only removed: its target's column closes when he really leaves, as every voter's does,
// so that a seat that stays keeps its place in the other votes.
void TickKickVotes() {
  cGameState* game = gGameState;
  // The generation is saved so the loop stops if sending the event leaves a different game
  // current.
  const uint32_t generation = game->Generation;
  for (size_t i = 0; i < game->KickVotes.size();) {
    // The number of active players is recounted for each vote.
    const Decision decision = Decide(game->KickVotes[i], CountActivePlayers());
    if (decision == Decision::kOpen) {
      ++i;
      continue;
    }
    const int32_t target = game->KickVotes[i].Target;
    // The vote is erased before the event is sent. i is not advanced, because the next vote moves
    // into slot i.
    game->KickVotes.erase(game->KickVotes.begin() + static_cast<std::ptrdiff_t>(i));
    const cPLAYER* player =
        target >= 0 && target < kMaxSeats ? game->Players[static_cast<size_t>(target)] : nullptr;
    // A passing vote against a computer seat (ComputerFlag 1) or an empty seat is announced with 0
    // and removes no one.
    const bool removed = decision == Decision::kPass && player && player->PlayerBlock.ComputerFlag != 1;
    SendTransaction(kTransactionGameEvent, static_cast<uint8_t>(target), kKickVoteEnds, removed ? 1 : 0, 0,
                    0);
    if (!GameIsCurrent(generation)) return;
    if (removed) {
      // The target's game ends, and the remaining votes wait for the next hour.
      EndGame(game->SeatKey[static_cast<size_t>(target)], -1);
      return;
    }
  }
}

void ReleaseKickVotes(cPLAYER* player) {
  RemoveKickVote(player->SeatIndex);
  // The player must still be active here; once he is inactive, ActivePosition gives -1 and no
  // column closes.
  CloseColumn(ActivePosition(*player));
}

}  // namespace localserver
