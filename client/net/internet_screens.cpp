// The Internet screens' state.
#include "client/net/internet_screens.h"

#include "client/core/startup_banks.h"
#include "client/ui/message_box.h"

namespace client {

sInternetScreens gInternetScreens;

void EndCreation(const char* message) {
  if (!gInternetScreens.CreationOpen) return;
  ShowMessageBox(gShareBank, message, 0);
  gInternetScreens.CreationState = kCreationUnanswered;
}

}  // namespace client
