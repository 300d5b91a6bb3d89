// Layers: drawing by kind with flashes, cycles, typing, shadows and captions; tooltips; bounds.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/base/easing.h"
#include "engine/display/font.h"
#include "engine/display/page.h"
#include "engine/display/text_style.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "engine/tasks/layer.h"
#include "engine/tasks/layer_text.h"
#include "engine/tasks/task.h"
#include "platform/clock.h"

namespace engine {
namespace {

// The draw flags SilhouetteFlags drops for the single-colour second pass of a shadow or colour
// flash; every other bit is kept and kDrawEffectColour is added.
constexpr uint32_t kSilhouetteCleared = kDrawHotArea | kDrawAdd | kDrawSubtract;
constexpr int32_t kShadowLevel = 128;
constexpr int32_t kFlashSteps = 16;

// Tags are read through the packed headers: a frame inside a list may lie at any address.
bool IsList(const void* picture) {
  return picture && (static_cast<const cPICLINK*>(picture)->WorkFlag & kTagMask) == kPicLinkTag;
}

bool IsPicture(const void* picture) {
  return picture && (static_cast<const cPICDATA*>(picture)->WorkFlag & kTagMask) == kPicTag;
}

// The picture to draw now: a list's current frame, a picture itself, null for anything else.
cPICDATA* CurrentPicture(void* content) {
  if (IsList(content)) return static_cast<cPICLINK*>(content)->GetFrame();
  return IsPicture(content) ? static_cast<cPICDATA*>(content) : nullptr;
}

uint32_t SilhouetteFlags(uint32_t flags) {
  return (flags & ~kSilhouetteCleared) | kDrawEffectColour;
}

// Whether the clock has passed a time.
bool Passed(uint32_t now, uint32_t time) {
  // The signed difference survives the clock's wrap: now 5 against time 0xFFFFFFF0 differs by 21,
  // so it has passed; a time equal to now has not.
  return static_cast<int32_t>(now - time) > 0;
}

// Milliseconds per change at a rate (a rate written directly as 0 or less counts as 1).
uint32_t ChangeInterval(int32_t rate) {
  // Rate 4 gives 250 ms; a rate above 1000 gives 0, so a change comes whenever the clock has moved
  // at least one millisecond.
  return static_cast<uint32_t>(1000 / std::max(rate, 1));
}

}  // namespace

int32_t cLAYER::FlashStep(int32_t taskLevel) {
  // Out fades 255 to 1 over 16 steps and in fades 1 to 255; with neither, steps from 16 on
  // (reached only with kFlashAlternate, as other flashes wrap at 16) fade back in from step minus
  // 16.
  int32_t from = 255, to = 1, step = Step;
  if (Mode & kFlashOut) {
  } else if (Mode & kFlashIn) {
    std::swap(from, to);
  } else if (Step >= kFlashSteps) {
    std::swap(from, to);
    step = Step - kFlashSteps;
  }
  int32_t level = EaseValue(from, to, kFlashSteps, 100, step);
  // Task level 128 and flash level 200 give (128 * 200) >> 8 = 100; the floor of 1 keeps the
  // result from reading as 0, which Draw treats as no level.
  if (taskLevel) level = std::max(1, (taskLevel * level) >> 8);
  const uint32_t now = platform::TimeMilliseconds();
  // The level comes from the step before this change, and the step moves at most once per draw
  // call, so a slow frame rate slows the flash rather than skipping steps.
  if (!Passed(now, Time + ChangeInterval(Rate))) return level;
  Time = now;
  ++Step;
  if (Mode & kFlashAlternate) {
    Content = Step < kFlashSteps ? Picture1 : Picture2;
    // Steps 1 to 15 show Picture1 and 16 to 31 Picture2; at 32 the pair swaps after Picture2 was
    // set, so that picture carries on as Picture1, and with kFlashStop the layer becomes a still
    // of it.
    if (Step >= 2 * kFlashSteps) {
      Step = 0;
      std::swap(Picture1, Picture2);
      if (Mode & kFlashStop) {
        BecomeStill(Content);
        State |= kLayerDone;
      }
    }
  } else if (Step >= kFlashSteps) {
    Step = 0;
    if (Mode & kFlashStop) {
      if (Mode & kFlashOut) {
        Show(false);
      } else {
        BecomeStill(Content);
      }
      State |= kLayerDone;
    }
  }
  return level;
}

void cLAYER::AnimationStep() {
  const uint32_t now = platform::TimeMilliseconds();
  // A cycle rotates one place per interval: with three pictures 1, 2, 3 become 2, 3, 1, so the
  // content runs 2, 3, 1, 2; with two they swap.
  if (Kind == kLayerCycle) {
    if (!Passed(now, Time + ChangeInterval(Rate))) return;
    Time = now;
    if (Picture3) {
      void* first = Picture1;
      Picture1 = Picture2, Picture2 = Picture3, Picture3 = first;
    } else {
      std::swap(Picture1, Picture2);
    }
    Content = Picture1;
  } else if ((Kind == kLayerText || Kind == kLayerNumber) && TypingInterval &&
             static_cast<int32_t>(now - Time) >= 0) {
    // For typing, Time holds the moment the next character is due rather than the last change;
    // WordA, the count of characters shown, grows by one once the clock reaches it.
    ++WordA;
    Time = now + TypingInterval;
  }
}

void cLAYER::TypedText(char* out) {
  char text[kLayerTextBytes];
  const char* source = static_cast<const char*>(Content);
  // A number layer prints through the format in Picture2 (or "%d") into a local buffer, which is
  // then typed like any text.
  if (Kind == kLayerNumber) {
    const char* format = Picture2 ? static_cast<const char*>(Picture2) : "%d";
    int32_t value = 0;
    // A value that went away prints nothing.
    if (Words && Words->ReadValue(&value)) {
      std::snprintf(text, sizeof text, format, value);
    } else {
      text[0] = '\0';
    }
    source = text;
  }
  // Without a typing interval the whole text is copied at once, cut at kLayerTextBytes - 1 bytes,
  // and the layer is done; with typing it is done only when the typed part reaches the end.
  if (!TypingInterval) {
    std::snprintf(out, kLayerTextBytes, "%s", source);
    State |= kLayerDone;
  } else if (CopyTypedText(source, WordA, out, kLayerTextBytes)) {
    State |= kLayerDone;
  }
}

void cLAYER::DrawOnePicture(cPAGE* page, cPICDATA* picture, int32_t x, int32_t y, const sDrawEffect* effect) {
  const auto id = static_cast<uint16_t>(ControlId);
  page->DrawPicture(picture, x, y, DrawFlags, id, effect);
  // A shadow is a second pass of the same picture at the same position, with the silhouette flags,
  // level 128 and colour 0, keeping the layer's shear and row offsets.
  if (!(State & kLayerShadow)) return;
  const sDrawEffect shadow{kShadowLevel, 0, Effect.Shear, Effect.RowOffsets, Effect.RowOffsetCount};
  page->DrawPicture(picture, x, y, SilhouetteFlags(DrawFlags), id, &shadow);
}

void cLAYER::DrawOneText(cPAGE* page, int32_t x, int32_t y, uint16_t id, const sDrawEffect* effect,
                         const char* text) {
  // The text is drawn as it is: a '%' in it is not a format.
  page->DrawText(Font, x, y, DrawFlags, id, effect, "%s", text);
  if (!(State & kLayerShadow)) return;
  const sDrawEffect shadow{kShadowLevel, 0, Effect.Shear, Effect.RowOffsets, Effect.RowOffsetCount};
  page->DrawText(Font, x, y, SilhouetteFlags(DrawFlags), id, &shadow, "%s", text);
}

void cLAYER::DrawDigits(cPAGE* page, int32_t x, int32_t y, const sDrawEffect* effect) {
  int32_t value = 0;
  // Nothing is drawn unless the content is a picture list and the value can be read.
  if (!IsList(Content) || !Words || !Words->ReadValue(&value)) return;
  auto* list = static_cast<cPICLINK*>(Content);
  char text[64];
  const char* format = Picture2 ? static_cast<const char*>(Picture2) : "%d";
  std::snprintf(text, sizeof text, format, value);
  const uint32_t frames = list->FrameCount;
  // Frames 0 to 9 are the digits, 10 the minus sign and 11 the thousands mark; a shorter list
  // draws only the characters it has frames for.
  cPICDATA* mark = frames >= 12 ? list->Frame(11) : nullptr;
  const auto advance = static_cast<int32_t>(WordA);
  const size_t length = std::strlen(text);
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const bool digit = c >= '0' && c <= '9';
    cPICDATA* picture = nullptr;
    // A character without a frame draws nothing but still takes one advance.
    if (digit && static_cast<uint32_t>(c - '0') < frames) {
      picture = list->Frame(static_cast<uint32_t>(c - '0'));
    } else if (c == '-' && frames >= 11) {
      picture = list->Frame(10);
    }
    if (picture) DrawOnePicture(page, picture, x, y, effect);
    x += advance;
    // A thousands mark after each group of three that still has digits after it.
    const size_t remaining = length - i - 1;
    // For "12345" the mark follows the '2', where three characters remain, giving 12,345; for
    // "-1234" it follows the '1'. After a non-digit the mark's width is skipped without drawing
    // it.
    if (frames >= 12 && c != '-' && remaining > 0 && remaining % 3 == 0) {
      if (digit && mark) DrawOnePicture(page, mark, x, y, effect);
      x += mark ? static_cast<int32_t>(mark->Width) : 0;
    }
  }
}

