// The board's event dialogs besides the build dialog: lottery, magic house, jail, hospital, points roll,
// insurance and random insurance. Each exists at most once; a second opening while it is open does nothing.
#pragma once

#include <cstdint>

namespace engine {
class cTASK;
}

namespace client {

void OpenLotteryDialog();
void OpenMagicHouseDialog();
void OpenJailDialog();
void OpenHospitalDialog();
void OpenPointsRollDialog(int32_t points);
void OpenInsuranceDialog();
void OpenRandomInsuranceDialog();

// The open lottery dialog draws the numbers from the world's sold table and shows itself.
void RefreshLotteryNumbers();
// 0 while the pointer lies over the open lottery dialog's prize box, else -1.
int32_t LotteryPrizeAtPointer();

// The insurance dialogs have no cancel: before the game's own turn (the walk's hold ended, the character
// moved on) closes one, it sends its reply with the amount it shows, as its OK would (the random one once its
// draw is done). The event dialogs' close asks it of a dialog still open only (dialog_hooks.h).
void AnswerInsuranceDialog();
void AnswerRandomInsuranceDialog();

// Each dialog's task while it is open, else null.
engine::cTASK* LotteryDialogTask();
engine::cTASK* MagicHouseDialogTask();
engine::cTASK* JailDialogTask();
engine::cTASK* HospitalDialogTask();
engine::cTASK* PointsRollDialogTask();
engine::cTASK* InsuranceDialogTask();
engine::cTASK* RandomInsuranceDialogTask();

// The magic house's person kind (0-9) of the open dialog, -1 when closed; the insurance step (0-5) that the
// open insurance dialog's scale writes, null when closed.
int32_t MagicHousePerson();
int32_t* InsuranceStepWord();

}  // namespace client
