// The native modules the engine binds, by their first number.
#pragma once

#include "engine/script/ir_natives.h"

namespace engine {

extern const sIrNativeModule kIrSystemNatives;          // 100-118 machine and system
extern const sIrNativeModule kIrSaveStreamNatives;      // 120-125 save stream
extern const sIrNativeModule kIrFontNatives;            // 130-148 fonts
extern const sIrNativeModule kIrTaskTimerNatives;       // 200-206 task-list timer
extern const sIrNativeModule kIrScriptTaskNatives;      // 220-222 script tasks
extern const sIrNativeModule kIrCurrentTaskNatives;     // 240-258 current task
extern const sIrNativeModule kIrTaskTransitionNatives;  // 260-266 task transitions
extern const sIrNativeModule kIrLayerMakingNatives;     // 280-295 layer making
extern const sIrNativeModule kIrLayerPositionNatives;   // 310-323 layer position, id and draw flags
extern const sIrNativeModule kIrLayerStateNatives;      // 340-349 layer state
extern const sIrNativeModule kIrLayerCaptionNatives;    // 360-371 layer caption, styles and tooltip
extern const sIrNativeModule kIrPictureBankNatives;     // 380-384 picture banks
extern const sIrNativeModule kIrKeyboardNatives;        // 390-394 keyboard
extern const sIrNativeModule kIrMouseNatives;           // 400-415 mouse
extern const sIrNativeModule kIrWaveDeviceNatives;      // 430-437 wave sound device
extern const sIrNativeModule kIrSoundBufferNatives;     // 450-468 sound buffers
extern const sIrNativeModule kIrCdAudioNatives;         // 480-497 CD audio
extern const sIrNativeModule kIrMovieNatives;           // 510-523 movies
extern const sIrNativeModule kIrBankMakerNatives;       // 600-610 bank maker
extern const sIrNativeModule kIrPictureCaptureNatives;  // 620-626 picture capture
extern const sIrNativeModule kIrCaptureSettingNatives;  // 640-653 capture settings

}  // namespace engine
