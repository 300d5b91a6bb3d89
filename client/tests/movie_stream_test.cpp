// Movies decoded by FFmpeg on the virtual clock: frames on time into a surface, pauses, and bad data refused
// at once. The movies are made by the ffmpeg program.
#include "client/core/movie_stream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "platform/clock.h"
#include "platform/display_surface.h"
#include "testing/run_command.h"

namespace {

using client::cMovieStream;
using testing_support::RunCommand;

class MovieStreamTest : public client::test::cClientTest {
 protected:
  MovieStreamTest() : folder_("movie"), clock_(5000) {
    surface_ =
        platform::DisplaySurface::Create(640, 480, platform::kLayoutRgb565, platform::kSurfaceSystemMemory);
  }
  // A movie made by ffmpeg from its arguments (input and options before the output).
  std::vector<uint8_t> Make(const std::string& arguments, const char* format = "nut") {
    int status = 0;
    RunCommand(std::string("ffmpeg -nostdin -loglevel error -y ") + arguments + " -f " + format + " out.bin",
               &status);
    EXPECT_EQ(status, 0) << arguments;
    std::ifstream in("out.bin", std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
  }
  // Steps the movie every 5 ms until it ends; the time it ended (from its first step), or -1.
  int PlayToEnd(cMovieStream& movie, int limit = 10000) {
    for (int t = 0; t <= limit; t += 5) {
      if (movie.Step(surface_.get())) return t;
      clock_.Advance(5);
    }
    return -1;
  }
  uint16_t Pixel(int x, int y) const {
    const uint8_t* row = surface_->memory() + y * surface_->pitch();
    return static_cast<uint16_t>(row[x * 2] | row[x * 2 + 1] << 8);
  }

  client::test::cScratchFolder folder_;
  platform::VirtualClock clock_;
  std::unique_ptr<platform::DisplaySurface> surface_;
};

TEST_F(MovieStreamTest, FramesShowOnTimeAndTheMovieEndsAfterTheLast) {
  const std::vector<uint8_t> data = Make("-f lavfi -i color=c=0xF80000:s=64x48:r=10:d=1 -c:v mpeg4 -q:v 2");
  cMovieStream movie;
  ASSERT_TRUE(movie.Open(data.data(), static_cast<uint32_t>(data.size()))) << movie.Error();
  EXPECT_EQ(movie.Width(), 64);
  EXPECT_EQ(movie.Height(), 48);
  EXPECT_FALSE(movie.Step(surface_.get()));
  EXPECT_EQ(movie.FramesShown(), 1u);
  clock_.Advance(450);
  EXPECT_FALSE(movie.Step(surface_.get()));
  EXPECT_FALSE(movie.Step(surface_.get()));
  EXPECT_EQ(movie.FramesShown(), 3u);  // one frame a step, late ones too
  const int end = PlayToEnd(movie);
  EXPECT_EQ(movie.FramesShown(), 10u);
  EXPECT_NEAR(450 + end, 1000, 10);
  // Red at the top left, as RGB565; the rest of the surface untouched.
  EXPECT_NEAR(Pixel(10, 10) >> 11, 31, 1);
  EXPECT_EQ(Pixel(10, 10) & 0x07E0, 0);
  EXPECT_EQ(Pixel(100, 100), 0);
}

TEST_F(MovieStreamTest, PauseHoldsTheMovieTime) {
  const std::vector<uint8_t> data = Make("-f lavfi -i color=c=blue:s=32x32:r=10:d=1 -c:v mpeg4");
  cMovieStream movie;
  ASSERT_TRUE(movie.Open(data.data(), static_cast<uint32_t>(data.size())));
  EXPECT_FALSE(movie.Step(surface_.get()));
  clock_.Advance(200);
  movie.Pause(true);
  clock_.Advance(500);
  EXPECT_FALSE(movie.Step(surface_.get()));
  const uint32_t shown = movie.FramesShown();
  movie.Pause(false);
  EXPECT_NEAR(PlayToEnd(movie), 800, 10);
  EXPECT_EQ(shown, 1u);
}

TEST_F(MovieStreamTest, BadDataIsRefusedAndEndsAtOnce) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
    const char* reason;
  };
  std::vector<uint8_t> good = Make("-f lavfi -i color=c=green:s=32x32:r=10:d=1 -c:v mpeg4");
  std::vector<uint8_t> cut(good.begin(), good.begin() + 40);
  const Case cases[] = {
      {"empty", {}, "no movie data"},
      {"garbage", std::vector<uint8_t>(4096, 0x5A), "not a movie"},
      {"cut header", cut, ""},
      {"too wide", Make("-f lavfi -i color=c=red:s=1280x720:r=5:d=0.4 -c:v mpeg4"), "larger than 1024x768"},
      {"too tall", Make("-f lavfi -i color=c=red:s=320x800:r=5:d=0.4 -c:v mpeg4"), "larger than 1024x768"},
      {"sound only", Make("-f lavfi -i sine=d=0.2 -c:a pcm_s16le"), "no picture"},
  };
  for (const Case& c : cases) {
    cMovieStream movie;
    EXPECT_FALSE(movie.Open(c.data.data(), static_cast<uint32_t>(c.data.size()))) << c.name;
    EXPECT_NE(movie.Error().find(c.reason), std::string::npos) << c.name << ": " << movie.Error();
    EXPECT_TRUE(movie.Step(surface_.get())) << c.name;
    EXPECT_EQ(movie.FramesShown(), 0u) << c.name;
  }
}

}  // namespace
