// The Internet screens' state.
#include "client/net/internet_screens.h"

namespace client {

sInternetScreens gInternetScreens;

}  // namespace client
