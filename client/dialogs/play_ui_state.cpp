// The play interface's saved words.
#include "client/dialogs/play_ui_state.h"

namespace client {

sPlayUiState gPlayUiState;

}  // namespace client
