// Movies of a short generated scene encoded by FFmpeg.
#include "tools/sample_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "tools/iso_art.h"
#include "tools/tile_art.h"

namespace tools {
namespace {

// Frames per second, also the codec's time base (1/15 s per tick) and the key-frame spacing. A
// 4-second movie thus has 60 frames, with a key frame every second.
constexpr int kFramesPerSecond = 15;

// Owns every FFmpeg object of one encoding. Members start null and the destructor frees whichever
// were made, so each early return in EncodeSampleMovie cleans up by leaving scope.
struct sEncoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AVStream* stream = nullptr;
  ~sEncoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // pb stays set only while the memory buffer is open. EncodeSampleMovie clears it after taking
    // the bytes, so this close runs only after a failure.
    if (format) {
      if (format->pb) {
        uint8_t* buffer = nullptr;
        avio_close_dyn_buf(format->pb, &buffer);
        av_free(buffer);
      }
      avformat_free_context(format);
    }
  }
  // Sends a frame (null: the end) and writes every packet the encoder gives back.
  bool Send(AVFrame* input) {
    if (avcodec_send_frame(codec, input) < 0) return false;
    for (;;) {
      const int received = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more input, EOF that it has emptied itself after the null
      // frame; both end this call successfully.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0) return false;
      // Packets carry times in the codec's 1/15 s base. Writing the header may change the stream's
      // base, so the times are converted before each write.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
  }
};

// A frame of the short scene: a sky in the movie's colour over a little board whose houses rise one after the
// other while a coin rolls around it and the sun crosses the sky.
sRgbaImage MovieFrame(uint32_t width, uint32_t height, uint32_t frame, uint32_t frames, uint32_t colour) {
  const auto w = static_cast<int32_t>(width), h = static_cast<int32_t>(height);
  // t runs from 0 at the first frame to 1 at the last; a single-frame movie is drawn at its end
  // state.
  const double t = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0;
  sRgbaImage image(width, height);
  // One box per row, its shade rising from 50 at the top toward 150 at the bottom.
  for (int32_t y = 0; y < h; ++y) FillBox(image, 0, y, w, 1, Shade(colour, 50 + 100 * y / h));
  // The sun moves from x = 40 to w - 40. Its drop of 20 * 4 * (t - 0.5)^2 is 20 pixels at both
  // ends and 0 mid-way, so it arcs.
  FillEllipse(image, static_cast<int32_t>(40 + t * (w - 80)),
              h / 6 + static_cast<int32_t>(20 * (t - 0.5) * (t - 0.5) * 4), 22, 22, 0x60E0F8);
  // For 640 x 480: centre (320, 300) and a cell of 64 pixels.
  const int32_t cx = w / 2, cy = h * 5 / 8, cell = w / 10;
  FillDiamond(image, cx, cy, cell * 3, cell * 3 / 2, 0x48A060);
  FillDiamond(image, cx, cy, cell * 3, cell / 4, 0x707880);
  FillDiamond(image, cx, cy, cell / 2, cell * 3 / 2, 0x707880);
  static const int32_t kLotX[4] = {-1, 1, -1, 1}, kLotY[4] = {-1, -1, 1, 1};
  static const uint32_t kRoofs[4] = {0x3030D0, 0xD07030, 0x30A0D0, 0x40B040};
  for (int32_t lot = 0; lot < 4; ++lot) {
    const int32_t x = cx + kLotX[lot] * cell * 3 / 2, y = cy + kLotY[lot] * cell * 3 / 4;
    // Each lot rises over a fifth of the movie in turn: lot 0 while t goes from 0 to 0.2, lot 1
    // from 0.2 to 0.4, and so on. All four stand from t = 0.8.
    const double rise = std::clamp(t * 5.0 - lot, 0.0, 1.0);
    // Odd lots reach twice the height. A lot whose wall height is still 0 is not drawn at all.
    const auto walls = static_cast<int32_t>(rise * cell * (1 + lot % 2));
    if (walls <= 0) continue;
    DrawIsoBox(image, x, y, cell / 2, cell / 4, walls, 0xC8E0F0);
    DrawIsoRoof(image, x, y - walls, cell / 2 + 2, cell / 4 + 1, cell / 3, kRoofs[lot]);
  }
  // One full turn around an ellipse 2.4 cells wide and 1.2 cells deep, ending where it began.
  const double angle = t * 6.2831853;
  const auto coinX = static_cast<int32_t>(cx + std::cos(angle) * cell * 2.4);
  const auto coinY = static_cast<int32_t>(cy + std::sin(angle) * cell * 1.2);
  FillEllipse(image, coinX, coinY - 12, 10, 12, 0x1090C0);
  FillEllipse(image, coinX, coinY - 13, 7, 9, 0x30C8F0);
  return image;
}

}  // namespace

