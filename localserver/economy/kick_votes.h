// Votes to remove a seat from the game: the vote, the hourly decision and the columns of leaving players.
#pragma once

#include <array>
#include <cstdint>

namespace localserver {

class cPLAYER;

constexpr int kKickVoteColumns = 12;
constexpr int32_t kKickVoteHours = 300;

// One vote of the game's KickVotes list. A voter's byte is his position among the active players of
// PlayerList.
struct sKickVote {
  enum : uint8_t { kNoVote = 0, kAgree = 1, kDisagree = 2 };

  int32_t Target = -1;  // seat
  int32_t TimeLeft = kKickVoteHours;
  std::array<uint8_t, kKickVoteColumns> Votes{};

  // Choice 1 agrees, 0 disagrees; another choice or a position outside the columns changes nothing.
  void SetVote(int32_t position, int32_t choice);
};

// The number of active players, and a player's position among them (-1 when he is not active).
int32_t CountActivePlayers();
int32_t ActivePosition(const cPLAYER& player);

// A new vote against a seat, at the end of the list.
void OpenKickVote(int32_t target);
// The vote against a seat, or null.
sKickVote* FindKickVote(int32_t target);
// The hourly decision of every vote; a passed vote against a human seat ends his game and the tick there.
void TickKickVotes();
// A leaving player: the vote against him is removed and his column closed in every other vote.
void ReleaseKickVotes(cPLAYER* player);

}  // namespace localserver
