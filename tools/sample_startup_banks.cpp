// The start-up banks of the game program, written for its manifest from their plans.
#include "tools/sample_startup_banks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "client/core/startup_banks.h"
#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "engine/pictures/pic_data.h"
#include "engine/pictures/pic_link.h"
#include "platform/path_map.h"
#include "tools/anim_bank_art.h"
#include "tools/card_art.h"
#include "tools/iso_art.h"
#include "tools/news_art.h"
#include "tools/panel_signs.h"
#include "tools/portrait_art.h"
#include "tools/sample_movie.h"
#include "tools/shape_art.h"
#include "tools/startup_bank_plans.h"
#include "tools/tile_art.h"
#include "tools/title_art.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kMovieWidth = 640;
constexpr uint32_t kMovieHeight = 480;
// A card face over its user: its left edge 54 pixels right of the user's position, its middle over the
// cell's.
constexpr uint32_t kCardFaceWidth = 52, kCardFaceHeight = 64;

// A bevelled tile of the colour with a diamond on it, 96 x 32: a picture with no art of its own shows no
// name. Frame f of a list grows the diamond and turns a spark around it, so the list plays as an animation.
engine::cPICDATA* PlaceholderPicture(uint32_t colour, uint32_t frame, uint32_t frames) {
  sRgbaImage image(96, 32);
  FillBox(image, 0, 0, 96, 32, Shade(colour, 50));
  FillBox(image, 1, 1, 94, 30, Shade(colour, 140));
  FillBox(image, 2, 2, 93, 29, colour);
  const auto grow = static_cast<int32_t>(frames > 1 ? 4 * frame / (frames - 1) : 2);
  FillDiamond(image, 48, 16, 18 + 2 * grow, 9 + grow, Shade(colour, 160));
  FillDiamond(image, 48, 16, 10 + grow, 5 + grow / 2, Shade(colour, 70));
  static const int32_t kSparkX[4] = {20, 48, 76, 48}, kSparkY[4] = {16, 5, 16, 27};
  if (frames > 1) FillEllipse(image, kSparkX[frame % 4], kSparkY[frame % 4], 3, 3, 0xF0F0F0);
  return PictureOf(image, 0, 0);
}

// A digit in the colour on a transparent ground, 40 x 48, or of the given height (5/6 as wide).
engine::cPICDATA* DigitPicture(uint32_t colour, int digit, int32_t height) {
  if (height <= 0) height = 48;
  const int32_t scale = std::max(height / 8, 1);
  sRgbaImage image(height * 5 / 6, height);
  DrawLabel(image, scale / 2 + 1, scale / 2 + 1, std::to_string(digit), colour, scale);
  return PictureOf(image, 0, 0);
}

// An arrow and a hand-sized box: 16 x 16 pictures with transparent corners.
engine::cPICDATA* CursorPicture(bool overControl) {
  sRgbaImage image(16, 16);
  for (int32_t y = 0; y < 16; ++y) FillBox(image, 0, y, overControl ? 12 : 16 - y, 1, 0xF0F0F0);
  FillBox(image, 1, 1, overControl ? 10 : 4, overControl ? 12 : 4, 0x202020);
  return PictureOf(image, 0, 0);
}

