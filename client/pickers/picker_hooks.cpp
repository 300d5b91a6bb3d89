// The pickers' hook entries.
#include "client/pickers/picker_hooks.h"

#include "client/pickers/pick_cursors.h"
#include "client/pickers/stock_picker.h"
#include "client/pickers/target_picker.h"
#include "client/play/play_ui_hooks.h"
#include "client/ui/ui_hooks.h"

namespace client {

// The target picker's open goes into the play hooks and its close into the UI hooks; the stock
// picker gets no hook here.
void InstallPickerHooks() {
  gPlayUiHooks.OpenTargetPicker = &OpenTargetPicker;
  gUiHooks.CloseTargetPicker = &CloseTargetPicker;
}

// The cursors are reset after both picker modules.
void ResetPickers() {
  ResetTargetPicker();
  ResetStockPicker();
  ResetPickCursors();
}

}  // namespace client
