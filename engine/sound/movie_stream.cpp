// One movie held in memory, decoded by FFmpeg.
#include "engine/sound/movie_stream.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "engine/display/display.h"
#include "platform/clock.h"
#include "platform/display_surface.h"

namespace engine {
namespace {

// The size of the read buffer given to the custom I/O context, which FFmpeg fills through
// ReadPacket.
constexpr int kIoBufferSize = 32768;

struct sMemoryReader {
  const uint8_t* data;
  int64_t size;
  int64_t position;
};

// Copies up to size bytes from the cursor and advances it. For example, with size 100 and position
// 90, a request for 32 copies 10 bytes and leaves position at 100; the next call answers
// AVERROR_EOF rather than 0, so FFmpeg sees the end of input.
int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* reader = static_cast<sMemoryReader*>(opaque);
  const int64_t left = reader->size - reader->position;
  if (left <= 0) return AVERROR_EOF;
  const int n = static_cast<int>(std::min<int64_t>(left, size));
  std::memcpy(buffer, reader->data + reader->position, static_cast<size_t>(n));
  reader->position += n;
  return n;
}

// AVSEEK_FORCE is masked off because memory can always seek. AVSEEK_SIZE answers the length
// without moving the cursor, and any other whence answers -1.
int64_t Seek(void* opaque, int64_t offset, int whence) {
  auto* reader = static_cast<sMemoryReader*>(opaque);
  int64_t base = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return reader->size;
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = reader->position;
      break;
    case SEEK_END:
      base = reader->size;
      break;
    default:
      return -1;
  }
  // base + offset must land in 0..size. With size 1000, SEEK_END with -200 gives 800, while
  // SEEK_CUR from 900 with +200 fails and leaves the position as it was.
  if (offset > reader->size || offset < -base || base + offset > reader->size) return -1;
  reader->position = base + offset;
  return reader->position;
}

// Turns an FFmpeg error code into text for error_.
std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// Everything FFmpeg holds for one open movie. It is freed as a whole when Open fails partway or
// the stream is destroyed.
struct cMovieStream::sDecoder {
  sMemoryReader reader{};
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* shown = nullptr;  // the frame shown last
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  int stream = -1;
  AVRational timeBase{1, 1000};
  bool drained = false;  // the decoder has been told the input ended

