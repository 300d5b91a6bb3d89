// The sample missions: their maps under MapData\Single and the mission file that lists them in chapters.
#pragma once

#include <string>

namespace mapdoc {
class cTHEME;
}

namespace tools {

// The two mission maps: on "Rich" the player starts far ahead of the two computer players (a mission won at
// its time limit of 15 minutes), on "Poor" far behind (a mission lost).
constexpr const char* kRichMissionMap = "Rich";
constexpr const char* kPoorMissionMap = "Poor";
// The mission that is lost: the second of the first chapter.
constexpr int kLostMission = 1;

// Writes the maps and MapData\Single\Mission.dat with the 19 missions of the
// first set, and the 12 of the expansion too when asked. False with the reason when a file cannot be written.
bool WriteSampleMissions(const std::string& programFolder, mapdoc::cTHEME& theme, bool expansion,
                         std::string* why);

}  // namespace tools
