// The popup demonstration, a developer start: "--popup KIND" opens one kind of popup over the title and logs
// what its caller sees (a question's answer, the open dialogs), so that scripted input can drive it.
#pragma once

namespace client {

// Reads "--popup message|message-kept|question|tip|notes"; true when argv[*index] was the switch (its value
// consumed). An unknown kind is refused and logged at the title.
bool ReadPopupDemoSwitch(int argc, char** argv, int* index);
// Opens the chosen popups; called when the title has opened. Nothing without the switch.
void StartPopupDemo();
void ResetPopupDemo();

}  // namespace client
