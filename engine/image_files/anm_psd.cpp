// Photoshop files as multi-frame images: the canvas, the layers' channels, and putting channels onto
// pictures.
#include <algorithm>
#include <cstring>

#include "engine/image_files/anm_file.h"
#include "engine/image_files/image_bytes.h"
#include "engine/image_files/image_file.h"
#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"

namespace engine {

namespace {

// Turns a Photoshop file's big-endian bytes into this object's state. OpenPsd checks the header,
// makes the blank canvas in PicData from the colour mode, then reads each layer record and its
// channel data into PSDLayer; with no layers, it builds one layer from the merged image.
// ReadChannel unpacks one channel into an 8-bit picture of the layer's size, refusing data too
// short to fill it. PutLayer passes a layer's channels, sorted by id at the end of OpenPsd, to
// MergeChannel, which writes each into a pixel byte, a mask or the alpha byte, clipped to the
// picture. FrameCount ends as the number of layers.
constexpr uint32_t kModeIndexed = 2;
constexpr uint32_t kModeRgb = 3;
// Caps the layer count taken from the file, so a count field alone cannot grow PSDLayer beyond
// 4096 entries.
constexpr uint32_t kMaxLayers = 4096;
// PackBits at its best: 2 bytes give 128 pixels of one channel.
constexpr uint64_t kPsdPixelsPerByte = 64;

// How MergeChannel writes a channel: kCopy stores it into one byte of each pixel, kMask uses zero
// to clear a pixel, and kAlpha writes the fourth byte.
enum class Placement { kCopy, kMask, kAlpha };

}  // namespace

cPICDATA* cANMFILE::ReadChannel(const ImageBytes& in, uint64_t at, uint64_t end, uint32_t compression,
                                uint32_t width, uint32_t height) {
  // Data that cannot fill the channel (raw, or PackBits at its best of 128 bytes from 2) is refused before
  // allocating.
  const uint64_t total = uint64_t{width} * height, available = end > at ? end - at : 0;
  // With compression, each byte may stand for up to 64 pixels, so 10 bytes allow 640 pixels and a
  // 32 x 32 channel (1,024) is refused; raw data needs a byte per pixel.
  if (available * (compression ? kPsdPixelsPerByte : 1) < total) return nullptr;
  cPICDATA* channel = NewImagePicture(width, height, PT_PAL_8);
  if (!channel) return nullptr;
  uint8_t* out = channel->GetPixels();
  uint64_t done = 0;
  if (compression == 0) {
    std::memcpy(out, in.data + at, total);
    return channel;
  }
  // Each row is unpacked on its own: runs stop at the row's width and done is reset to the next
  // row's start, so a short row leaves zeros from the cleared picture and a long one cannot spill
  // into the next.
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t x = 0;
    while (x < width && at < end) {
      const uint32_t control = in.data[at++];
      if (control >= 128) {
        // A control byte of 129 to 255 repeats the next byte 257 - control times (254 gives 3);
        // 128 is taken as a run of 129.
        const uint32_t count = control == 128 ? 129 : 257 - control;
        if (at >= end) break;
        for (uint32_t i = 0; i < count && x < width; ++i, ++x) out[done++] = in.data[at];
        ++at;
      } else {
        // A control below 128 is followed by control + 1 literal bytes; all are consumed even past
        // the row's width, so the stream stays in step.
        for (uint32_t i = 0; i <= control && at < end; ++i, ++at) {
          if (x < width) out[done++] = in.data[at], ++x;
        }
      }
    }
    done = uint64_t{y + 1} * width;
  }
  return channel;
}

