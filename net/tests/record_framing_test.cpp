// The framing decoder on byte streams cut in every way, and its refusals.
#include "net/record_framing.h"

#include <gtest/gtest.h>

#include <vector>

#include "net_fixture.h"

namespace {

using Records = std::vector<std::vector<uint8_t>>;

bool Collect(void* context, uint16_t kind, uint8_t* record) {
  // The kind is the record's length. Returning true lets the decoder go on to the next record.
  static_cast<Records*>(context)->emplace_back(record, record + kind);
  return true;
}

// Feeds the bytes in pieces of the given sizes (the last one repeated); returns whether every feed was taken.
bool FeedInPieces(net::cFrameDecoder& decoder, std::vector<uint8_t> bytes, const std::vector<size_t>& pieces,
                  Records& records) {
  size_t at = 0;
  size_t piece = 0;
  bool taken = true;
  while (at < bytes.size()) {
    // Piece sizes are taken in turn and the last one repeats. With {1, 65536}, one byte is fed,
    // then 65536-byte pieces, each cut down to what remains.
    const size_t size = std::min(pieces[std::min(piece++, pieces.size() - 1)], bytes.size() - at);
    // `Feed` is on the left of `&&`, so it still runs after an earlier refusal, while `taken`
    // stays false.
    taken = decoder.Feed(bytes.data() + at, size, &Collect, &records) && taken;
    at += size;
  }
  return taken;
}

std::vector<uint8_t> Join(const Records& records) {
  std::vector<uint8_t> bytes;
  for (const auto& record : records) {
    const auto framed = net_test::Frame(record);
    bytes.insert(bytes.end(), framed.begin(), framed.end());
  }
  return bytes;
}

TEST(RecordFraming, RecordsComeOutWholeHoweverTheStreamIsCut) {
  // The lengths include 1 and 65535, the smallest and largest two-byte lengths.
  const Records sent = {net_test::Pattern(1, 1),   net_test::Pattern(2, 2),     net_test::Pattern(23, 3),
                        net_test::Pattern(300, 4), net_test::Pattern(65535, 5), net_test::Pattern(1, 6)};
  // The cuts run from single bytes, through pieces that split the 65535-byte record at both ends,
  // to one 1 MiB feed larger than the whole stream.
  const std::vector<std::vector<size_t>> cuts = {{1},   {2},        {3},        {7},
                                                 {256}, {1, 65536}, {65537, 1}, {1u << 20}};
  for (const auto& pieces : cuts) {
    net::cFrameDecoder decoder(net::kMaxFrameKind);
    Records got;
    EXPECT_TRUE(FeedInPieces(decoder, Join(sent), pieces, got));
    EXPECT_EQ(got, sent) << "first piece " << pieces[0];
    // Once the stream is fully fed, no partial record may be left held.
    EXPECT_EQ(decoder.HeldBytes(), 0u);
  }
}

TEST(RecordFraming, BadLengthsAreRefusedForGood) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t records_before;
  };
  // The cap is 100, so a length of 101 or more is refused, and so is a length of 0. In the last
  // case, record {1, 0, 42} is delivered and then the zero length stops the stream, so the second
  // {1, 0, 42} never comes out.
  const Case cases[] = {
      {"zero length", {0, 0}, 0},
      {"over the cap", {101, 0, 9}, 0},
      {"far over the cap", {0xFF, 0xFF}, 0},
      {"after a good record", {1, 0, 42, 0, 0, 1, 0, 42}, 1},
  };
  for (const Case& c : cases) {
    // Each case is fed one byte at a time and also in one piece. The refusal must come out the
    // same both ways.
    for (const size_t piece : {size_t{1}, c.bytes.size()}) {
      net::cFrameDecoder decoder(100);
      Records got;
      EXPECT_FALSE(FeedInPieces(decoder, c.bytes, {piece}, got)) << c.what;
      EXPECT_TRUE(decoder.Failed()) << c.what;
      EXPECT_EQ(got.size(), c.records_before) << c.what;
      std::vector<uint8_t> good{1, 0, 5};
      // A refusal is final: once failed, even a good record is refused and delivers nothing.
      EXPECT_FALSE(decoder.Feed(good.data(), good.size(), &Collect, &got)) << c.what << ": nothing after";
      EXPECT_EQ(got.size(), c.records_before) << c.what;
    }
  }
}

TEST(RecordFraming, AnUnfinishedRecordIsHeldUntilWholeAndASinkCanStopTheFeed) {
  net::cFrameDecoder decoder(1000);
  std::vector<uint8_t> bytes =
      Join({net_test::Pattern(500, 1), net_test::Pattern(3, 2), net_test::Pattern(4, 3)});
  Records got;
  // The 301 bytes are the 2-byte header plus 299 of the 500 record bytes. All of it is held and
  // nothing is delivered yet.
  ASSERT_TRUE(decoder.Feed(bytes.data(), 301, &Collect, &got));
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(decoder.HeldBytes(), 301u);
  // The sink stops after the first record; the rest is not taken.
  int calls = 0;
  const auto stop = [](void* context, uint16_t, uint8_t*) {
    ++*static_cast<int*>(context);
    return false;
  };
  // The remaining 201 bytes finish the 500-byte record, and the sink returns false on it. The 3-
  // and 4-byte records after it are neither delivered nor held, yet `Feed` still reports true.
  ASSERT_TRUE(decoder.Feed(bytes.data() + 301, bytes.size() - 301, stop, &calls));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(decoder.HeldBytes(), 0u);
}

}  // namespace
