// The Internet screens' state.
#include "client/front/internet_screens.h"

namespace client {

sInternetScreens gInternetScreens;

}  // namespace client
