// Closing the lobby screens.
#include "client/front/lobby_screens.h"

#include "client/front/internet_login.h"

namespace client {

void CloseLobbyScreens() {
  if (cInternetLogin::Current()) cInternetLogin::Leave();
}

}  // namespace client
