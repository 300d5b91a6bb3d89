// Writing layered Photoshop files: header, one record and four raw channels per layer, merged image.
#include "tools/psd_writer.h"

#include <fstream>

namespace tools {

namespace {

constexpr uint32_t kChannels = 4;  // red, green, blue and transparency
constexpr int16_t kChannelIds[kChannels] = {-1, 0, 1, 2};
constexpr uint32_t kModeRgb = 3;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value >> 16);
  Put16(out, value & 0xFFFF);
}

void Set32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (uint32_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// The byte of a pixel for a channel id: -1 alpha, 0-2 red, green, blue.
uint8_t ChannelByte(uint32_t pixel, int16_t id) {
  return static_cast<uint8_t>(pixel >> (id < 0 ? 24 : 8 * id));
}

}  // namespace

std::vector<uint8_t> PsdBytes(uint32_t width, uint32_t height, const std::vector<sPsdLayerImage>& layers) {
  const size_t pixels = size_t{width} * height;
  for (const sPsdLayerImage& layer : layers) {
    if (layer.image.width != width || layer.image.height != height || layer.image.pixels.size() != pixels ||
        layer.name.size() > 255) {
      return {};
    }
  }
  std::vector<uint8_t> out = {'8', 'B', 'P', 'S'};
  Put16(out, 1);  // version
  out.insert(out.end(), 6, 0);
  Put16(out, kChannels);
  Put32(out, height);
  Put32(out, width);
  Put16(out, 8);  // bits per channel
  Put16(out, kModeRgb);
  Put32(out, 0);  // colour mode data
  Put32(out, 0);  // image resources

  const size_t sectionAt = out.size();
  Put32(out, 0);  // layer and mask section length, set below
  const size_t infoAt = out.size();
  Put32(out, 0);  // layer info length, set below
  Put16(out, static_cast<uint32_t>(layers.size()));
  const uint32_t channelLength = static_cast<uint32_t>(2 + pixels);
  for (const sPsdLayerImage& layer : layers) {
    Put32(out, 0);  // top, left, bottom, right
    Put32(out, 0);
    Put32(out, height);
    Put32(out, width);
    Put16(out, kChannels);
    for (const int16_t id : kChannelIds) {
      Put16(out, static_cast<uint16_t>(id));
      Put32(out, channelLength);
    }
    out.insert(out.end(), {'8', 'B', 'I', 'M', 'n', 'o', 'r', 'm', 255, 0, 0, 0});
    // The name: a length byte and the text, padded to a multiple of 4.
    const uint32_t nameBytes = (static_cast<uint32_t>(layer.name.size()) + 1 + 3) & ~3u;
    Put32(out, 4 + 4 + nameBytes);
    Put32(out, 0);  // mask data
    Put32(out, 0);  // blending ranges
    out.push_back(static_cast<uint8_t>(layer.name.size()));
    out.insert(out.end(), layer.name.begin(), layer.name.end());
    out.insert(out.end(), nameBytes - 1 - layer.name.size(), 0);
  }
  for (const sPsdLayerImage& layer : layers) {
    for (const int16_t id : kChannelIds) {
      Put16(out, 0);  // raw
      for (const uint32_t pixel : layer.image.pixels) out.push_back(ChannelByte(pixel, id));
    }
  }
  if ((out.size() - infoAt) % 2) out.push_back(0);
  Set32(out, infoAt, static_cast<uint32_t>(out.size() - infoAt - 4));
  Put32(out, 0);  // global layer mask
  Set32(out, sectionAt, static_cast<uint32_t>(out.size() - sectionAt - 4));

  // The merged image: each pixel from the topmost layer that covers it.
  std::vector<uint32_t> merged(pixels, 0);
  for (const sPsdLayerImage& layer : layers) {
    for (size_t i = 0; i < pixels; ++i) {
      if (layer.image.pixels[i] >> 24) merged[i] = layer.image.pixels[i];
    }
  }
  Put16(out, 0);  // raw
  for (const int16_t id : {0, 1, 2, -1}) {
    for (const uint32_t pixel : merged) out.push_back(ChannelByte(pixel, static_cast<int16_t>(id)));
  }
  return out;
}

bool WritePsd(const std::string& path, uint32_t width, uint32_t height,
              const std::vector<sPsdLayerImage>& layers) {
  const std::vector<uint8_t> bytes = PsdBytes(width, height, layers);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace tools
