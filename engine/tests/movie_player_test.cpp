// The movie player: opening, states, end callbacks and loops on the engine clock's timing, with the frames
// shown when they are due, over the frames of the task list.
#include "engine/sound/movie_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/tasks/layer.h"
#include "engine/tests/task_fixture.h"
#include "movie_fixture.h"
#include "platform/clock.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

int gEnds = 0;
void CountEnd(engine::cMOVIE*) {
  ++gEnds;
}

class MoviePlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEnds = 0;
    dir_ = fs::temp_directory_path() / ("movie_player_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // Two seconds of 25 frames a second.
    movie_ = (dir_ / "two_seconds.avi").string();
    engine::MakeMovie("-f lavfi -i color=c=red:s=32x24:r=25:d=2 -c:v mpeg4", movie_, "avi");
  }
  void TearDown() override {
    engine::DeleteAllMovies();
    fs::remove_all(dir_);
  }
  std::string Write(const char* name, const Bytes& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
  }
  void Advance(uint32_t milliseconds) {
    clock_.Advance(milliseconds);
    events_.Tick();
  }
  platform::VirtualClock clock_{1000};
  engine::cSYSEVENT events_;
  fs::path dir_;
  std::string movie_;
};

TEST_F(MoviePlayerTest, FilesThatAreNoMovieLeaveItNotOpen) {
  const Bytes whole = engine::MakeMovie("-f lavfi -i color=c=red:s=32x24:r=25:d=1 -c:v mpeg4",
                                        (dir_ / "whole.avi").string(), "avi");
  engine::MakeMovie("-f lavfi -i sine=d=0.5 -c:a pcm_s16le", (dir_ / "sound.avi").string(), "avi");
  const std::string files[] = {
      (dir_ / "missing.avi").string(),
      Write("wave.avi", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}),
      (dir_ / "sound.avi").string(),
      Write("cut.avi", Bytes(whole.begin(), whole.begin() + 40)),
  };
  for (const std::string& file : files) {
    engine::cMOVIE movie(nullptr, file.c_str(), engine::kMoviePlayNow);
    EXPECT_EQ(engine::cMOVIE::movieCount, 1);
    EXPECT_EQ(movie.GetState(), engine::kMovieStateNotOpen) << file;
    EXPECT_EQ(movie.Play(), 0);
    EXPECT_EQ(movie.Pause(), 0);
    EXPECT_EQ(movie.Resume(), 0);
    EXPECT_EQ(movie.Stop(), 0);
    EXPECT_EQ(movie.GetRate(), 1.0);
    EXPECT_EQ(movie.GetPosition(), 0.0);
  }
  EXPECT_EQ(engine::cMOVIE::movieCount, 0);
}

TEST_F(MoviePlayerTest, PlayEndsAtTheDurationAndCallsBackOnce) {
  engine::cMOVIE movie(10, 20, 320, 240, nullptr, movie_.c_str(), 0);
  movie.SetEndCallback(CountEnd);
  EXPECT_DOUBLE_EQ(movie.duration, 2.0);
  EXPECT_EQ(movie.flags, engine::kMovieOpen | engine::kMovieMayPlay | engine::kMovieStopped);
  EXPECT_EQ(movie.GetState(), engine::kMovieStateStopped);
  EXPECT_EQ(movie.Play(), engine::kMovieStatePlaying);
  Advance(1999);
  EXPECT_EQ(movie.GetState(), engine::kMovieStatePlaying);
  EXPECT_DOUBLE_EQ(movie.GetPosition(), 1.999);
  Advance(1);
  EXPECT_EQ(movie.GetState(), engine::kMovieStateStopped);
  EXPECT_EQ(gEnds, 1);
  EXPECT_EQ(movie.GetPosition(), 0.0);
  // The end came when the last of the 50 frames had shown its time.
  EXPECT_EQ(movie.FramesShown(), 50u);
  Advance(5000);
  EXPECT_EQ(gEnds, 1);
}