void cANMFILE::MergeChannel(cPICDATA* picture, const cPICDATA* channel, int32_t id, int32_t x, int32_t y) {
  const uint32_t bytes = PixelBytes(picture->PixelType);
  Placement mode = Placement::kCopy;
  uint32_t target = id < 0 ? 0 : static_cast<uint32_t>(id);
  // Example: on a 3-byte canvas id 1 copies into byte 1 and id -1 becomes a mask; on a 4-byte
  // canvas id -1 writes alpha into byte 3.
  if (id == -2 || (bytes == 1 && (id == 1 || id == 2)) || (id == -1 && bytes != 4)) {
    mode = Placement::kMask;
    target = 0;
  } else if (id == -1) {
    mode = Placement::kAlpha;
    target = 3;
  }
  // A colour channel with no byte to land in, such as id 3 on a 3-byte canvas, is dropped.
  if (mode == Placement::kCopy && target >= bytes) return;
  uint8_t* pixels = picture->GetPixels();
  // The channel's pixels are read straight after its header, with its width as the row stride.
  const uint8_t* source = reinterpret_cast<const uint8_t*>(channel) + kPicHeaderSize;
  for (uint32_t row = 0; row < channel->Height; ++row) {
    const int64_t py = int64_t{y} + row;
    if (py < 0 || py >= int64_t{picture->Height}) continue;
    for (uint32_t column = 0; column < channel->Width; ++column) {
      const int64_t px = int64_t{x} + column;
      if (px < 0 || px >= int64_t{picture->Width}) continue;
      const uint8_t value = source[size_t{row} * channel->Width + column];
      uint8_t* pixel = pixels + (static_cast<size_t>(py) * picture->Width + static_cast<size_t>(px)) * bytes;
      if (mode == Placement::kCopy) {
        pixel[target] = value;
      } else if (mode == Placement::kAlpha) {
        // Transparency below 8 clears the whole pixel to zero; otherwise only the alpha byte
        // changes.
        if (value < 8) {
          std::memset(pixel, 0, 4);
        } else {
          pixel[3] = value;
        }
      } else if (bytes == 1) {
        if (value == 0) pixel[0] = 0;
      } else {
        // In a multi-byte mask, a zero clears the first three bytes and any other value raises
        // each to at least 1, so a covered pixel never reads as all zero.
        for (uint32_t c = 0; c < 3; ++c) pixel[c] = value == 0 ? 0 : std::max<uint8_t>(pixel[c], 1);
      }
    }
  }
}

void cANMFILE::PutLayer(const sPsdLayer& layer, cPICDATA* picture, int32_t x, int32_t y) const {
  // Channels go in array order, which OpenPsd sorts by id, so negative ids come before colour;
  // channels without a picture are passed over.
  for (int32_t c = 0; c < layer.ChannelCount; ++c) {
    if (layer.PicData[c]) MergeChannel(picture, layer.PicData[c], layer.ChannelId[c], x, y);
  }
}