// Arrows pointing out of the middle of each edge of the view's area, a step further out in each frame, on a
// transparent picture placed on the screen; each lit along its middle.
engine::cPICDATA* PickHintPicture(const sPanelPlan& view, uint32_t frame) {
  sRgbaImage image(view.Width, view.Height);
  const int32_t w = view.Width, h = view.Height, out = static_cast<int32_t>(frame % 4) * 2;
  // Each arrow by its tip and its direction out of the area: a head 24 wide and 14 deep, a stem behind it,
  // outlined in dark.
  const struct {
    int32_t x, y, dx, dy;
  } kArrows[] = {{w / 2, 8, 0, -1}, {w / 2, h - 9, 0, 1}, {8, h / 2, -1, 0}, {w - 9, h / 2, 1, 0}};
  for (const auto& a : kArrows) {
    const int32_t x = a.x + a.dx * (out - 9), y = a.y + a.dy * (out - 9);
    for (const auto& [colour, grow] : {std::pair{0x202020u, 2}, std::pair{view.Colour, 0}}) {
      FillPolygon(image,
                  {{x + a.dx * (9 + grow), y + a.dy * (9 + grow)},
                   {x - a.dx * (5 + grow) + a.dy * (12 + grow), y - a.dy * (5 + grow) + a.dx * (12 + grow)},
                   {x - a.dx * (5 + grow) - a.dy * (12 + grow), y - a.dy * (5 + grow) - a.dx * (12 + grow)}},
                  colour);
      const int32_t left = a.dx ? std::min(x - a.dx * 5, x - a.dx * 17) : x - 5;
      const int32_t top = a.dy ? std::min(y - a.dy * 5, y - a.dy * 17) : y - 5;
      FillBox(image, left - grow, top - grow, (a.dx ? 12 : 10) + 2 * grow, (a.dy ? 12 : 10) + 2 * grow,
              colour);
    }
    DrawLine(image, x - a.dx * 16, y - a.dy * 16, x + a.dx * 4, y + a.dy * 4, 2, Shade(view.Colour, 140));
  }
  return PictureOf(image, view.X, view.Y);
}

// Stores a list of the frames (which are freed); false when one could not be made.
bool StoreList(engine::cBANKMAKE& maker, uint32_t index, const std::vector<engine::cPICDATA*>& frames) {
  bool made = !frames.empty();
  for (engine::cPICDATA* frame : frames) made = made && frame;
  engine::cPICLINK* list = made ? engine::NewPicLink(engine::kPicLinkHeaderSize, frames.data(),
                                                     static_cast<uint32_t>(frames.size()), nullptr)
                                : nullptr;
  const bool stored = list && maker.SetEntry(index, list, 0, 0, engine::kBankEntryPack);
  if (list) engine::FreePicLink(list);
  for (engine::cPICDATA* frame : frames) engine::FreePicData(frame);
  return stored;
}

// A framed box with its label centred, drawn into the image at (left, top); a kLabelOnly part its label
// alone.
void DrawPanel(sRgbaImage& image, int32_t left, int32_t top, const sPanelPlan& panel) {
  if (panel.Colour != kLabelOnly) {
    FillBox(image, left, top, panel.Width, panel.Height, 0x202020);
    FillBox(image, left + 2, top + 2, panel.Width - 4, panel.Height - 4, panel.Colour);
  }
  const std::string label = panel.Label;
  if (DrawSign(image, left, top, panel.Width, panel.Height, label)) return;
  const int32_t scale = panel.Height >= 100 ? 4 : 2;
  const auto width = static_cast<int32_t>(label.size()) * 4 * scale;
  const int32_t labelTop = panel.Height >= 100 ? 12 : (panel.Height - 5 * scale) / 2;
  DrawLabel(image, left + (panel.Width - width) / 2, top + labelTop, label, 0x101010, scale);
}

// A panel with its parts drawn on it, placed on the screen (or from its panel's position) by its drawing
// offsets.
engine::cPICDATA* PanelPicture(std::span<const sPanelPlan> plans) {
  const sPanelPlan& panel = plans.front();
  if (panel.Portrait >= 0) {
    const auto character = static_cast<uint32_t>(panel.Portrait);
    return PictureOf(PortraitImage(panel.Width, panel.Height, panel.Colour, character), panel.X, panel.Y);
  }
  sRgbaImage image(panel.Width, panel.Height);
  DrawPanel(image, 0, 0, panel);
  for (const sPanelPlan& part : plans.subspan(1)) DrawPanel(image, part.X, part.Y, part);
  return PictureOf(image, panel.X, panel.Y);
}