void cLAYER::Draw(cPAGE* page, int32_t x, int32_t y, int32_t level) {
  if (State & kLayerHidden) return;
  // The clip is relative to the task's origin, set before the layer's X and Y are added.
  if (State & kLayerClipped) page->SetClip(x + ClipX, y + ClipY, ClipWidth, ClipHeight);
  x += X, y += Y;
  const uint32_t kind = Kind;
  // Flashes and animations advance only when drawn; a hidden layer returns above, so its flash
  // stands still.
  int32_t flashLevel = 0;
  if (kind == kLayerFlash || kind == kLayerColourFlash) {
    flashLevel = FlashStep(level);
  } else {
    AnimationStep();
  }
  // For a plain flash the flash level, which already includes the task's, replaces the task level;
  // a colour flash keeps the task level for its picture and uses the flash level only for its
  // overlay.
  const int32_t taskLevel = kind == kLayerFlash ? flashLevel : level;
  sDrawEffect effect = Effect;
  // Layer level 200 under task level 128 gives (200 * 128) >> 8 = 100; a layer level of 0 takes
  // 128 as it is.
  if (taskLevel) effect.Level = Effect.Level ? std::max(1, (Effect.Level * taskLevel) >> 8) : taskLevel;
  int32_t anchorX = 0, anchorY = 0;
  cPICDATA* drawn = nullptr;
  // Without content there is no caption or tooltip either, but the clip is still reset.
  if (Content) {
    switch (kind) {
      case kLayerDigits:
        DrawDigits(page, x, y, &effect);
        if (IsList(Content) && static_cast<cPICLINK*>(Content)->FrameCount) {
          if (const cPICDATA* first = static_cast<cPICLINK*>(Content)->Frame(0)) {
            anchorX = first->OffsetX, anchorY = first->OffsetY;
          }
        }
        break;
      case kLayerText:
      case kLayerNumber: {
        if (!Font) break;
        char text[kLayerTextBytes];
        TypedText(text);
        // With kLayerFixedStyle the text is drawn under id 0 instead of its control id.
        const bool fixed = State & kLayerFixedStyle;
        StyleScope style(Font, StyleFor(ControlId));
        DrawOneText(page, x, y, fixed ? 0 : static_cast<uint16_t>(ControlId), &effect, text);
        break;
      }
      case kLayerBox:
        page->FillRect(WordA, x, y, Rate, Step, DrawFlags, static_cast<uint16_t>(ControlId), &effect);
        break;
      case kLayerNone:
        break;
      default:
        // Any other kind draws its current picture or list frame, whose offset anchors the
        // caption.
        drawn = CurrentPicture(Content);
        if (!drawn) break;
        DrawOnePicture(page, drawn, x, y, &effect);
        anchorX = drawn->OffsetX, anchorY = drawn->OffsetY;
        break;
    }
    if (Caption && !(State & kLayerCaptionOff) && Font) {
      const bool fixed = State & kLayerFixedStyle;
      StyleScope style(Font, StyleFor(CaptionId));
      DrawOneText(page, x + anchorX + CaptionDx, y + anchorY + CaptionDy,
                  fixed ? 0 : static_cast<uint16_t>(CaptionId), &effect, Caption);
    }
    // The overlay is drawn after the caption: a silhouette of the same picture in colour WordA at
    // the flash level.
    if (kind == kLayerColourFlash && drawn) {
      const sDrawEffect flash{flashLevel, WordA, Effect.Shear, Effect.RowOffsets, Effect.RowOffsetCount};
      page->DrawPicture(drawn, x, y, SilhouetteFlags(DrawFlags), static_cast<uint16_t>(ControlId), &flash);
    }
    // Tooltips are not drawn here: a hovered layer drawn on the task list's page, in a task
    // neither dragged nor being deleted, stores itself, its position and its picture on the list,
    // and a later such layer overwrites them.
    cTASKLIST* list = Task->TaskList;
    if (Tooltip && (State & kLayerHovered) && !(Task->Flags & (kTaskDragged | kTaskDeleteWhenDone)) &&
        page == list->Page) {
      list->TooltipLayer = this;
      list->TooltipX = x, list->TooltipY = y;
      list->TooltipPicture = drawn;
    }
  }
  if (State & kLayerClipped) page->ResetClip();
}

