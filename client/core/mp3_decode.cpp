// MP3 data decoded by libavcodec.
#include "client/core/mp3_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace client {
namespace {

// Decoded sound is capped at a minute of 48 kHz stereo: a sound effect, not a song.
constexpr size_t kMaxPcmBytes = 60u * 48000 * 4;

// Owns the four decoder objects; the destructor frees whichever were made, so each early return in
// DecodeMp3 releases a partial setup.
struct sMp3Decoder {
  AVCodecParserContext* parser = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  ~sMp3Decoder() {
    av_parser_close(parser);
    avcodec_free_context(&codec);
    av_packet_free(&packet);
    av_frame_free(&frame);
  }
};

// Appends the frame's samples as interleaved 16-bit, at most two channels.
bool AppendFrame(const AVFrame* frame, std::vector<uint8_t>* pcm, platform::PcmFormat* format) {
  // Sound with more channels keeps only the first two, though the interleaved case still steps
  // through the frame by its full channel count.
  const int channels = std::min(frame->ch_layout.nb_channels, 2);
  if (channels < 1 || frame->sample_rate <= 0) return false;
  // The first frame fixes the format; a later frame with another rate or channel count makes
  // decoding fail.
  if (format->rate == 0)
    *format = {static_cast<uint32_t>(frame->sample_rate), static_cast<uint16_t>(channels), 16};
  if (format->rate != static_cast<uint32_t>(frame->sample_rate) || format->channels != channels) return false;
  const auto sampleFormat = static_cast<AVSampleFormat>(frame->format);
  for (int i = 0; i < frame->nb_samples; ++i) {
    for (int c = 0; c < channels; ++c) {
      float value = 0;
      switch (sampleFormat) {
        case AV_SAMPLE_FMT_FLTP:
          value = reinterpret_cast<const float*>(frame->extended_data[c])[i];
          break;
        case AV_SAMPLE_FMT_S16P:
          value = reinterpret_cast<const int16_t*>(frame->extended_data[c])[i] / 32768.0f;
          break;
        case AV_SAMPLE_FMT_S16:
          value = reinterpret_cast<const int16_t*>(
                      frame->extended_data[0])[i * frame->ch_layout.nb_channels + c] /
                  32768.0f;
          break;
        default:
          return false;
      }
      // Clamped to -1 to 1 and scaled by 32767, so 0.5 becomes 16383; the bytes are stored low
      // byte first.
      const auto sample = static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f);
      pcm->push_back(static_cast<uint8_t>(sample));
      pcm->push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
  }
  // Tested after the whole frame is appended, so the buffer may pass the cap by up to one frame
  // before decoding fails.
  return pcm->size() <= kMaxPcmBytes;
}

}  // namespace

bool DecodeMp3(const uint8_t* data, uint32_t size, std::vector<uint8_t>* pcm, platform::PcmFormat* format,
               std::string* error) {
  pcm->clear();
  *format = {};
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MP3);
  sMp3Decoder d;
  if (!codec || !(d.parser = av_parser_init(codec->id)) || !(d.codec = avcodec_alloc_context3(codec)) ||
      !(d.packet = av_packet_alloc()) || !(d.frame = av_frame_alloc()) ||
      avcodec_open2(d.codec, codec, nullptr) < 0) {
    *error = "no MP3 decoder";
    return false;
  }
  // The parser reads ahead: the input is copied with the zero padding it needs.
  std::vector<uint8_t> input(data, data + size);
  // The padding is zeroed, and left counts only the real bytes, so the padding is never parsed as
  // data.
  input.resize(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  const uint8_t* at = input.data();
  int left = static_cast<int>(size);
  auto drain = [&]() {
    while (avcodec_receive_frame(d.codec, d.frame) == 0) {
      if (!AppendFrame(d.frame, pcm, format)) return false;
    }
    return true;
  };
  for (;;) {
    // Once the input is used up, the parser is called with no data so that it hands out the frame
    // it still buffers.
    const bool end = left == 0;
    const int used = av_parser_parse2(d.parser, d.codec, &d.packet->data, &d.packet->size, end ? nullptr : at,
                                      left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    // Stops on a parser error, or when input is left but the parser takes nothing and gives
    // nothing, which would otherwise loop forever.
    if (used < 0 || (used == 0 && d.packet->size == 0 && !end)) break;
    at += used;
    left -= used;
    // A frame the decoder refuses is skipped.
    if (d.packet->size > 0 && avcodec_send_packet(d.codec, d.packet) >= 0 && !drain()) {
      *error = "MP3 sound too long or changing its format";
      return false;
    }
    if (end) {
      // The empty packet puts the decoder into draining, so the frames it still holds come out in
      // the drain that follows.
      avcodec_send_packet(d.codec, nullptr);
      if (!drain()) {
        *error = "MP3 sound too long or changing its format";
        return false;
      }
      break;
    }
  }
  // Input in which no frame decoded is reported as not being MP3 data.
  if (pcm->empty()) {
    *error = "not MP3 data";
    return false;
  }
  return true;
}

}  // namespace client
