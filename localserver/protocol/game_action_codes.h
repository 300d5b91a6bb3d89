// The codes of the game-action record (kind 23): the game program's requests and the server's events. An
// event mostly answers a request with its code; each code is named after what the game program does with it.
#pragma once

#include <cstdint>

namespace localserver {

enum eGameActionCode : uint8_t {
  // A ticket bought: the prize, whether it won and the buyer's cash.
  kLotteryTicket = 2,
  // The prize pool and the numbers sold.
  kLotteryState = 3,
  // A player is sent to jail; another lengthens his stay; another bails him out.
  kSendToJail = 11,
  kLengthenJail = 12,
  kBailOut = 13,
  // The same for the hospital.
  kSendToHospital = 21,
  kLengthenHospital = 22,
  kDischarge = 23,
  // Insurance taken: the prize pool and the buyer's money; 32 the money of a seat alone.
  kInsurance = 31,
  kSeatInsurance = 32,
  kMagicHouse = 40,
  kPointsRoll = 50,
  // A skill, card or tool used, and the refusals of skills and cards.
  kUseSkill = 60,
  kSkillRefused = 61,
  kUseCard = 70,
  kCardRefused = 71,
  kUseTool = 80,
  // A lot state ran out on a street: its lots become plain.
  kLotStateEnds = 90,
  // To the server: the seat quits. To the game program: its own game is over (the end screen).
  kQuitGame = 100,
  // A player leaves the game: his result is kept and his assets go.
  kPlayerLeaves = 101,
  // The slot is saved; the running game closes for the slot's game; the slot is loaded. The game program
  // writes and reads its half of the saved game.
  kSaveGame = 110,
  kCloseForLoad = 120,
  kLoadGame = 127,
  // The local game's pause notice, and its clock resuming.
  kPauseGame = 121,
  kResumeGame = 122,
  // A player stands on his cell again, idle.
  kPlacePlayer = 125,
};

// Each step of insurance bought (kInsurance's second argument) covers this long.
constexpr uint32_t kInsuranceStepMs = 120000;

}  // namespace localserver
