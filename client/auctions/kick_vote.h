// The kick-vote dialog: the players of the local player's side that he may nominate for removal, and every
// running vote with each player's vote and the time left; from it the local player nominates or votes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/tasks/layer_words.h"

namespace engine {
class cLAYER;
class cTASK;
}  // namespace engine

namespace client {

class cKickVoteDialog {
 public:
  static constexpr int kRows = 6, kPlaces = 3, kColumns = 12;
  static constexpr uint32_t kTitleId = 1600, kCloseId = 1601, kNominateId = 1602, kUpId = 1603,
                            kDownId = 1604, kThumbId = 1605, kPlaceIds = 1610, kAgreeIds = 1630,
                            kDisagreeIds = 1650;

  struct sRow {
    engine::cLAYER* Badge = nullptr;
    engine::cLAYER* Character = nullptr;
    engine::cLAYER* Agree = nullptr;
    engine::cLAYER* Disagree = nullptr;
    std::array<engine::cLAYER*, kColumns> Marks{};
    engine::cLAYER* Time = nullptr;
    int32_t TimeLeft = 0;
    int32_t Nominee = -1;  // -1: the row is hidden
    bool Voted = false;
  };

  void Build(engine::cTASK* task);
  // The scroll range, the candidates and the rows again.
  void Refresh();
  // A click on candidate place i: selects it, or deselects it when it was selected.
  void Select(int32_t place);
  void Step();

  engine::cTASK* Task = nullptr;
  int32_t ScrollRow = 0, DrawnRow = -1;
  engine::sScrollRange Range{};
  int32_t Selected = -1;
  engine::cLAYER* Nominate = nullptr;
  engine::cLAYER* Marker = nullptr;
  std::array<int32_t, kPlaces> Candidates{-1, -1, -1};
  std::array<std::array<engine::cLAYER*, 2>, kPlaces> Places{};
  std::array<sRow, kRows> Rows{};
};

// The seats the local player may nominate: the players in the game other than him on his side (their home
// teams compared) who are not nominated yet, at most three, in the world's order.
std::vector<int32_t> KickVoteCandidates();

void OpenKickVoteDialog();
void CloseKickVoteDialog();
cKickVoteDialog* CurrentKickVoteDialog();
// A vote's game event (16 starts, 17 a vote, 20 ends) of a seat about a nominee: the open dialog follows;
// without it, a vote's start asks the local player through the bid prompt whether he takes part.
void KickVoteEvent(int32_t kind, int32_t seat, int32_t nominee);
void ResetKickVoteDialog();
// The kick votes' entry in the play tick's hooks.
void InstallKickVoteHooks();

}  // namespace client