TEST_F(MoviePlayerTest, LoopingMoviePlaysAgainFromTheStartEachTimeItCompletes) {
  engine::cMOVIE movie(nullptr, movie_.c_str(), engine::kMoviePlayNow | engine::kMovieLoop);
  movie.SetEndCallback(CountEnd);
  for (int pass = 0; pass < 3; ++pass) {
    Advance(2000);
    EXPECT_EQ(movie.GetState(), engine::kMovieStatePlaying) << pass;
    EXPECT_EQ(movie.GetPosition(), 0.0) << pass;
  }
  Advance(700);
  EXPECT_DOUBLE_EQ(movie.GetPosition(), 0.7);
  EXPECT_EQ(gEnds, 0);
  EXPECT_EQ(movie.Stop(), engine::kMovieStateStopped);
  EXPECT_EQ(gEnds, 1);
}

TEST_F(MoviePlayerTest, PlayNearTheEndStartsFromTheBeginning) {
  engine::cMOVIE movie(nullptr, movie_.c_str(), 0);
  movie.SetPosition(1.5);
  movie.Play();
  EXPECT_EQ(movie.GetPosition(), 0.0);
  Advance(1500);
  movie.Pause();
  EXPECT_EQ(movie.Play(), engine::kMovieStatePlaying);
  EXPECT_EQ(movie.GetPosition(), 0.0);
  // A second or more before the end plays on from there.
  Advance(900);
  movie.Pause();
  movie.Play();
  EXPECT_DOUBLE_EQ(movie.GetPosition(), 0.9);
}

TEST_F(MoviePlayerTest, PauseHoldsThePositionAndMovesTheEnd) {
  engine::cMOVIE movie(nullptr, movie_.c_str(), engine::kMoviePlayNow);
  movie.SetEndCallback(CountEnd);
  Advance(500);
  EXPECT_EQ(movie.Pause(), engine::kMovieStatePaused);
  EXPECT_EQ(movie.Pause(), engine::kMovieStatePaused);
  Advance(10000);
  EXPECT_DOUBLE_EQ(movie.GetPosition(), 0.5);
  EXPECT_EQ(gEnds, 0);
  EXPECT_EQ(movie.Resume(), engine::kMovieStatePlaying);
  Advance(1499);
  EXPECT_EQ(movie.GetState(), engine::kMovieStatePlaying);
  Advance(1);
  EXPECT_EQ(movie.GetState(), engine::kMovieStateStopped);
  EXPECT_EQ(gEnds, 1);
  EXPECT_EQ(movie.Resume(), engine::kMovieStateStopped);  // only a paused movie resumes
}

TEST_F(MoviePlayerTest, RateScalesTheTiming) {
  engine::cMOVIE movie(nullptr, movie_.c_str(), 0);
  movie.SetEndCallback(CountEnd);
  movie.SetRate(0);
  movie.SetRate(-1);
  EXPECT_EQ(movie.GetRate(), 1.0);
  movie.SetRate(2.0);
  EXPECT_EQ(movie.GetRate(), 2.0);
  movie.Play();
  Advance(999);
  EXPECT_EQ(gEnds, 0);
  Advance(1);
  EXPECT_EQ(gEnds, 1);
}

TEST_F(MoviePlayerTest, DeleteWhenStoppedAndDeleteAll) {
  auto* once =
      new engine::cMOVIE(nullptr, movie_.c_str(), engine::kMoviePlayNow | engine::kMovieDeleteWhenStopped);
  once->SetEndCallback(CountEnd);
  auto* looping = new engine::cMOVIE(nullptr, movie_.c_str(), engine::kMoviePlayNow | engine::kMovieLoop);
  looping->SetEndCallback(CountEnd);
  new engine::cMOVIE(nullptr, movie_.c_str(), 0);
  EXPECT_EQ(engine::cMOVIE::movieCount, 3);
  Advance(2000);
  EXPECT_EQ(gEnds, 1);
  EXPECT_EQ(engine::cMOVIE::movieCount, 2);
  // Deleting a playing movie stops it, with its end callback; a stopped one has nothing to stop.
  engine::DeleteAllMovies();
  EXPECT_EQ(gEnds, 2);
  EXPECT_EQ(engine::cMOVIE::movieCount, 0);
  EXPECT_EQ(engine::cMOVIE::firstMovie, nullptr);
}

