// The popups' program-wide counts and answer.
#include "client/ui/dialog_counts.h"

#include "client/ui/text_helpers.h"
#include "client/ui/tooltip.h"

namespace client {

int32_t gOpenDialogCount = 0;
int32_t gPopupNoteCount = 0;
int32_t gQuestionAnswer = -1;
int32_t gExpansionMissions = 0;

namespace {

// Whether the game start holds a count of gOpenDialogCount.
bool gStartHeld = false;

}  // namespace

void TakeStartHold() {
  if (gStartHeld) return;
  gStartHeld = true;
  ++gOpenDialogCount;
}

void ReleaseStartHold() {
  if (!gStartHeld) return;
  gStartHeld = false;
  --gOpenDialogCount;
}

void ResetUiState() {
  gOpenDialogCount = 0;
  gStartHeld = false;
  gPopupNoteCount = 0;
  gQuestionAnswer = -1;
  gExpansionMissions = 0;
  ResetMouseClickLatch();
  ResetTooltipRest();
}

}  // namespace client