std::vector<uint8_t> EncodeSampleMovie(uint32_t width, uint32_t height, uint32_t seconds, uint32_t colour) {
  sEncoder e;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  // No file name is given, since the muxer's bytes are caught in a memory buffer opened below.
  if (!codec || avformat_alloc_output_context2(&e.format, nullptr, "nut", nullptr) < 0) return {};
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  e.stream = avformat_new_stream(e.format, nullptr);
  e.codec = avcodec_alloc_context3(codec);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.stream || !e.codec || !e.frame || !e.packet) return {};
  e.codec->width = static_cast<int>(width);
  e.codec->height = static_cast<int>(height);
  e.codec->time_base = {1, kFramesPerSecond};
  e.codec->framerate = {kFramesPerSecond, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->gop_size = kFramesPerSecond;
  // QSCALE with global_quality FF_QP2LAMBDA * 3 encodes every frame at a fixed quantiser of 3
  // instead of aiming at a bit rate.
  e.codec->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  e.codec->global_quality = FF_QP2LAMBDA * 3;
  e.codec->thread_count = 1;
  // When the container wants global headers, the encoder puts them in extradata.
  // avcodec_parameters_from_context then copies them to the stream, which is why that copy follows
  // avcodec_open2.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(e.codec, codec, nullptr) < 0) return {};
  if (avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0) return {};
  e.stream->time_base = e.codec->time_base;
  if (avio_open_dyn_buf(&e.format->pb) < 0) return {};
  if (avformat_write_header(e.format, nullptr) < 0) return {};
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = e.codec->width;
  e.frame->height = e.codec->height;
  if (av_frame_get_buffer(e.frame, 0) < 0) return {};
  // Converts the image's 4-byte BGRA pixels, width * 4 bytes a row, to the encoder's YUV 4:2:0 at
  // the same size. Point sampling is used since nothing is resized.
  e.scaler = sws_getContext(e.codec->width, e.codec->height, AV_PIX_FMT_BGRA, e.codec->width, e.codec->height,
                            AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
  if (!e.scaler) return {};
  // Zero seconds gives no frames; only the flush and the trailer are written.
  const uint32_t frames = seconds * kFramesPerSecond;
  for (uint32_t i = 0; i < frames; ++i) {
    const sRgbaImage image = MovieFrame(width, height, i, frames, colour);
    // The encoder may still reference the frame's buffer from the last send. The buffer is made
    // writable (copied if shared) before it is overwritten.
    if (av_frame_make_writable(e.frame) < 0) return {};
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(image.pixels.data())};
    const int pitches[1] = {static_cast<int>(width * 4)};
    sws_scale(e.scaler, planes, pitches, 0, static_cast<int>(height), e.frame->data, e.frame->linesize);
    // pts counts frames in the 1/15 s time base.
    e.frame->pts = i;
    if (!e.Send(e.frame)) return {};
  }
  // The null frame flushes the packets the encoder still holds before the trailer ends the stream.
  if (!e.Send(nullptr) || av_write_trailer(e.format) < 0) return {};
  uint8_t* buffer = nullptr;
  const int size = avio_close_dyn_buf(e.format->pb, &buffer);
  // Cleared so the destructor does not close the buffer a second time.
  e.format->pb = nullptr;
  // A negative size copies nothing.
  std::vector<uint8_t> bytes(buffer, buffer + std::max(size, 0));
  av_free(buffer);
  return bytes;
}

}  // namespace tools
