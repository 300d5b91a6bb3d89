// The Internet screens' state.
#include "client/net/internet_screens.h"

#include "client/core/startup_banks.h"
#include "client/ui/message_box.h"

namespace client {

sInternetScreens gInternetScreens;

// The first word ends the task: a refusal of a record the task sent before its end keeps the message.
void EndCreation(const char* message) {
  if (!gInternetScreens.CreationOpen || gInternetScreens.CreationState == kCreationUnanswered) return;
  ShowMessageBox(gShareBank, message, 0);
  gInternetScreens.CreationState = kCreationUnanswered;
}

}  // namespace client
