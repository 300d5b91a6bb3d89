// Natives 620-626: pictures captured from image files and multi-frame images into the capture list, and the
// values a picture list made from it remembers.
#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/display/page.h"
#include "engine/image_files/anm_file.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/script/ir_native_modules.h"
#include "engine/script/ir_script.h"
#include "platform/text_encoding.h"

namespace engine {
namespace {

struct sRect {
  int32_t x, y, width, height;
};

sRect RectArguments(const uint32_t* words, uint32_t count, uint32_t first) {
  return {IrInt(words, count, first), IrInt(words, count, first + 1), IrInt(words, count, first + 2),
          IrInt(words, count, first + 3)};
}

// The label of a whole capture: the source's name and "automatic capture".
std::string WholeLabel(const std::string& source) {
  static const std::string suffix =
      platform::ConvertTextLossy(" 自動抓圖", platform::Encoding::kUtf8, platform::Encoding::kBig5, "?");
  return source + suffix;
}

std::string RectLabel(const std::string& source, const sRect& rect) {
  char text[64];
  std::snprintf(text, sizeof text, " X=%d,Y=%d,XL=%d,YL=%d", rect.x, rect.y, rect.width, rect.height);
  return source + text;
}

// Appends a picture (null: nothing) with the current capture settings.
void Add(cPICDATA* picture) {
  if (!picture) return;
  const sIrCaptureList& capture = gIrScript.capture;
  gIrScript.capture.pictures.push_back(
      {picture, capture.pixelFormat, {capture.flags[0], capture.flags[1]}, capture.encodingType, {}});
}

// The capture page showing the image file (kept when the name is the one captured last); the capture
// list starts again. Null when the file gives no picture.
cPAGE* CapturePage(const char* name) {
  sIrCaptureList& capture = gIrScript.capture;
  IrClearCaptures();
  if (capture.page && capture.pageSource == name) return capture.page;
  delete capture.page;
  FreePicData(capture.pagePicture);
  capture.page = nullptr;
  capture.pagePicture = LoadPictureFile(name);
  capture.page = capture.pagePicture ? cPAGE::CreateFromPicture(capture.pagePicture) : nullptr;
  capture.pageSource = capture.page ? name : "";
  return capture.page;
}

// The multi-frame image (kept when the name is the one captured last); the capture list starts again.
cANMFILE* CaptureFrames(const char* name) {
  sIrCaptureList& capture = gIrScript.capture;
  IrClearCaptures();
  if (capture.frames && capture.framesSource == name) return capture.frames;
  delete capture.frames;
  capture.frames = new cANMFILE(name);
  capture.framesSource = name;
  return capture.frames;
}

// A rectangle of a picture as a new plain picture, or null.
cPICDATA* CaptureRect(cPICDATA* picture, const sRect& rect) {
  cPAGE* page = picture ? cPAGE::CreateFromPicture(picture) : nullptr;
  cPICDATA* captured =
      page ? page->CaptureSurface(rect.x, rect.y, rect.width, rect.height, 1, nullptr) : nullptr;
  delete page;
  return captured;
}

// (name)
uint32_t CaptureFile(const uint32_t* words, uint32_t count) {
  const char* name = IrTextArgument(IrWord(words, count, 0));
  if (cPAGE* page = CapturePage(name)) {
    Add(page->CaptureSurface(0, 0, page->Width, page->Height, 1, nullptr));
    gIrScript.capture.label = WholeLabel(name);
  }
  return 0;
}

// (name, x, y, width, height)
uint32_t CaptureFileRect(const uint32_t* words, uint32_t count) {
  const char* name = IrTextArgument(IrWord(words, count, 0));
  const sRect rect = RectArguments(words, count, 1);
  if (cPAGE* page = CapturePage(name)) {
    Add(page->CaptureSurface(rect.x, rect.y, rect.width, rect.height, 1, nullptr));
    gIrScript.capture.label = RectLabel(name, rect);
  }
  return 0;
}

// Frames first .. first + count - 1 (count -1: to the last) of a multi-frame image, whole or a rectangle.
void CaptureFrameRange(const char* name, int32_t first, int32_t frameCount, const sRect* rect) {
  cANMFILE* frames = CaptureFrames(name);
  const auto total = static_cast<int64_t>(frames->FrameCount);
  if (first < 0 || first >= total) return;
  const int64_t end = frameCount < 0 ? total : std::min<int64_t>(total, int64_t{first} + frameCount);
  for (int64_t index = first; index < end; ++index) {
    cPICDATA* frame = frames->CopyFrame(static_cast<int32_t>(index));
    if (!rect) {
      Add(frame);
      continue;
    }
    Add(CaptureRect(frame, *rect));
    FreePicData(frame);
  }
  gIrScript.capture.label = rect ? RectLabel(name, *rect) : WholeLabel(name);
}

// (name, first frame, count)
uint32_t CaptureFrameList(const uint32_t* words, uint32_t count) {
  CaptureFrameRange(IrTextArgument(IrWord(words, count, 0)), IrInt(words, count, 1), IrInt(words, count, 2),
                    nullptr);
  return 0;
}

// (name, first frame, count, x, y, width, height)
uint32_t CaptureFrameListRect(const uint32_t* words, uint32_t count) {
  const sRect rect = RectArguments(words, count, 3);
  CaptureFrameRange(IrTextArgument(IrWord(words, count, 0)), IrInt(words, count, 1), IrInt(words, count, 2),
                    &rect);
  return 0;
}

template <uint32_t kFirst, uint32_t kCount>
uint32_t Remember(const uint32_t* words, uint32_t count) {
  for (uint32_t i = 0; i < kCount; ++i) gIrScript.capture.remembered[kFirst + i] = IrInt(words, count, i);
  return 0;
}

constexpr IrNative kPictureCaptureFunctions[] = {
    &CaptureFile,    &CaptureFileRect, &CaptureFrameList, &CaptureFrameListRect,
    &Remember<0, 1>, &Remember<1, 2>,  &Remember<3, 1>,
};
static_assert(sizeof kPictureCaptureFunctions / sizeof kPictureCaptureFunctions[0] == 7);

}  // namespace

const sIrNativeModule kIrPictureCaptureNatives = {620, 7, kPictureCaptureFunctions};

}  // namespace engine
