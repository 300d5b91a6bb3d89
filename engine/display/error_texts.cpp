// The texts of the display, input and sound result codes shown by the error boxes.
#include <cstdio>

#include "engine/display/error_box.h"

namespace engine {
namespace {

// One result code and its English text. The text points at a string literal, so a found text stays
// valid for the whole program.
struct ErrorText {
  // Matched on all 32 bits. The same code may sit in several tables with different texts:
  // 0x80004005 reads as display, keyboard or sound set-up failing, by the function called.
  uint32_t code;
  const char* text;
};

// Sorted by code. The input family's informational results (2-12) are shown like errors.
constexpr ErrorText kDrawTexts[] = {
    {0x80004001, "The display does not support this operation."},
    {0x80004005, "The display could not be set up."},
    {0x800401F0, "The display object was used before it was set up."},
    {0x8007000E, "DirectDraw does not have enough memory to perform the operation."},
    {0x80070057, "The display was given invalid arguments."},
    {0x88760005, "The display object is already set up."},
    {0x8876000A, "The surface cannot be attached to the one asked for."},
    {0x88760014, "The surface cannot be detached from the one asked for."},
    {0x88760028, "No support is available at the moment."},
    {0x88760037, "An exception arose during the display operation."},
    {0x8876005A, "The rectangle's height is not aligned as the display needs."},
    {0x8876005F, "The primary surface's layout does not match the one asked for."},
    {0x88760064, "The display cannot give the capabilities asked for."},
    {0x8876006E, "The clip list is not valid."},
    {0x88760078, "The display mode is not supported."},
    {0x88760082, "The display object is not valid."},
    {0x88760091, "The pixel format is not valid."},
    {0x88760096, "The rectangle is not valid."},
    {0x887600A0, "Surfaces are locked and the operation cannot go on."},
    {0x887600AA, "There is no 3-D support."},
    {0x887600B4, "There is no alpha-blending support."},
    {0x887600CD, "There is no clip list."},
    {0x887600D2, "There is no colour-conversion support."},
    {0x887600D4, "The cooperative level has not been set."},
    {0x887600D7, "The surface has no colour key."},
    {0x887600DC, "There is no support for colour keys."},
    {0x887600DE, "The display driver does not support DirectDraw."},
    {0x887600E1, "Exclusive mode is needed for this operation."},
    {0x887600E6, "Flipping is not supported."},
    {0x887600F0, "There is no GDI present."},
    {0x887600FA, "Mirroring is not supported."},
    {0x887600FF, "The item asked for was not found."},
    {0x88760104, "Overlays are not supported."},
    {0x8876010E, "The source and destination rectangles overlap."},
    {0x88760118, "Raster operations are not supported."},
    {0x88760122, "Rotation is not supported."},
    {0x88760136, "Stretching is not supported."},
    {0x8876013C, "The surface is not a 4-bit palette surface."},
    {0x8876013D, "The surface is not a 4-bit palette-index surface."},
    {0x88760140, "The surface is not an 8-bit palette surface."},
    {0x8876014A, "Texture mapping is not supported."},
    {0x8876014F, "Vertical-blank synchronisation is not supported."},
    {0x88760154, "Depth buffers are not supported."},
    {0x8876015E, "Depth-ordered overlays are not supported."},
    {0x88760168, "The hardware needed is already in use."},
    {0x8876017C, "DirectDraw does not have enough memory to perform the operation."},
    {0x8876017E, "The overlay cannot be clipped."},
    {0x88760180, "Only one colour key can be active on an overlay."},
    {0x88760183, "The palette is busy."},
    {0x88760190, "No colour key has been set."},
    {0x8876019A, "The surface is already attached."},
    {0x887601A4, "The surface already depends on another."},
    {0x887601AE, "The surface is busy."},
    {0x887601B3, "The surface cannot be locked."},
    {0x887601B8, "The surface is hidden by another window."},
    {0x887601C2, "The surface's memory was lost and must be restored."},
    {0x887601CC, "The surface is not attached."},
    {0x887601D6, "The height asked for is too large."},
    {0x887601E0, "The size asked for is too large."},
    {0x887601EA, "The width asked for is too large."},
    {0x887601FE, "The pixel format is not supported."},
    {0x88760208, "The channel masks are not supported."},
    {0x88760209, "The stream is not valid."},
    {0x88760219, "A vertical blank is in progress."},
    {0x8876021C, "The previous drawing is still in progress."},
    {0x88760230, "The rectangle's left edge is not aligned as the display needs."},
    {0x88760231, "The display driver identifier is not valid."},
    {0x88760232, "A display object already exists for this driver."},
    {0x88760233, "There is no display hardware."},
    {0x88760234, "A primary surface already exists."},
    {0x88760235, "Software emulation is not available."},
    {0x88760236, "The clip region is too small."},
    {0x88760237, "The clipper already follows a window."},
    {0x88760238, "No clipper is attached to the surface."},
    {0x88760239, "No window has been given."},
    {0x8876023A, "The window has been taken over by another handler."},
    {0x8876023B, "The window is already set and cannot change while surfaces exist."},
    {0x8876023C, "No palette is attached to the surface."},
    {0x8876023D, "There is no hardware support for palettes of this size."},
    {0x8876023E, "A fast blit cannot be clipped."},
    {0x8876023F, "There is no blitting hardware."},
    {0x88760240, "There is no raster-operation hardware."},
    {0x88760241, "The overlay is not visible."},
    {0x88760242, "The overlay has no destination."},
    {0x88760243, "The overlay position is not valid."},
    {0x88760244, "The surface is not an overlay."},
    {0x88760245, "Exclusive mode is already held."},
    {0x88760246, "The surface cannot be flipped."},
    {0x88760247, "The surface cannot be duplicated."},
    {0x88760248, "The surface is not locked."},
    {0x88760249, "No device context can be made for the surface."},
    {0x8876024A, "The surface has no device context."},
    {0x8876024B, "The surface was made in another display mode."},
    {0x8876024C, "The surface was made implicitly and cannot be released alone."},
    {0x8876024D, "The surface has no palette."},
    {0x8876024E, "The display mode is not supported."},
    {0x8876024F, "Mip-mapped textures are not supported."},
    {0x88760250, "The surface type is not valid for this operation."},
    {0x88760258, "The hardware cannot optimise surfaces."},
    {0x88760259, "The surface is not loaded."},
    {0x8876025A, "No focus window has been set."},
    {0x8876026C, "A device context was already made for the surface."},
    {0x88760276, "Non-local video memory is not supported."},
    {0x88760280, "The surface's memory cannot be locked in place."},
    {0x88760294, "The surface's memory cannot be unlocked."},
    {0x887602A8, "The surface's memory is not locked in place."},
    {0x887602B2, "There is more data than the buffer holds."},
    {0x887602B3, "The data has expired."},
    {0x887602B7, "The video port is not active."},
    {0x887602BB, "The surface belongs to another device."},
};

// Informational results and failures together, in ascending unsigned order, so the small positive
// codes come first.
constexpr ErrorText kInputTexts[] = {
    {0x00000002, "The device is polled: its data comes only when asked for."},
    {0x00000003, "The effect was not downloaded to the device."},
    {0x00000004, "The effect was stopped and started again."},
    {0x00000008, "The parameters were cut to what the device allows."},
    {0x0000000C, "The parameters were cut and the effect was started again."},
    {0x8000000A, "The data is not available yet."},
    {0x80004001, "The input device does not support this operation."},
    {0x80004002, "The input object does not offer the interface asked for."},
    {0x80004005, "The keyboard could not be set up."},
    {0x80040110, "The input object cannot be aggregated."},
    {0x80040154, "The input device is not registered."},
    {0x80040200, "There are not enough privileges for this operation."},
    {0x80040201, "The device has no room for more effects."},
    {0x80040202, "There is more data than the buffer holds."},
    {0x80040203, "The effect has not been downloaded."},
    {0x80040204, "The device still holds effects."},
    {0x80040205, "The device has not been acquired exclusively."},
    {0x80040206, "The effect is missing parameters."},
    {0x80040207, "The device is not buffered."},
    {0x80040208, "The effect is playing."},
    {0x80070002, "The input object was not found."},
    {0x80070005,
     "Another application has a higher priority on the device.\nThe property cannot be changed.\nThe handle "
     "already exists."},
    {0x8007000C, "The device has not been acquired."},
    {0x8007000E, "There is not enough memory for the input device."},
    {0x80070015, "The input object has not been set up."},
    {0x8007001E, "Access to the device has been lost.  It must be re-acquired."},
    {0x80070057, "The input device was given invalid arguments."},
    {0x80070077, "The device driver's version is not supported."},
    {0x800700AA, "The device is acquired: the operation needs it released."},
    {0x8007047E, "The application needs a newer version of the input system."},
    {0x80070481, "The application was written for a pre-release version of the input system."},
    {0x800704DF, "The input object is already set up."},
};

// Holds the codes of kResultBadSoundFormat and kResultNoSoundDriver from error_box.h, so the sound
// layer's own results get texts.
constexpr ErrorText kSoundTexts[] = {
    {0x80004001, "The sound device does not support this operation."},
    {0x80004002, "The sound object does not offer the interface asked for."},
    {0x80004005, "The sound device could not be set up."},
    {0x80040110, "The sound object cannot be aggregated."},
    {0x8007000E, "There is not enough memory for the sound buffers."},
    {0x80070057, "The sound device was given invalid arguments."},
    {0x8878000A, "The sound device is in use by another application."},
    {0x8878001E, "The buffer does not have the control asked for."},
    {0x88780032, "This call is not valid in the buffer's present state."},
    {0x88780046, "A higher cooperative level is needed for this operation."},
    {0x88780064, "The wave format is not supported."},
    {0x88780078, "No sound driver is available for use"},
    {0x88780082, "The sound object is already set up."},
    {0x88780096, "The buffer's memory was lost and must be restored."},
    {0x887800A0, "Another application has a higher priority on the sound device."},
    {0x887800AA, "The sound object has not been set up."},
};

// "沒有對應之錯誤碼 %d" (no text for error code %d), with the code's low 16 bits.
constexpr char kUnknownCode[] = "\xA8\x53\xA6\xB3\xB9\xEF\xC0\xB3\xA4\xA7\xBF\xF9\xBB\x7E\xBD\x58 %u";

// Shared lookup for the three families; the table's length is taken from its array type.
template <size_t kCount>
const char* FindText(const ErrorText (&table)[kCount], uint32_t code, char* buffer, uint32_t size) {
  // A linear scan of the whole table, so the sorted order is for reading only. If a code were
  // listed twice, its first entry would win.
  for (const ErrorText& entry : table) {
    if (entry.code == code) return entry.text;
  }
  // Not found: the low 16 bits are printed into the caller's buffer, cut to size. For example,
  // 0x887602C0 prints 704.
  std::snprintf(buffer, size, kUnknownCode, code & 0xFFFF);
  // Valid only while the caller's buffer lives, unlike the static texts above.
  return buffer;
}

}  // namespace

// The display's own results are all listed: kResultWindowedDepth, kResultInvalidArguments,
// kResultOutOfMemory and kResultGenericFailure.
const char* DirectDrawErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kDrawTexts, code, buffer, size);
}
// Input codes use the same lookup against kInputTexts.
const char* DirectInputErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kInputTexts, code, buffer, size);
}
// Sound codes use the same lookup against kSoundTexts.
const char* DirectSoundErrorText(uint32_t code, char* buffer, uint32_t size) {
  return FindText(kSoundTexts, code, buffer, size);
}

}  // namespace engine
