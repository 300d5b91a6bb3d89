// The game program's sounds.
#include "tools/sample_sounds.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "client/core/startup_banks.h"
#include "engine/banks/bank_make.h"
#include "engine/banks/bank_read.h"
#include "platform/path_map.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

// Little-endian: Put16(0x1234) appends 34 12. Put32 writes the low half first, so 0x12345678 gives
// 78 56 34 12.
void Put16(std::vector<uint8_t>* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// A half full-scale sine. The phase is worked in double, so frequency * i cannot overflow 32 bits.
double Sine(uint32_t frequency, uint32_t i, uint32_t rate) {
  return 0.5 * std::sin(2 * std::numbers::pi * frequency * i / rate);
}

}  // namespace

std::vector<uint8_t> ToneWave(uint32_t frequency, uint32_t milliseconds, uint32_t rate, uint16_t bits,
                              uint16_t channels) {
  // Whole frames only: 11025 Hz for 120 ms gives 1323 frames. frameBytes is 1 for 8-bit mono and 4
  // for 16-bit stereo.
  const uint32_t frames = rate * milliseconds / 1000;
  const uint32_t frameBytes = channels * bits / 8u;
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts what follows its own 8 bytes: the 36 header bytes after it plus the data.
  Put32(&out, 36 + frames * frameBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // A 16-byte fmt chunk of format 1 (PCM), with byte rate and block align derived from frameBytes.
  Put32(&out, 16);
  Put16(&out, 1);
  Put16(&out, channels);
  Put32(&out, rate);
  Put32(&out, rate * frameBytes);
  Put16(&out, frameBytes);
  Put16(&out, bits);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(&out, frames * frameBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double value = Sine(frequency, i, rate);
    // Every channel gets the same sample.
    for (uint16_t c = 0; c < channels; ++c) {
      if (bits == 16) {
        // With the 0.5 amplitude, 16-bit samples peak near plus or minus 16383 as signed values.
        Put16(&out, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)));
      } else {
        // 8-bit samples are unsigned around 128, ranging from about 64 to 191.
        out.push_back(static_cast<uint8_t>(128 + value * 127));
      }
    }
  }
  return out;
}

std::vector<uint8_t> ToneMp3(uint32_t frequency, uint32_t milliseconds) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) return {};
  AVCodecContext* context = avcodec_alloc_context3(codec);
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  std::vector<uint8_t> out;
  bool good = context && frame && packet;
  if (good) {
    // 22050 Hz mono at 32 kbit/s with 16-bit planar samples, the rate that total and Sine use
    // below.
    context->sample_rate = 22050;
    context->bit_rate = 32000;
    context->sample_fmt = AV_SAMPLE_FMT_S16P;
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    av_channel_layout_default(&context->ch_layout, 1);
    good = avcodec_open2(context, codec, nullptr) >= 0;
  }
  // Collects every packet ready now. The raw MP3 frames are appended back to back with no
  // container.
  auto drain = [&]() {
    while (avcodec_receive_packet(context, packet) == 0) {
      out.insert(out.end(), packet->data, packet->data + packet->size);
      av_packet_unref(packet);
    }
  };
  // 400 ms gives 8820 samples.
  const uint32_t total = 22050 * milliseconds / 1000;
  for (uint32_t done = 0; good && done < total;) {
    // Each frame takes the encoder's frame_size, and the last is padded with silence past total.
    // With 1152-sample frames, 8820 samples need 8 frames, the last holding 756 tone samples and
    // 396 zeros.
    frame->nb_samples = context->frame_size;
    frame->format = context->sample_fmt;
    av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
    good = av_frame_get_buffer(frame, 0) >= 0;
    if (!good) break;
    auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < frame->nb_samples; ++i, ++done) {
      samples[i] = done < total ? static_cast<int16_t>(Sine(frequency, done, 22050) * 32767) : 0;
    }
    good = avcodec_send_frame(context, frame) >= 0;
    // The buffer is released after sending, so the next pass allocates a fresh one.
    av_frame_unref(frame);
    drain();
  }
  // The null frame flushes what the encoder still holds. Any earlier failure skips it and the
  // result is empty.
  if (good && avcodec_send_frame(context, nullptr) >= 0) drain();
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return good ? out : std::vector<uint8_t>{};
}

bool WriteSampleSounds(const std::string& folder, std::string* why) {
  const fs::path bankPath = fs::path(folder) / platform::ToSlashes(client::kSoundBankPath);
  std::error_code error;
  fs::create_directories(bankPath.parent_path(), error);
  engine::cBANKMAKE bank(bankPath.string().c_str(), engine::kBankMakeEmpty);
  // The effect at kMp3Effect is a 440 Hz, 400 ms MP3 stored as data. The others are 120 ms 8-bit
  // mono tones at 11025 Hz, spaced 10 Hz apart from 200 Hz, so effect 3 sounds at 230 Hz.
  for (uint32_t i = 0; i < client::kSoundEffects; ++i) {
    const std::vector<uint8_t> data =
        i == client::kMp3Effect ? ToneMp3(440, 400) : ToneWave(200 + i * 10, 120, 11025, 8, 1);
    // An empty tone or a refused entry ends the run before the bank is saved; why must point to a
    // string.
    if (data.empty() ||
        !bank.SetEntry(i, data.data(), static_cast<uint32_t>(data.size()),
                       i == client::kMp3Effect ? engine::kBankKindData : engine::kBankKindSound, 0)) {
      *why = "cannot make sound effect " + std::to_string(i);
      return false;
    }
  }
  if (!bank.Save()) {
    *why = "cannot write " + bankPath.string();
    return false;
  }
  const fs::path music = fs::path(folder) / platform::ToSlashes(client::kMusicFolder);
  fs::create_directories(music, error);
  // Track n is a 3-second 16-bit stereo tone at 220 * n Hz, so its file holds 264600 data bytes
  // after the header. "%02u" pads the number, giving Track01.wav.
  for (uint32_t track = 1; track <= client::kMusicTracks; ++track) {
    char name[16];
    std::snprintf(name, sizeof name, "Track%02u.wav", track);
    const std::vector<uint8_t> wave = ToneWave(220 * track, 3000, 22050, 16, 2);
    std::ofstream out(music / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    // The stream is checked only after the write, so a failed open and a failed write both report
    // this track.
    if (!out) {
      *why = "cannot write " + (music / name).string();
      return false;
    }
  }
  return true;
}

}  // namespace tools
