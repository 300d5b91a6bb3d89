// The editor's settings file "MapEdit.Set": the animation chooser's folder, the bank tree's height and the
// left panel's width, one per line.
#pragma once

#include <cstdint>
#include <string>

namespace mapeditor {

// The bounds the frame's controls keep.
constexpr int32_t kTreeHeightMin = 300;
constexpr int32_t kTreeHeightMax = 475;
constexpr int32_t kPanelWidthMin = 200;
constexpr int32_t kPanelWidthMax = 400;
// Line 1 of a settings file made without a chosen animation file.
constexpr char kDefaultAnimationFolder[] = "C:";

struct sEditorSettings {
  std::string animationFolder;
  int32_t treeHeight = kTreeHeightMin;
  int32_t panelWidth = kPanelWidthMin;
};

// Reads the file into settings: a missing or unreadable line, or a size that is not a decimal number, keeps
// the value held; sizes are clamped to the controls' bounds. 0 when the file does not open.
int ReadEditorSettings(const std::string& path, sEditorSettings* settings);
// Writes the file anew: line 1 the chosen folder, or when none the present file's line 1, or "C:". 1 on
// success.
int WriteEditorSettings(const std::string& path, const std::string& chosenFolder, int32_t treeHeight,
                        int32_t panelWidth);

}  // namespace mapeditor
