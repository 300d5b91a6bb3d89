// One movie held in memory, decoded by FFmpeg and drawn into the display's primary surface: on the clock
// (the game program's movies) or at the movie time its owner gives (cMOVIE).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class DisplaySurface;
}

namespace engine {

// The largest picture a movie may have.
constexpr int kMovieMaxWidth = 1024;
constexpr int kMovieMaxHeight = 768;

class cMovieStream {
 public:
  cMovieStream();
  ~cMovieStream();
  cMovieStream(const cMovieStream&) = delete;
  cMovieStream& operator=(const cMovieStream&) = delete;

  // Copies the data and reads its header. False with the reason in Error() for data that is no movie, has
  // no video or a picture larger than 1024 x 768; such a movie ends at its first step.
  bool Open(const void* data, uint32_t size);
  // Shows the frame that is due (into target, or the display's primary surface when null, which is then
  // presented). True when the movie has ended: after its last frame's time, or at once when it is bad.
  bool Step(platform::DisplaySurface* target = nullptr);
  void Pause(bool pause);

  // Where frames go: the rectangle (scaled to it, cut to the surface); a width or height of 0 takes the
  // movie's own.
  struct sPlace {
    int x = 0, y = 0, width = 0, height = 0;
  };
  // Shows the latest frame due at the movie time ms (from its start), decoding the frames before it. True
  // when the last frame has shown and ms has reached its end.
  bool ShowUntil(uint32_t ms, const sPlace& place, platform::DisplaySurface* target = nullptr);
  // Shows the frame shown last again (a repaint or a new place); nothing before the first.
  void ShowAgain(const sPlace& place, platform::DisplaySurface* target = nullptr);
  // Back to the movie's start; false when the data cannot seek there.
  bool Rewind();
  // The length in seconds from the header, or 0 when it gives none.
  double Duration() const;

  const std::string& Error() const { return error_; }
  int Width() const;
  int Height() const;
  // Frames whose time has come so far (late ones that a catch-up passed over included).
  uint32_t FramesShown() const { return framesShown_; }

 private:
  struct sDecoder;
  // The next decoded frame into the decoder's frame; false at the end or on an error.
  bool DecodeNext();
  // Takes the decoded frame as the waiting one, with its time and the movie's end.
  void TakeFrame();
  // Shows the frame due at ms (with catchUp the latest due, passing over those before it); true when the
  // movie has ended at ms.
  bool Advance(uint32_t ms, bool catchUp, const sPlace& place, platform::DisplaySurface* target);
  void Draw(const sPlace& place, platform::DisplaySurface* target);

  std::vector<uint8_t> bytes_;
  std::unique_ptr<sDecoder> decoder_;
  std::string error_;
  bool bad_ = false;
  bool started_ = false;
  bool haveFrame_ = false;  // a decoded frame waits for its time
  bool ended_ = false;      // no frame left to decode
  bool paused_ = false;
  uint32_t startTime_ = 0;  // clock at the movie's time 0
  uint32_t pauseTime_ = 0;
  uint32_t frameTime_ = 0;  // ms from the start of the waiting frame
  uint32_t endTime_ = 0;    // ms from the start at which the last frame shown ends
  uint32_t framesShown_ = 0;
};

}  // namespace engine