// A frame per panel of the layout, each with the parts that follow it.
std::vector<engine::cPICDATA*> PanelFrames(std::span<const sPanelPlan> layout) {
  std::vector<engine::cPICDATA*> frames;
  for (size_t i = 0; i < layout.size(); i += 1 + layout[i].Parts) {
    const size_t parts = std::min<size_t>(layout[i].Parts, layout.size() - i - 1);
    frames.push_back(PanelPicture(layout.subspan(i, 1 + parts)));
  }
  return frames;
}

// A frame per plan of the layout, drawn by draw(plan, index) at the plan's place.
template <typename tDraw>
std::vector<engine::cPICDATA*> DrawnFrames(std::span<const sPanelPlan> layout, tDraw draw) {
  std::vector<engine::cPICDATA*> frames;
  for (uint32_t i = 0; i < layout.size(); ++i)
    frames.push_back(PictureOf(draw(layout[i], i), layout[i].X, layout[i].Y));
  return frames;
}

bool WriteEntry(engine::cBANKMAKE& maker, uint32_t index, const sBankEntryPlan& entry) {
  switch (entry.Kind) {
    case BankEntryKind::kPicture: {
      engine::cPICDATA* picture = PlaceholderPicture(entry.Colour, 0, 1);
      const bool stored = picture && maker.SetEntry(index, picture, 0, 0, engine::kBankEntryPack);
      engine::FreePicData(picture);
      return stored;
    }
    case BankEntryKind::kCursors:
      return StoreList(maker, index, {CursorPicture(false), CursorPicture(true)});
    case BankEntryKind::kList: {
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames; ++f) {
        frames.push_back(PlaceholderPicture(entry.Colour, f, entry.Frames));
      }
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kDigits: {
      std::vector<engine::cPICDATA*> frames;
      for (int digit = 0; digit <= 9; ++digit)
        frames.push_back(DigitPicture(entry.Colour, digit, entry.Frames));
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kPanels:
      return StoreList(maker, index, PanelFrames(entry.Layout));
    case BankEntryKind::kMoveCards:
      return StoreList(maker, index, DrawnFrames(entry.Layout, [](const sPanelPlan& card, uint32_t) {
                         return MoveCardImage(card.Width, card.Height, card.Colour, card.Label);
                       }));
    case BankEntryKind::kCardIcons:
    case BankEntryKind::kToolIcons: {
      const bool tool = entry.Kind == BankEntryKind::kToolIcons;
      return StoreList(maker, index, DrawnFrames(entry.Layout, [tool](const sPanelPlan& icon, uint32_t kind) {
                         return ItemCardImage(icon.Width, icon.Height, icon.Colour, kind, tool);
                       }));
    }
    case BankEntryKind::kCardFace: {
      engine::cPICDATA* picture = PictureOf(ItemCardImage(kCardFaceWidth, kCardFaceHeight, entry.Colour,
                                                          index - client::kCardPicturesEntry, false),
                                            0, 0);
      const bool stored = picture && maker.SetEntry(index, picture, 0, 0, engine::kBankEntryPack);
      engine::FreePicData(picture);
      return stored;
    }
    case BankEntryKind::kPickHint: {
      if (entry.Layout.empty()) return false;
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames; ++f) frames.push_back(PickHintPicture(entry.Layout.front(), f));
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kNewsLoop:
    case BankEntryKind::kNewsIntro: {
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames; ++f) {
        frames.push_back(PictureOf(
            NewsAnimImage(entry.Colour, f, entry.Frames, entry.Kind == BankEntryKind::kNewsIntro), 0, 0));
      }
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kEvent: {
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames; ++f) {
        frames.push_back(
            PictureOf(EventAnimImage(index, f, entry.Frames), 80 - kEventGroundX, 40 - kEventGroundY));
      }
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kNpcFigure: {
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames; ++f) {
        frames.push_back(PictureOf(NpcAnimImage(index, f), NpcAnimOffsetX(index), NpcAnimOffsetY(index)));
      }
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kDrawn: {
      std::vector<engine::cPICDATA*> frames;
      for (uint32_t f = 0; f < entry.Frames && entry.Draw; ++f) {
        const sDrawnFrame drawn = entry.Draw(index, f);
        frames.push_back(PictureOf(drawn.Image, drawn.X, drawn.Y));
      }
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kPortraits:
      return StoreList(maker, index,
                       DrawnFrames(entry.Layout, [](const sPanelPlan& frame, uint32_t character) {
                         return PortraitImage(frame.Width, frame.Height, frame.Colour, character);
                       }));
    case BankEntryKind::kTitle: {
      if (entry.Layout.empty()) return false;
      const sPanelPlan& title = entry.Layout.front();
      std::vector<engine::cPICDATA*> frames = {
          PictureOf(TitleImage(title.Width, title.Height, title.Colour, title.Label), title.X, title.Y)};
      for (engine::cPICDATA* button : PanelFrames(entry.Layout.subspan(1))) frames.push_back(button);
      return StoreList(maker, index, frames);
    }
    case BankEntryKind::kLotSigns:
      // Raised prices, then a sealed lot.
      return StoreList(maker, index, {LotSignPicture(entry.Colour, "X2"), LotSignPicture(0xC03030, "SEAL")});
    case BankEntryKind::kMovie: {
      const std::vector<uint8_t> movie =
          EncodeSampleMovie(kMovieWidth, kMovieHeight, entry.Seconds, entry.Colour);
      return !movie.empty() && maker.SetEntry(index, movie.data(), static_cast<uint32_t>(movie.size()),
                                              engine::kBankKindData, 0);
    }
  }
  return false;
}

bool WriteBank(const std::string& folder, const client::sStartupBank& bank) {
  const std::span<const sBankEntryPlan> entries = StartupBankPlan(bank);
  if (entries.empty()) return false;
  const fs::path path = fs::path(folder) / platform::ToSlashes(bank.Path);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return false;
  engine::cBANKMAKE maker(path.string().c_str(), engine::kBankMakeEmpty);
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if (!WriteEntry(maker, i, entries[i])) return false;
  }
  return maker.Save() != 0;
}

}  // namespace