void cLAYER::DrawTooltip(cPAGE* page, int32_t x, int32_t y, cPICDATA* picture) {
  if (!Tooltip || !TooltipFont || !page) return;
  int32_t pictureWidth = 0, pictureHeight = 0;
  // With a picture the point moves to its top-left, and its size is used for the right and below
  // sides.
  if (picture) {
    x += picture->OffsetX, y += picture->OffsetY;
    pictureWidth = static_cast<int32_t>(picture->Width),
    pictureHeight = static_cast<int32_t>(picture->Height);
  }
  StyleScope style(TooltipFont, TooltipStyle);
  const int32_t* box = TooltipFont->Measure(0, "%s", Tooltip);
  const int32_t boxX = box[0], boxY = box[1], width = box[2], height = box[3];
  uint32_t side = TooltipSide;
  // g is where the page's diagonal crosses row y: on 640 by 480 at y 240, g is 320, so x 400 goes
  // left, 300 right, 320 above; at y 120, g is 160 and x 320 goes below.
  if (side == kTooltipAuto && page->Width > 0 && page->Height > 0) {
    const int32_t pageWidth = page->Width;
    const int64_t g = int64_t{y} * pageWidth / page->Height;
    if (x > g && pageWidth - x > g) {
      side = kTooltipBelow;
    } else if (x > g) {
      side = kTooltipLeft;
    } else if (pageWidth - x > g) {
      side = kTooltipRight;
    } else {
      side = kTooltipAbove;
    }
  }
  switch (side) {
    case kTooltipLeft:
      // Left and above move back by the measured size plus 8; right and below move past the
      // picture's width or height plus 4.
      x -= width + boxX + 8;
      break;
    case kTooltipRight:
      x += pictureWidth + 4;
      break;
    case kTooltipAbove:
      y -= height + boxY + 8;
      break;
    case kTooltipBelow:
      y += pictureHeight + 4;
      break;
    default:
      break;
  }
  const int32_t bx = x + boxX, by = y + boxY;
  // Outline, border and fill are drawn from the outside in, 4, 3 and 2 pixels around the measured
  // box, then the text on top.
  page->FillRect(0xFFFFFF, bx - 4, by - 4, width + 8, height + 8, kDrawOutline, 0, nullptr);
  page->FillRect(TooltipBorder, bx - 3, by - 3, width + 6, height + 6, kDrawOutline, 0, nullptr);
  page->FillRect(TooltipFill, bx - 2, by - 2, width + 4, height + 4, 0x10, 0, nullptr);
  page->DrawText(TooltipFont, x, y, 0, 0, nullptr, "%s", Tooltip);
}

