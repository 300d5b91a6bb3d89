// Writing layered Photoshop files: header, one record and four PackBits channels per layer, merged image.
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

// One row in PackBits: runs of 2 to 128 equal bytes, literals of up to 128 others.
void PackRow(std::vector<uint8_t>& out, const uint8_t* row, size_t count) {
  size_t at = 0;
  while (at < count) {
    size_t run = 1;
    while (at + run < count && run < 128 && row[at + run] == row[at]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(row[at]);
      at += run;
      continue;
    }
    size_t literal = 1;
    while (at + literal < count && literal < 128 &&
           !(at + literal + 1 < count && row[at + literal] == row[at + literal + 1])) {
      ++literal;
    }
    out.push_back(static_cast<uint8_t>(literal - 1));
    out.insert(out.end(), row + at, row + at + literal);
    at += literal;
  }
}

// Packs the rows of one channel of a width x height block of pixels, each row's length (16-bit) written at
// counts and on.
void PackChannelRows(std::vector<uint8_t>& out, size_t counts, const std::vector<uint32_t>& pixels,
                     uint32_t width, uint32_t height, int16_t id) {
  std::vector<uint8_t> row(width);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) row[x] = ChannelByte(pixels[size_t{y} * width + x], id);
    const size_t before = out.size();
    PackRow(out, row.data(), row.size());
    const size_t length = out.size() - before;
    out[counts + 2 * y] = static_cast<uint8_t>(length >> 8);
    out[counts + 2 * y + 1] = static_cast<uint8_t>(length);
  }
}

// A channel of a layer: the compression word, the row lengths and the packed rows.
std::vector<uint8_t> PackedChannel(const sRgbaImage& image, int16_t id) {
  std::vector<uint8_t> out;
  Put16(out, 1);
  out.insert(out.end(), size_t{image.height} * 2, 0);
  PackChannelRows(out, 2, image.pixels, image.width, image.height, id);
  return out;
}

}  // namespace

std::vector<uint8_t> PsdBytes(uint32_t width, uint32_t height, const std::vector<sPsdLayerImage>& layers) {
  const size_t pixels = size_t{width} * height;
  for (const sPsdLayerImage& layer : layers) {
    const sRgbaImage& image = layer.image;
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t{image.width} * image.height ||
        layer.left > width || image.width > width - layer.left || layer.top > height ||
        image.height > height - layer.top || layer.name.size() > 255) {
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
  std::vector<std::vector<uint8_t>> channels;
  for (const sPsdLayerImage& layer : layers) {
    Put32(out, layer.top);
    Put32(out, layer.left);
    Put32(out, layer.top + layer.image.height);
    Put32(out, layer.left + layer.image.width);
    Put16(out, kChannels);
    for (const int16_t id : kChannelIds) {
      channels.push_back(PackedChannel(layer.image, id));
      Put16(out, static_cast<uint16_t>(id));
      Put32(out, static_cast<uint32_t>(channels.back().size()));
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
  for (const std::vector<uint8_t>& channel : channels) out.insert(out.end(), channel.begin(), channel.end());
  if ((out.size() - infoAt) % 2) out.push_back(0);
  Set32(out, infoAt, static_cast<uint32_t>(out.size() - infoAt - 4));
  Put32(out, 0);  // global layer mask
  Set32(out, sectionAt, static_cast<uint32_t>(out.size() - sectionAt - 4));

  // The merged image: each pixel from the topmost layer that covers it.
  std::vector<uint32_t> merged(pixels, 0);
  for (const sPsdLayerImage& layer : layers) {
    const sRgbaImage& image = layer.image;
    for (uint32_t y = 0; y < image.height; ++y) {
      for (uint32_t x = 0; x < image.width; ++x) {
        const uint32_t pixel = image.pixels[size_t{y} * image.width + x];
        if (pixel >> 24) merged[size_t{layer.top + y} * width + layer.left + x] = pixel;
      }
    }
  }
  // PackBits: the row lengths of every channel, then the rows channel after channel.
  Put16(out, 1);
  const size_t counts = out.size();
  out.insert(out.end(), size_t{kChannels} * height * 2, 0);
  size_t channel = 0;
  for (const int16_t id : {0, 1, 2, -1})
    PackChannelRows(out, counts + 2 * size_t{height} * channel++, merged, width, height,
                    static_cast<int16_t>(id));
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