std::vector<sPlaceholder> StartupPlaceholders(bool expansion) {
  std::vector<sPlaceholder> placeholders;
  for (const client::sStartupBank& bank : client::StartupBanks()) {
    if (bank.ExpansionOnly && !expansion) continue;
    const std::string stem = fs::path(platform::ToSlashes(bank.Path)).stem().string();
    const std::span<const sBankEntryPlan> entries = StartupBankPlan(bank);
    for (uint32_t i = 0; i < entries.size(); ++i) {
      const BankEntryKind kind = entries[i].Kind;
      if (kind == BankEntryKind::kPicture || kind == BankEntryKind::kList)
        placeholders.push_back({bank.Path, i, stem.substr(0, 6) + std::to_string(i)});
    }
  }
  return placeholders;
}

bool WriteStartupBanks(const std::string& folder, bool expansion, std::string* why) {
  for (const client::sStartupBank& bank : client::StartupBanks()) {
    if (bank.ExpansionOnly && !expansion) continue;
    if (!WriteBank(folder, bank)) {
      if (why) *why = std::string("cannot write the start-up bank ") + bank.Path;
      return false;
    }
  }
  if (!expansion) return true;
  // The other files whose presence marks the expansion edition: empty banks.
  for (const char* file : client::ExpansionFiles()) {
    const fs::path path = fs::path(folder) / platform::ToSlashes(file);
    if (fs::exists(path)) continue;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    engine::cBANKMAKE maker(path.string().c_str(), engine::kBankMakeEmpty);
    if (error || !maker.Save()) {
      if (why) *why = std::string("cannot write ") + file;
      return false;
    }
  }
  return true;
}

}  // namespace tools