void cANMFILE::OpenPsd(const uint8_t* bytes, uint32_t size) {
  ImageBytes in{bytes, size, true};
  // The header must be 26 bytes, start with the signature, and have version 1 and 8 bits per
  // channel; otherwise Kind and FrameCount stay 0.
  if (!in.Has(0, 26) || std::memcmp(bytes, "8BPS", 4) != 0 || in.U16(4) != 1 || in.U16(22) != 8) return;
  const uint32_t channels = in.U16(12), height = in.U32(14), width = in.U32(18), mode = in.U16(24);
  // The merged image of every channel follows the header, so a canvas larger than the file's bytes can fill
  // is refused before it is made (and copied per frame).
  if (uint64_t{width} * height * std::max<uint32_t>(channels, 1) > uint64_t{size} * kPsdPixelsPerByte) return;
  Kind = kAnmKindPsd;
  uint64_t at = 26;
  const uint32_t colorLength = in.U32(at);
  const uint64_t colorData = at + 4;
  at = colorData + colorLength;
  // Indexed colour data holds 256 reds, then 256 greens, then 256 blues; each entry packs red in
  // bits 0-7, green in 8-15 and blue in 16-23.
  if (mode == kModeIndexed && colorLength >= 768 && in.Has(colorData, 768)) {
    uint32_t entries[256];
    for (uint32_t i = 0; i < 256; ++i) {
      entries[i] = in.U8(colorData + i) | in.U8(colorData + 256 + i) << 8 | in.U8(colorData + 512 + i) << 16;
    }
    if (ImageSizeAllowed(width, height, 1)) PicData = NewPicDataPal8(kPicHeaderSize, width, height, entries);
  } else if (mode == kModeIndexed) {
    PicData = NewImagePicture(width, height, PT_PAL_8);
  } else if (mode == kModeRgb && channels >= 3) {
    // RGB with more than three channels gets a fourth byte per pixel, where MergeChannel can put
    // transparency.
    PicData = NewImagePicture(width, height, channels == 3 ? PT_BGR_888 : PT_XBGR_8888);
  }
  if (!PicData) {
    FrameCount = 1;  // a file of a mode not read: one frame that cannot be had
    return;
  }
  // Clears the canvas, since the palette path makes it without NewImagePicture, which clears its
  // own.
  std::memset(PicData->GetPixels(), 0, size_t{width} * height * PixelBytes(PicData->PixelType));

  // Each section starts with its 32-bit length, so skipping one means adding 4 plus that length;
  // reads past the end give 0.
  at += 4 + uint64_t{in.U32(at)};  // image resources
  const uint64_t layerSection = at, layerSectionLength = in.U32(at);
  const uint64_t layerInfoLength = layerSectionLength ? in.U32(at + 4) : 0;
  // The count is stored signed; its absolute value is used, capped at kMaxLayers, and an empty
  // section or layer info means no layers.
  const uint32_t layerCount =
      layerInfoLength ? std::min<uint32_t>(std::abs(static_cast<int16_t>(in.U16(at + 8))), kMaxLayers) : 0;
  if (layerCount) {
    uint64_t record = at + 10;
    struct ChannelData {
      int32_t id;
      uint32_t length;
    };
    std::vector<std::vector<ChannelData>> data;
    // Each record is 18 bytes of bounds and channel count, then 6 bytes per channel: a signed
    // 16-bit id and a 32-bit data length.
    for (uint32_t l = 0; l < layerCount && in.Has(record, 18); ++l) {
      sPsdLayer layer = {};
      layer.Top = static_cast<int32_t>(in.U32(record));
      layer.Left = static_cast<int32_t>(in.U32(record + 4));
      layer.Bottom = static_cast<int32_t>(in.U32(record + 8));
      layer.Right = static_cast<int32_t>(in.U32(record + 12));
      const uint32_t count = in.U16(record + 16);
      record += 18;
      std::vector<ChannelData> lengths;
      uint64_t channelBytes = 0;
      for (uint32_t c = 0; c < count; ++c, record += 6) {
        lengths.push_back({static_cast<int16_t>(in.U16(record)), in.U32(record + 2)});
        channelBytes += lengths.back().length;
      }
      // A layer larger than its channel data can fill keeps its name but no area, so that no copy of it is
      // made.
      const int64_t layerWidth = int64_t{layer.Right} - layer.Left,
                    layerHeight = int64_t{layer.Bottom} - layer.Top;
      // Example: a 100 x 100 layer with 100 bytes of channel data allows 6,400 pixels, so its
      // 10,000 pixels collapse it to zero size.
      if (layerWidth > 0 && layerHeight > 0 &&
          uint64_t(layerWidth) * uint64_t(layerHeight) >
              std::min<uint64_t>(channelBytes, size) * kPsdPixelsPerByte) {
        layer.Right = layer.Left;
        layer.Bottom = layer.Top;
      }
      // A record without the blend signature ends the layer list; the layer being read is dropped
      // and the earlier ones stay.
      if (!in.Has(record, 16) || std::memcmp(bytes + record, "8BIM", 4) != 0) break;
      const uint64_t extra = record + 16, extraEnd = extra + in.U32(record + 12);
      uint64_t part = extra;
      part += 4 + uint64_t{in.U32(part)};  // mask data
      part += 4 + uint64_t{in.U32(part)};  // blending ranges
      // The name is a length byte followed by that many characters, cut to 255 and to the extra
      // data; it stays zero-terminated because the layer was zeroed.
      const uint32_t nameLength = in.U8(part);
      for (uint32_t i = 0; i < nameLength && i < sizeof(layer.Name) - 1 && part + 1 + i < extraEnd; ++i)
        layer.Name[i] = static_cast<char>(in.U8(part + 1 + i));
      record = extraEnd;  // further tagged blocks end with the extra data
      layer.ChannelCount = static_cast<int32_t>(std::min<uint32_t>(count, kPsdChannels));
      PSDLayer.push_back(layer);
      data.push_back(lengths);
    }
    // Channel data follows the records, layer by layer, each channel with its compression word.
    uint64_t channelAt = record;
    // Channel data starts after the last record read and runs layer by layer in record order, so
    // data[l] lines up with PSDLayer[l].
    for (size_t l = 0; l < PSDLayer.size(); ++l) {
      sPsdLayer& layer = PSDLayer[l];
      const int64_t layerWidth = int64_t{layer.Right} - layer.Left,
                    layerHeight = int64_t{layer.Bottom} - layer.Top;
      for (size_t c = 0; c < data[l].size(); ++c) {
        // Each channel is bounded by its own length and the file size; channelAt advances by the
        // full length even for channels not read, which keeps later ones in place.
        const uint64_t end = std::min<uint64_t>(channelAt + data[l][c].length, size);
        if (c < kPsdChannels) {
          layer.ChannelId[c] = data[l][c].id;
          // Layers with no area, whether collapsed above or empty, and layers with a side beyond
          // kImageMaxSide get an id but no picture.
          if (layerWidth > 0 && layerHeight > 0 && layerWidth <= kImageMaxSide &&
              layerHeight <= kImageMaxSide && in.Has(channelAt, 2)) {
            const uint32_t compression = in.U16(channelAt);
            // A compressed channel begins with 2 bytes of length per row, which are skipped
            // because ReadChannel stops at each row's width.
            const uint64_t start = channelAt + 2 + (compression ? 2 * uint64_t(layerHeight) : 0);
            layer.PicData[c] = ReadChannel(in, start, end, compression, static_cast<uint32_t>(layerWidth),
                                           static_cast<uint32_t>(layerHeight));
          }
        }
        channelAt += data[l][c].length;
      }
    }
  } else {
    // No layers: one layer of the merged image.
    at = layerSection + 4 + layerSectionLength;
    sPsdLayer layer = {};
    layer.Right = static_cast<int32_t>(width);
    layer.Bottom = static_cast<int32_t>(height);
    layer.ChannelCount = static_cast<int32_t>(std::min<uint32_t>(channels, kPsdChannels));
    const uint32_t compression = in.U16(at);
    // One compression word covers all channels. With PackBits, a table of height x channels 16-bit
    // row lengths follows, so height 2 with 3 channels skips 12 bytes.
    uint64_t channelAt = at + 2 + (compression ? 2 * uint64_t{height} * channels : 0);
    for (int32_t c = 0; c < layer.ChannelCount; ++c) {
      layer.ChannelId[c] = c;
      if (compression == 0) {
        layer.PicData[c] = ReadChannel(in, channelAt, size, 0, width, height);
        channelAt += uint64_t{width} * height;
      } else {
        // PackBits rows of every channel follow one another; the row counts give where each channel ends.
        uint64_t length = 0;
        // Channel c's row lengths are table entries c x height through c x height + height - 1.
        for (uint32_t row = 0; row < height; ++row)
          length += in.U16(at + 2 + 2 * (uint64_t(c) * height + row));
        layer.PicData[c] =
            ReadChannel(in, channelAt, std::min<uint64_t>(channelAt + length, size), 1, width, height);
        channelAt += length;
      }
    }
    PSDLayer.push_back(layer);
  }
  // Channels by id, smallest first.
  for (sPsdLayer& layer : PSDLayer) {
    // A bubble sort on ChannelId that carries PicData along: ids {0, 1, 2, -1} become {-1, 0, 1,
    // 2}.
    for (int32_t i = 0; i < layer.ChannelCount; ++i) {
      for (int32_t j = 0; j + 1 < layer.ChannelCount - i; ++j) {
        if (layer.ChannelId[j] > layer.ChannelId[j + 1]) {
          std::swap(layer.ChannelId[j], layer.ChannelId[j + 1]);
          std::swap(layer.PicData[j], layer.PicData[j + 1]);
        }
      }
    }
  }
  FrameCount = static_cast<uint32_t>(PSDLayer.size());
}

}  // namespace engine