// The hook on the window's messages: repaints and the movie's own messages are its to handle; the movie's
// events message runs the end as the clock would.
TEST_F(MoviePlayerTest, TheMessageHookTakesRepaintsAndTheMoviesOwnMessages) {
  engine::cMOVIE movie(nullptr, movie_.c_str(), engine::kMoviePlayNow | engine::kMovieFillWindow);
  movie.SetEndCallback(CountEnd);
  struct Case {
    uint32_t message;
    intptr_t handled;
  };
  const Case cases[] = {{platform::WM_PAINT, 1},     {engine::kMovieMessagePlace, 1},
                        {platform::WM_SIZE, 0},      {platform::WM_ACTIVATEAPP, 0},
                        {platform::WM_MOUSEMOVE, 0}, {engine::kMovieMessageEvents, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::cMOVIE::OnMessage(&movie, nullptr, c.message, 1, 0), c.handled) << c.message;
  clock_.Advance(2000);  // the clock runs, but no timer pass comes
  EXPECT_EQ(engine::cMOVIE::OnMessage(&movie, nullptr, engine::kMovieMessageEvents, 0, 0), 1);
  EXPECT_EQ(engine::cMOVIE::OnMessage(&movie, nullptr, engine::kMovieMessageEvents, 0, 0), 1);
  EXPECT_EQ(gEnds, 1);
  EXPECT_EQ(movie.GetState(), engine::kMovieStateStopped);
  engine::cMOVIE closed(nullptr, (dir_ / "missing.avi").string().c_str(), 0);
  EXPECT_EQ(engine::cMOVIE::OnMessage(&closed, nullptr, platform::WM_PAINT, 0, 0), 0);
}

TEST_F(MoviePlayerTest, AMovieOutlivesTheClock) {
  engine::cMOVIE* movie = nullptr;
  {
    engine::cSYSEVENT other;
    movie = new engine::cMOVIE(nullptr, movie_.c_str(), engine::kMoviePlayNow);
  }
  EXPECT_EQ(movie->Stop(), engine::kMovieStateStopped);
  delete movie;
}

// A movie the script drives stays over the game's frames while it is open: the task list's presents go under
// it, and the screen is the game's again once it is gone.
class MovieOverFramesTest : public engine::test::TaskFixture {
 protected:
  void TearDown() override {
    engine::DeleteAllMovies();
    TaskFixture::TearDown();
    fs::remove_all(dir_);
  }
  // Red in 5-6-5: the movie's colour, as the decoder and the conversion give it.
  bool Red(int32_t x, int32_t y) const {
    const uint16_t pixel = ScreenPixel(x, y);
    return (pixel >> 11) >= 28 && ((pixel >> 5) & 0x3F) <= 4 && (pixel & 0x1F) <= 4;
  }
  fs::path dir_ = fs::temp_directory_path() / ("movie_over_frames_" + std::to_string(::getpid()));
};

TEST_F(MovieOverFramesTest, TheTaskListsPresentsGoUnderAnOpenMovie) {
  fs::create_directories(dir_);
  const std::string file = (dir_ / "red.avi").string();
  engine::MakeMovie("-f lavfi -i color=c=red:s=32x24:r=25:d=2 -c:v mpeg4", file, "avi");
  const uint16_t green = Packed(0x00FF00);
  engine::cTASK* task = list_->NewTask(0, nullptr, nullptr, nullptr, nullptr, nullptr);
  engine::cLAYER* layer = task->NewLayer();
  layer->SetPicture(Solid(kWidth, kHeight, 0x00FF00));
  auto* movie = new engine::cMOVIE(20, 20, 32, 24, nullptr, file.c_str(), engine::kMoviePlayNow);
  ASSERT_EQ(movie->GetState(), engine::kMovieStatePlaying);
  for (int frame = 0; frame < 6; ++frame) {
    time_.Advance(40);
    clock_.Tick();
    layer->X = frame % 2;  // each frame changes the page, so each one presents
    Frame();
    EXPECT_TRUE(Red(30, 30)) << "frame " << frame << ": " << ScreenPixel(30, 30);
    EXPECT_TRUE(Red(20, 20) && Red(51, 43)) << "frame " << frame;
    EXPECT_EQ(ScreenPixel(60, 60), green) << "frame " << frame;
    EXPECT_EQ(ScreenPixel(19, 30), green) << "frame " << frame;
  }
  // Paused, its picture still stands over the frames.
  movie->Pause();
  layer->X = 0;
  Frame();
  EXPECT_TRUE(Red(30, 30));
  delete movie;
  layer->X = 1;
  Frame();
  EXPECT_EQ(ScreenPixel(30, 30), green);
  EXPECT_EQ(display_->DrawOverPrimary, nullptr);
}

}  // namespace