void cLAYER::PictureBounds(void* picture, int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* maxX,
                           int32_t* maxY) {
  // A list counts every frame, not just the current one, so its bounds do not change while it
  // plays.
  if (IsList(picture)) {
    auto* list = static_cast<cPICLINK*>(picture);
    for (uint32_t i = 0; i < list->FrameCount; ++i)
      PictureBounds(list->Frame(i), x, y, minX, minY, maxX, maxY);
    return;
  }
  if (!IsPicture(picture)) return;
  const auto* p = static_cast<const cPICDATA*>(picture);
  const int32_t left = x + p->OffsetX, top = y + p->OffsetY;
  *minX = std::min(*minX, left);
  *minY = std::min(*minY, top);
  *maxX = std::max(*maxX, left + static_cast<int32_t>(p->Width));
  *maxY = std::max(*maxY, top + static_cast<int32_t>(p->Height));
}

void cLAYER::Bounds(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) const {
  // Bounds only widen the caller's running values, which the caller seeds. Texts, numbers and
  // captions add nothing; a box counts Rate by Step from X and Y.
  switch (Kind) {
    case kLayerPicture:
    case kLayerColourFlash:
    case kLayerDigits:
      PictureBounds(Content, X, Y, minX, minY, maxX, maxY);
      break;
    case kLayerFlash:
    case kLayerCheckBox:
      for (void* picture : {Picture1, Picture2}) PictureBounds(picture, X, Y, minX, minY, maxX, maxY);
      break;
    case kLayerButton:
    case kLayerDragButton:
    case kLayerCycle:
    case kLayerStepButton:
    case kLayerScrollThumb:
      for (void* picture : {Picture1, Picture2, Picture3})
        PictureBounds(picture, X, Y, minX, minY, maxX, maxY);
      break;
    case kLayerBox:
      *minX = std::min(*minX, X);
      *minY = std::min(*minY, Y);
      *maxX = std::max(*maxX, X + Rate);
      *maxY = std::max(*maxY, Y + Step);
      break;
    default:
      break;
  }
}

}  // namespace engine