  // The free calls accept null, so a partly built decoder is freed correctly. The caller owns the
  // I/O buffer, and it is freed through io->buffer before the context goes.
  ~sDecoder() {
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    av_frame_free(&shown);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

cMovieStream::cMovieStream() = default;
cMovieStream::~cMovieStream() = default;

int cMovieStream::Width() const {
  return decoder_ && decoder_->codec ? decoder_->codec->width : 0;
}

int cMovieStream::Height() const {
  return decoder_ && decoder_->codec ? decoder_->codec->height : 0;
}

// bad_ is set first, so any early return leaves the stream marked bad, and Step and Advance then
// answer "ended" at once.
bool cMovieStream::Open(const void* data, uint32_t size) {
  bad_ = true;
  if (!data || size == 0) {
    error_ = "no movie data";
    return false;
  }
  // The reader points into bytes_, which lives as long as the stream, not into the caller's data.
  bytes_.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  auto decoder = std::make_unique<sDecoder>();
  decoder->reader = {bytes_.data(), static_cast<int64_t>(bytes_.size()), 0};
  // The buffer belongs to io once avio_alloc_context succeeds; only when that fails is it freed
  // here.
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  if (!buffer) {
    error_ = "out of memory";
    return false;
  }
  // A write flag of 0 and no write callback make the context read-only; seeking goes through Seek.
  decoder->io = avio_alloc_context(buffer, kIoBufferSize, 0, &decoder->reader, &ReadPacket, nullptr, &Seek);
  if (!decoder->io) {
    av_free(buffer);
    error_ = "out of memory";
    return false;
  }
  decoder->format = avformat_alloc_context();
  if (!decoder->format) {
    error_ = "out of memory";
    return false;
  }
  // With AVFMT_FLAG_CUSTOM_IO, avformat_close_input leaves pb alone, and the decoder's destructor
  // frees it.
  decoder->format->pb = decoder->io;
  decoder->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Bounds on what probing may read and hold.
  decoder->format->probesize = std::min<int64_t>(size, 1 << 20) + 32;
  // Finding stream info analyses at most five seconds of media.
  decoder->format->max_analyze_duration = 5 * AV_TIME_BASE;
  // The URL is null because input comes from pb. On failure the format context is freed and
  // decoder->format nulled, so the destructor does not free it again.
  int result = avformat_open_input(&decoder->format, nullptr, nullptr, nullptr);
  if (result < 0) {
    error_ = "not a movie: " + ErrorText(result);
    return false;  // avformat_open_input freed the context
  }
  result = avformat_find_stream_info(decoder->format, nullptr);
  if (result < 0) {
    error_ = "unreadable movie: " + ErrorText(result);
    return false;
  }
  const AVCodec* codec = nullptr;
  // A negative index means there is no video stream or no decoder for it.
  decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (decoder->stream < 0 || !codec) {
    error_ = "the movie has no picture";
    return false;
  }
  const AVStream* stream = decoder->format->streams[decoder->stream];
  const AVCodecParameters* parameters = stream->codecpar;
  // The header's size is checked before any decoder is made; DecodeNext checks each frame again.
  if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMovieMaxWidth ||
      parameters->height > kMovieMaxHeight) {
    error_ = "the movie's picture is " + std::to_string(parameters->width) + "x" +
             std::to_string(parameters->height) + ", larger than 1024x768 or empty";
    return false;
  }
  decoder->codec = avcodec_alloc_context3(codec);
  if (!decoder->codec || avcodec_parameters_to_context(decoder->codec, parameters) < 0) {
    error_ = "no decoder";
    return false;
  }
  decoder->codec->thread_count = 1;
  result = avcodec_open2(decoder->codec, codec, nullptr);
  if (result < 0) {
    error_ = "no decoder: " + ErrorText(result);
    return false;
  }
  // A time base with a zero or negative part falls back to milliseconds, the unit TakeFrame
  // converts to.
  decoder->timeBase =
      stream->time_base.num > 0 && stream->time_base.den > 0 ? stream->time_base : AVRational{1, 1000};
  decoder->frame = av_frame_alloc();
  decoder->shown = av_frame_alloc();
  decoder->packet = av_packet_alloc();
  if (!decoder->frame || !decoder->shown || !decoder->packet) {
    error_ = "out of memory";
    return false;
  }
  // Only a fully opened decoder is kept; on any earlier return the local unique_ptr frees the
  // partial one.
  decoder_ = std::move(decoder);
  bad_ = false;
  return true;
}

// Tries to receive a frame first; on EAGAIN it feeds one more packet and tries again. When reading
// fails, a null packet puts the decoder into draining, so frames it still holds come out.
bool cMovieStream::DecodeNext() {
  sDecoder& d = *decoder_;
  for (;;) {
    const int received = avcodec_receive_frame(d.codec, d.frame);
    if (received == 0) {
      // The decoder may hand out a picture of another size than the header said.
      if (d.frame->width <= 0 || d.frame->height <= 0 || d.frame->width > kMovieMaxWidth ||
          d.frame->height > kMovieMaxHeight) {
        error_ = "a frame larger than 1024x768";
        return false;
      }
      return true;
    }
    // After draining, AVERROR_EOF ends here with error_ empty, which Advance takes as a normal
    // end.
    if (received != AVERROR(EAGAIN)) return false;  // the end, or an error
    if (d.drained) return false;
    const int read = av_read_frame(d.format, d.packet);
    if (read < 0) {
      d.drained = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    // Packets of other streams are dropped.
    if (d.packet->stream_index == d.stream) {
      const int sent = avcodec_send_packet(d.codec, d.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) {
        av_packet_unref(d.packet);
        error_ = "bad movie data: " + ErrorText(sent);
        return false;
      }
    }
    // The packet is unreferenced so the next av_read_frame can reuse it.
    av_packet_unref(d.packet);
  }
}

// Converts the shown frame to the surface's pixel format and scales it into place. With a null
// target it draws into the display's primary surface and then presents it.
void cMovieStream::Draw(const sPlace& place, platform::DisplaySurface* target) {
  sDecoder& d = *decoder_;
  platform::DisplaySurface* surface = target;
  if (!surface && gDisplayObj) surface = gDisplayObj->GetSurface(0);
  if (!surface || !surface->Lock()) return;
  const platform::PixelLayout& layout = surface->layout();
  AVPixelFormat format = AV_PIX_FMT_NONE;
  // A format is chosen from the bit depth and one mask. At 16 bits, green 0x07E0 means 5-6-5 and
  // 0x03E0 means 5-5-5; at 32 bits, the place of red picks the byte order. Any other layout draws
  // nothing.
  if (layout.bitsPerPixel == 16 && layout.greenMask == 0x07E0) format = AV_PIX_FMT_RGB565LE;
  if (layout.bitsPerPixel == 16 && layout.greenMask == 0x03E0) format = AV_PIX_FMT_RGB555LE;
  if (layout.bitsPerPixel == 32 && layout.redMask == 0xFF0000) format = AV_PIX_FMT_BGR0;
  if (layout.bitsPerPixel == 32 && layout.redMask == 0x0000FF) format = AV_PIX_FMT_RGB0;
  if (format == AV_PIX_FMT_NONE) return;
  // Scaled to the place, then cut to the surface.
  const int placeWidth = place.width > 0 ? std::min(place.width, kMovieMaxWidth * 4) : d.shown->width;
  const int placeHeight = place.height > 0 ? std::min(place.height, kMovieMaxHeight * 4) : d.shown->height;
  // Example: place x -10, width 100, surface width 640 gives left 0 and right 90, so only the 90
  // visible columns are drawn.
  const int left = std::max(place.x, 0), top = std::max(place.y, 0);
  const int right = std::min<int64_t>(int64_t{place.x} + placeWidth, surface->width());
  const int bottom = std::min<int64_t>(int64_t{place.y} + placeHeight, surface->height());
  if (right <= left || bottom <= top) return;
  // The cached context is reused while the sizes and formats stay the same. SWS_POINT picks the
  // nearest pixel.
  d.scaler = sws_getCachedContext(d.scaler, d.shown->width, d.shown->height,
                                  static_cast<AVPixelFormat>(d.shown->format), placeWidth, placeHeight,
                                  format, SWS_POINT, nullptr, nullptr, nullptr);
  if (!d.scaler) return;
  const int bytes = static_cast<int>(surface->bytesPerPixel());
  // When the whole place lies on the surface, it scales straight into surface memory at (left,
  // top). Otherwise it scales into a scratch image of the full place size and copies only the
  // visible part.
  if (place.x >= 0 && place.y >= 0 && right - place.x == placeWidth && bottom - place.y == placeHeight) {
    uint8_t* planes[4] = {
        surface->Lock() + static_cast<size_t>(top) * surface->pitch() + static_cast<size_t>(left) * bytes,
        nullptr, nullptr, nullptr};
    int pitches[4] = {static_cast<int>(surface->pitch()), 0, 0, 0};
    sws_scale(d.scaler, d.shown->data, d.shown->linesize, 0, d.shown->height, planes, pitches);
  } else {
    std::vector<uint8_t> whole(static_cast<size_t>(placeWidth) * placeHeight * bytes);
    uint8_t* planes[4] = {whole.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {placeWidth * bytes, 0, 0, 0};
    sws_scale(d.scaler, d.shown->data, d.shown->linesize, 0, d.shown->height, planes, pitches);
    // Surface row y takes scratch row y - place.y from column left - place.x. With place.x -10,
    // scratch column 10 lands on surface column 0.
    for (int y = top; y < bottom; ++y) {
      std::memcpy(
          surface->Lock() + static_cast<size_t>(y) * surface->pitch() + static_cast<size_t>(left) * bytes,
          whole.data() + static_cast<size_t>(y - place.y) * pitches[0] +
              static_cast<size_t>(left - place.x) * bytes,
          static_cast<size_t>(right - left) * bytes);
    }
  }
  surface->Unlock();
  if (!target && gDisplayObj) gDisplayObj->ShowPrimary();
}

// A frame's time is its timestamp minus the stream's start time, in ms. A missing timestamp counts
// as 0 and an earlier one is clamped to 0. Example: base 1/90000, start 0, pts 180000 gives 2000
// ms.
void cMovieStream::TakeFrame() {
  haveFrame_ = true;
  const int64_t pts = decoder_->frame->best_effort_timestamp;
  const int64_t start = decoder_->format->streams[decoder_->stream]->start_time;
  const int64_t from = pts == AV_NOPTS_VALUE ? 0 : pts - (start == AV_NOPTS_VALUE ? 0 : start);
  const int64_t ms = av_rescale_q(std::max<int64_t>(from, 0), decoder_->timeBase, AVRational{1, 1000});
  frameTime_ = static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, INT32_MAX));
  // The length comes from the packet duration, else one frame at the codec's frame rate, else 40
  // ms, clamped to 1..10000 ms. At 25 fps in base 1/90000 that is 3600, which is 40 ms. endTime_
  // only grows, so a frame at 2000 moves the end to 2040 at least.
  int64_t length = decoder_->frame->pkt_duration;
  if (length <= 0 && decoder_->codec->framerate.num > 0) {
    length = av_rescale_q(1, av_inv_q(decoder_->codec->framerate), decoder_->timeBase);
  }
  const int64_t lengthMs = std::clamp<int64_t>(
      length > 0 ? av_rescale_q(length, decoder_->timeBase, AVRational{1, 1000}) : 40, 1, 10000);
  endTime_ = std::max(endTime_, frameTime_ + static_cast<uint32_t>(lengthMs));
}

// One decoded frame waits at a time and is shown once its time is at most ms. Example: frames at
// 0, 40 and 80 with ms 90 and catchUp all pass, only 80 is drawn, and framesShown_ rises by 3.
bool cMovieStream::Advance(uint32_t ms, bool catchUp, const sPlace& place, platform::DisplaySurface* target) {
  if (bad_ || !decoder_) return true;
  sDecoder& d = *decoder_;
  bool show = false;
  for (;;) {
    if (!haveFrame_ && !ended_) {
      if (DecodeNext()) {
        TakeFrame();
      } else {
        ended_ = true;
        // A decoding error ends the movie at once; a plain end waits for endTime_.
        if (!error_.empty()) return true;
      }
    }
    if (!haveFrame_ || frameTime_ > ms) break;
    // The waiting frame becomes the shown one by moving references, which leaves frame empty for
    // the next decode.
    av_frame_unref(d.shown);
    av_frame_move_ref(d.shown, d.frame);
    haveFrame_ = false;
    show = true;
    ++framesShown_;
    if (!catchUp) break;
  }
  if (show) Draw(place, target);
  // Stepping frame by frame, the end shows on the step after the last frame's; catching up, the last
  // frame shows and its time may be over in the same call.
  if (show && !catchUp) return false;
  // The movie ends only when nothing is left to decode and ms has reached endTime_; a last frame
  // at 2000 lasting 40 ms ends it at 2040.
  return ended_ && ms >= endTime_;
}

bool cMovieStream::ShowUntil(uint32_t ms, const sPlace& place, platform::DisplaySurface* target) {
  return Advance(ms, true, place, target);
}

// Before the first frame, shown holds no picture, so nothing is drawn.
void cMovieStream::ShowAgain(const sPlace& place, platform::DisplaySurface* target) {
  if (!bad_ && decoder_ && framesShown_) Draw(place, target);
}

// Seeks back to the key frame at or before the stream start. It then flushes the decoder, so
// frames from before the seek never come out, and clears drained so reading resumes. endTime_ is
// reset because it only grows. shown and framesShown_ stay, so ShowAgain still has a picture.
bool cMovieStream::Rewind() {
  if (bad_ || !decoder_) return false;
  sDecoder& d = *decoder_;
  const int64_t start = d.format->streams[d.stream]->start_time;
  if (av_seek_frame(d.format, d.stream, start == AV_NOPTS_VALUE ? 0 : start, AVSEEK_FLAG_BACKWARD) < 0)
    return false;
  avcodec_flush_buffers(d.codec);
  d.drained = false;
  haveFrame_ = ended_ = false;
  endTime_ = 0;
  return true;
}

// The format duration is in AV_TIME_BASE units.
double cMovieStream::Duration() const {
  if (!decoder_ || decoder_->format->duration == AV_NOPTS_VALUE || decoder_->format->duration <= 0) return 0;
  return static_cast<double>(decoder_->format->duration) / AV_TIME_BASE;
}

// Movie time is the clock minus startTime_, which is fixed at the first step. While paused,
// nothing is shown and the movie is not ended.
bool cMovieStream::Step(platform::DisplaySurface* target) {
  if (bad_ || !decoder_) return true;
  if (paused_) return false;
  const uint32_t now = platform::TimeMilliseconds();
  if (!started_) {
    started_ = true;
    startTime_ = now;
  }
  // One frame a step, late ones too, at the top left at the movie's own size.
  return Advance(now - startTime_, false, sPlace{}, target);
}

// On resume, startTime_ moves forward by the pause. Started at 1000, paused at 3000 and resumed at
// 5000, startTime_ becomes 3000, so movie time is still 2000. A pause before the first step only
// sets the flag.
void cMovieStream::Pause(bool pause) {
  if (pause == paused_ || bad_) return;
  paused_ = pause;
  const uint32_t now = platform::TimeMilliseconds();
  if (pause) {
    pauseTime_ = now;
  } else if (started_) {
    startTime_ += now - pauseTime_;  // the pause does not count as movie time
  }
}

}  // namespace engine
