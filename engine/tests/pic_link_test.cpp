// Tests of picture lists played by a virtual clock.
#include "engine/pictures/pic_link.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pictures/pic_data.h"
#include "engine/pixels/pixel_format.h"
#include "platform/clock.h"

namespace engine {
namespace {

class PicLinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (cPICDATA* frame : frames_) FreePicData(frame);
    FreePicLink(list_);
  }
  void Make(uint32_t count, std::vector<uint32_t> frameTimes = {}) {
    for (uint32_t i = 0; i < count; ++i) {
      cPICDATA* frame = NewPicDataImage(kPicHeaderSize, 1, 1, PT_RGB_332);
      frame->GetPixels()[0] = static_cast<uint8_t>(i);
      frame->FrameTime = i < frameTimes.size() ? frameTimes[i] : 0;
      frames_.push_back(frame);
    }
    list_ = NewPicLink(kPicLinkHeaderSize, frames_.data(), count, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  uint32_t Shown() { return list_->GetFrame()->GetPixels()[0]; }
  // The frames shown when asked every 10 ms for the given time.
  std::vector<uint32_t> Play(uint32_t milliseconds) {
    std::vector<uint32_t> shown;
    for (uint32_t t = 0; t < milliseconds; t += 10) {
      const uint32_t frame = Shown();
      if (shown.empty() || shown.back() != frame) shown.push_back(frame);
      time_.Advance(10);
    }
    return shown;
  }
  // The frame shown at each 10 ms for the given time.
  std::vector<uint32_t> EachFrame(uint32_t milliseconds) {
    std::vector<uint32_t> shown;
    for (uint32_t t = 0; t < milliseconds; t += 10) {
      shown.push_back(Shown());
      time_.Advance(10);
    }
    return shown;
  }

  platform::VirtualClock time_{100000};
  std::vector<cPICDATA*> frames_;
  cPICLINK* list_ = nullptr;
};

TEST_F(PicLinkTest, NewListLayout) {
  Make(3);
  EXPECT_EQ(list_->WorkFlag, 0x4C500014u);
  EXPECT_EQ(list_->FrameTime, 100u);
  EXPECT_EQ(list_->LastFrame, 2u);
  EXPECT_EQ(list_->Size, 32u + 12u + 3u * 33u);
  EXPECT_EQ(list_->FrameOffset(1), 44u + 33u);
  EXPECT_TRUE(CheckPicLink(list_, list_->Size));
  cPICLINK* clone = ClonePicLink(list_);
  EXPECT_EQ(std::memcmp(clone, list_, list_->Size), 0);
  FreePicLink(clone);
}

TEST_F(PicLinkTest, LoopsForwardsShowingEachFrameItsTime) {
  Make(3);
  std::vector<uint32_t> changes;
  uint32_t last = Shown(), since = time_.Now();
  for (int i = 0; i < 80; ++i) {
    time_.Advance(10);
    const uint32_t now = Shown();
    if (now != last) {
      EXPECT_GE(time_.Now() - since, 100u);
      changes.push_back(now);
      last = now, since = time_.Now();
    }
  }
  EXPECT_EQ(changes, (std::vector<uint32_t>{1, 2, 0, 1, 2, 0, 1}));
}

TEST_F(PicLinkTest, PlayModes) {
  struct Case {
    uint32_t mode;
    std::vector<uint32_t> order;
  };
  for (const Case& c : {Case{0x90, {0, 1, 2, 3}}, Case{0x00, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2}},
                        Case{0x80, {0, 1, 2, 3, 2, 1, 0}}, Case{0x20, {3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1}},
                        Case{0xA0, {3, 2, 1, 0}}}) {
    TearDown();
    frames_.clear();
    Make(4);
    list_->SetPlayMode(c.mode);
    EXPECT_EQ(Play(1200), c.order) << c.mode;
  }
}

TEST_F(PicLinkTest, FrameRangeAndOwnFrameTimes) {
  Make(4, {0, 0, 250, 0});
  list_->SetFrameRange(5, 2);
  EXPECT_EQ(list_->FirstFrame, 2u);
  EXPECT_EQ(list_->LastFrame, 3u);
  EXPECT_EQ(list_->CurFrame, 2u);
  uint32_t shownFor = 0;
  while (Shown() == 2) {
    time_.Advance(10);
    shownFor += 10;
  }
  EXPECT_GE(shownFor, 250u);
  EXPECT_LT(shownFor, 300u);
}

TEST_F(PicLinkTest, ClockSetBackRestartsTheTimer) {
  Make(2);
  EXPECT_EQ(Shown(), 0u);
  time_.Set(50000);  // far back
  EXPECT_EQ(Shown(), 0u);
  EXPECT_EQ(list_->NextTime, 50100u);
  time_.Advance(100);
  Shown();
  time_.Advance(10);
  EXPECT_EQ(Shown(), 1u);
}

// A list saved partway through its play and taken up a minute later by a fresh list of the same frames plays
// on frame for frame as the saved one did: in each play mode, saved at the start of a frame, within it, on
// the call that finds it due and past a turn.
TEST_F(PicLinkTest, AListTakenUpWhereItWasSavedPlaysOnAsTheSavedOne) {
  for (uint32_t mode : {0x10u, 0x90u, 0x00u, 0x80u, 0x20u, 0xA0u}) {
    for (uint32_t savedAt : {0u, 50u, 100u, 110u, 330u, 590u}) {
      TearDown();
      frames_.clear();
      Make(4);
      list_->SetPlayMode(mode);
      EachFrame(savedAt);
      const sPicLinkPlay play = list_->SavePlay(time_.Now());
      const std::vector<uint32_t> unsaved = EachFrame(900);
      FreePicLink(list_);
      list_ = NewPicLink(kPicLinkHeaderSize, frames_.data(), 4, nullptr);
      ASSERT_NE(list_, nullptr);
      list_->SetPlayMode(mode);
      time_.Advance(60000);
      ASSERT_TRUE(list_->ResumePlay(play, time_.Now()));
      EXPECT_EQ(EachFrame(900), unsaved) << mode << " " << savedAt;
    }
  }
}

// A saved frame outside the list's range is refused and the list plays on from where it stood.
TEST_F(PicLinkTest, AFrameOutsideTheRangeIsNotTakenUp) {
  Make(4);
  list_->SetFrameRange(1, 2);
  const sPicLinkPlay before = list_->SavePlay(time_.Now());
  for (uint32_t frame : {0u, 3u, 4u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(list_->ResumePlay({frame, kLinkDue, 5}, time_.Now())) << frame;
    const sPicLinkPlay after = list_->SavePlay(time_.Now());
    EXPECT_EQ(after.Frame, before.Frame);
    EXPECT_EQ(after.State, before.State);
    EXPECT_EQ(after.NextIn, before.NextIn);
  }
}

TEST_F(PicLinkTest, CheckRefusesListsThatLie) {
  Make(2);
  std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(list_),
                             reinterpret_cast<uint8_t*>(list_) + list_->Size);
  EXPECT_TRUE(CheckPicLink(bytes.data(), static_cast<uint32_t>(bytes.size())));
  EXPECT_FALSE(CheckPicLink(bytes.data(), static_cast<uint32_t>(bytes.size()) - 1));
  std::vector<uint8_t> bad = bytes;
  bad[36] = 0xF0;  // second frame offset past the block
  EXPECT_FALSE(CheckPicLink(bad.data(), static_cast<uint32_t>(bad.size())));
  bad = bytes;
  bad[8] = 200;  // frame count
  EXPECT_FALSE(CheckPicLink(bad.data(), static_cast<uint32_t>(bad.size())));
}

}  // namespace
}  // namespace engine
