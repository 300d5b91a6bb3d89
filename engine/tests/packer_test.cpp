// Packed blocks: hand-built blocks, the format's edge cases, round trips, exact bytes and damaged input.
#include "engine/packer/packer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/heap_block.h"

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
uint32_t Get32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

Bytes Header(uint8_t method, uint32_t unpacked, uint32_t stored) {
  Bytes b = {'Q', 'P', '_', method};
  Put32(b, unpacked);
  Put32(b, stored);
  return b;
}
void FixStoredSize(Bytes& b) {
  const auto n = static_cast<uint32_t>(b.size());
  std::memcpy(&b[8], &n, 4);
}

// The test's own bit writer: most significant bit first, 32-bit little-endian words, last word zero-filled.
struct TestBits {
  std::vector<int> bits;
  void Put(uint32_t value, int width) {
    for (int k = width - 1; k >= 0; --k) bits.push_back((value >> k) & 1);
  }
  void Put(const char* pattern) {
    for (; *pattern; ++pattern)
      if (*pattern != ' ') bits.push_back(*pattern == '1');
  }
  void AppendTo(Bytes& out) const {
    for (size_t w = 0; w < bits.size(); w += 32) {
      uint32_t word = 0;
      for (size_t k = 0; k < 32; ++k) word |= uint32_t(w + k < bits.size() ? bits[w + k] : 0) << (31 - k);
      Put32(out, word);
    }
  }
};

// Unpacks with a fresh heap block and with an exact-size destination; both must agree.
bool Unpack(const Bytes& block, Bytes& out) {
  void* result = UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), nullptr);
  if (!result) {
    if (block.size() >= 8 && Get32(&block[4]) <= (1u << 24)) {
      Bytes exact(Get32(&block[4]));
      EXPECT_EQ(UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), exact.data()), nullptr);
    }
    return false;
  }
  const uint32_t size = BlockSize(result);
  EXPECT_EQ(size, gPackLastSize);
  out.assign(static_cast<uint8_t*>(result), static_cast<uint8_t*>(result) + size);
  BlockFree(result);
  if (size) {  // an empty vector has no memory to pass
    Bytes exact(size);
    EXPECT_EQ(UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), exact.data()), exact.data());
    EXPECT_EQ(exact, out);
  }
  return true;
}

Bytes TakeBlock(void* block) {
  EXPECT_NE(block, nullptr);
  if (!block) return {};
  Bytes b(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + BlockSize(block));
  EXPECT_EQ(b.size(), gPackLastSize);
  BlockFree(block);
  return b;
}
Bytes Pack(const Bytes& data) {
  return TakeBlock(PackBlock(data.data(), static_cast<uint32_t>(data.size())));
}
Bytes PackRle(const Bytes& data) {
  return TakeBlock(PackBlockRle(data.data(), static_cast<uint32_t>(data.size())));
}

// An independent reader of method '2' blocks (bit by bit, no lookup table) that also lists the runs.
struct LzReading {
  bool ok = false;
  Bytes data;
  std::vector<std::pair<char, uint32_t>> runs;  // 'L' literal run count, 'M' match run count
  std::vector<uint8_t> symbols;
  int groups = 0;
  uint32_t mode = 0;
};
LzReading ReadLz(const Bytes& b) {
  LzReading r;
  size_t at = 16;
  const uint32_t d = Get32(&b[12]);
  const uint32_t n[7] = {d >> 29,     d >> 26 & 7, d >> 23 & 7, d >> 20 & 7,
                         d >> 17 & 7, d >> 14 & 7, d >> 11 & 7};
  r.mode = d >> 9 & 3;
  uint32_t t[7][4] = {};
  for (int k = 0; k < 7; ++k)
    for (uint32_t e = 0; e < n[k]; ++e) {
      const bool wide = k == 0 || k == 2 || k == 4;
      t[k][e] = wide ? b[at] | b[at + 1] << 8 : b[at];
      at += wide ? 2 : 1;
    }
  at += d >> 7 & 3;
  r.groups = b[at++];
  std::vector<int> slot;  // >= 0 node, < 0: -1 - symbol
  const size_t bitmap = at;
  at += r.groups;
  int nodes = 1;
  for (int s = 0; s < 2 * nodes; ++s) {
    if ((b[bitmap + s / 8] >> (7 - s % 8)) & 1) {
      r.symbols.push_back(b[at]);
      slot.push_back(-1 - b[at++]);
    } else {
      slot.push_back(nodes++);
    }
  }
  size_t bit = 0;
  const size_t stream = at;
  auto read = [&](uint32_t w) {
    uint64_t v = 0;
    for (uint32_t k = 0; k < w; ++k, ++bit) {
      const size_t word = stream + 4 * (bit / 32);
      if (word + 4 > b.size()) throw 1;
      v = v << 1 | ((Get32(&b[word]) >> (31 - bit % 32)) & 1);
    }
    return v;
  };
  const uint32_t size = Get32(&b[4]);
  try {
    for (;;) {
      uint64_t s = read(3);
      const uint64_t literals = s < 4 ? t[0][s] : read(t[1][s - 4]) + 1;
      r.runs.push_back({'L', static_cast<uint32_t>(literals)});
      for (uint64_t k = 0; k < literals; ++k) {
        int node = 0;
        while (node >= 0) node = slot[2 * node + read(1)];
        r.data.push_back(static_cast<uint8_t>(-1 - node));
      }
      if (r.data.size() >= size) break;
      uint64_t matches;
      if (r.mode == 2) {
        matches = 1;
      } else if (r.mode == 1) {
        matches = t[2][read(1)];
      } else if (read(1)) {
        matches = t[2][0];
      } else {
        s = read(2);
        matches = s < 2 ? t[2][s + 1] : read(t[3][s - 2]) + 1;
      }
      r.runs.push_back({'M', static_cast<uint32_t>(matches)});
      for (uint64_t k = 0; k < matches; ++k) {
        s = read(3);
        const uint64_t length = s < 4 ? t[4][s] : read(t[5][s - 4]) + 6;
        s = read(2);
        const uint64_t distance = read(t[6][s]) + 1;
        if (distance > r.data.size()) return r;
        for (uint64_t c = 0; c < length; ++c) r.data.push_back(r.data[r.data.size() - distance]);
      }
      if (r.data.size() >= size) break;
    }
  } catch (int) {
    return r;
  }
  r.ok = r.data.size() == size;
  return r;
}

// ---- Inputs ----

Bytes Text(size_t size, uint32_t seed) {
  static const char* words[] = {"the ",   "game ",  "board ", "map ",  "player ", "turn ",
                                "stock ", "price ", "card ",  "of ",   "and ",    "to ",
                                "a ",     "city ",  "land ",  "bank ", "money ",  "is ",
                                "on ",    "road ",  "\n",     ", ",    ". ",      "Zandor "};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < size) s += words[rng() % std::size(words)];
  s.resize(size);
  return Bytes(s.begin(), s.end());
}
Bytes Random(size_t size, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<uint8_t>(rng());
  return b;
}
// 16-bit pixels: flat areas, gradients, a black border and some noise.
Bytes Picture(uint32_t width, uint32_t height, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t pixel;
      if (x < 8 || y < 4)
        pixel = 0;
      else if (x < width / 3)
        pixel = 0x7BEF;
      else if (x < 2 * width / 3)
        pixel = ((x * 31 / width) << 11) | ((y * 63 / height) << 5) | (x & 31);
      else
        pixel = (rng() % 8 == 0) ? rng() & 0xFFFF : 0x1234;
      Put16(b, pixel);
    }
  return b;
}
Bytes Repeat(size_t size, uint8_t value) {
  return Bytes(size, value);
}

// ---- (1) Blocks built by hand ----

TEST(PackerTest, StoredBlockByHandIsCopied) {
  for (uint8_t method : {uint8_t('2'), uint8_t('3'), uint8_t('Z')}) {
    Bytes block = Header(method, 5, 17);
    for (char c : std::string("hello")) block.push_back(static_cast<uint8_t>(c));
    Bytes out;
    ASSERT_TRUE(Unpack(block, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "hello");
  }
}

TEST(PackerTest, RleBlockByHandWithEveryItem) {
  Bytes block = Header('3', 0, 0);
  const uint8_t E = 0xAA;
  block.push_back(E);
  block.push_back('x');                                                          // a byte
  block.insert(block.end(), {E, 1});                                             // the escape value
  block.insert(block.end(), {E, 2}), Put32(block, 70000), block.push_back('b');  // long run
  block.insert(block.end(), {E, 3}), Put16(block, 300), block.push_back('c');    // 16-bit run
  block.insert(block.end(), {E, 5, 'd'});                                        // short run
  block.push_back('y');
  block.insert(block.end(), {E, 0});
  Bytes expected = {'x', E};
  expected.insert(expected.end(), 70000, 'b');
  expected.insert(expected.end(), 300, 'c');
  expected.insert(expected.end(), 5, 'd');
  expected.push_back('y');
  const auto size = static_cast<uint32_t>(expected.size());
  std::memcpy(&block[4], &size, 4);
  FixStoredSize(block);
  Bytes out;
  ASSERT_TRUE(Unpack(block, out));
  EXPECT_EQ(out, expected);
}

// "abc", match 9 back 3, "cb", match 66 back 5, built bit by bit (80 bytes: more than the block, so not
// stored).
Bytes HandLzBlock(uint8_t method = '2') {
  Bytes block = Header(method, 80, 0);
  // A=1 B=1 C=0 D=0 E=1 F=1 G=2, mode 2, padding 3.
  Put32(block,
        1u << 29 | 1u << 26 | 0u << 23 | 0u << 20 | 1u << 17 | 1u << 14 | 2u << 11 | 2u << 9 | 3u << 7);
  Put16(block, 3);                             // A: literal run of 3
  block.push_back(1);                          // B: width 1
  Put16(block, 9);                             // E: length 9
  block.push_back(6);                          // F: width 6
  block.insert(block.end(), {2, 3});           // G: widths 2 and 3
  block.insert(block.end(), {0, 0, 0});        // padding: the stream starts at 32
  block.insert(block.end(), {1, 0xB0});        // one group: slots leaf, node, leaf, leaf
  block.insert(block.end(), {'a', 'b', 'c'});  // a = 0, b = 10, c = 11
  EXPECT_EQ(block.size(), 32u);
  TestBits bits;
  bits.Put("000");                   // literal run A[0] = 3
  bits.Put("0 10 11");               // a b c
  bits.Put("000");                   // (mode 2: one match) length E[0] = 9
  bits.Put("00"), bits.Put(2, 2);    // distance: G[0] = 2 bits, v = 2 -> 3
  bits.Put("100"), bits.Put(1, 1);   // literal run: B[0] = 1 bit, v = 1 -> 2
  bits.Put("11 10");                 // c b
  bits.Put("100"), bits.Put(60, 6);  // length: F[0] = 6 bits, v = 60 -> 66
  bits.Put("01"), bits.Put(4, 3);    // distance: G[1] = 3 bits, v = 4 -> 5
  bits.AppendTo(block);
  FixStoredSize(block);
  return block;
}
const std::string kHandLzData = [] {
  std::string s = "abcabcabcabccb";
  for (int k = 0; k < 13; ++k) s += "abccb";
  return s + "a";
}();

TEST(PackerTest, LzBlockByHand) {
  Bytes out;
  ASSERT_TRUE(Unpack(HandLzBlock(), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), kHandLzData);
  EXPECT_TRUE(ReadLz(HandLzBlock()).ok);
}

TEST(PackerTest, EveryMethodByteButThreeIsLz) {
  for (int method : {int('1'), int('2'), int('A'), 0, 0xFF}) {
    Bytes out;
    ASSERT_TRUE(Unpack(HandLzBlock(static_cast<uint8_t>(method)), out)) << method;
    EXPECT_EQ(std::string(out.begin(), out.end()), kHandLzData);
  }
  Bytes packed = Pack(Text(5000, 1));
  ASSERT_EQ(packed[3], '2');
  packed[3] = '1';
  Bytes out;
  ASSERT_TRUE(Unpack(packed, out));
  EXPECT_EQ(out, Text(5000, 1));
}

// Mode 0 by hand: match-run counts from C[0], C[1], C[2] and a width from D.
TEST(PackerTest, LzBlockByHandMode0) {
  // "ab" then runs of 1, 2, 3 and 5 matches of length 6 at distance 2, separated by literal runs of "ab".
  Bytes block = Header('2', 0, 0);
  // A=1 B=0 C=3 D=2 E=1 F=0 G=1, mode 0.
  const uint32_t tables = 2 + 6 + 2 + 2 + 1;
  const uint32_t tree = 1 + 1 + 2;
  const uint32_t padding = (4 - (16 + tables + tree) % 4) % 4;
  Put32(block, 1u << 29 | 3u << 23 | 2u << 20 | 1u << 17 | 1u << 11 | 0u << 9 | padding << 7);
  Put16(block, 2);                                    // A
  Put16(block, 1), Put16(block, 2), Put16(block, 3);  // C
  block.insert(block.end(), {1, 3});                  // D
  Put16(block, 6);                                    // E
  block.push_back(1);                                 // G: 1 bit
  block.insert(block.end(), padding, 0);
  block.insert(block.end(), {1, 0xC0, 'a', 'b'});  // a = 0, b = 1
  TestBits bits;
  std::string expected;
  auto literals = [&] { bits.Put("000 0 1"), expected += "ab"; };
  auto matches = [&](int n) {
    for (int k = 0; k < n; ++k) bits.Put("000 00"), bits.Put(1, 1), expected += "ababab";
  };
  literals();
  bits.Put("1"), matches(1);  // C[0]
  literals();
  bits.Put("0 00"), matches(2);  // C[1]
  literals();
  bits.Put("0 01"), matches(3);  // C[2]
  literals();
  bits.Put("0 11"), bits.Put(4, 3), matches(5);  // D[1] = 3 bits, v = 4 -> 5
  bits.AppendTo(block);
  const auto size = static_cast<uint32_t>(expected.size());
  std::memcpy(&block[4], &size, 4);
  FixStoredSize(block);
  Bytes out;
  ASSERT_TRUE(Unpack(block, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

// ---- (2) Edge cases of the format ----

TEST(PackerTest, FifteenBytesGiveStoredBlock) {
  const Bytes data = Repeat(15, 'q');
  const Bytes block = Pack(data);
  Bytes expected = Header('2', 15, 27);
  expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(block, expected);
  const Bytes sixteen = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  expected = Header('2', 16, 28);
  expected.insert(expected.end(), sixteen.begin(), sixteen.end());
  EXPECT_EQ(Pack(sixteen), expected);
}

TEST(PackerTest, UntaggedBufferIsReturnedAsItIs) {
  gPackLastSize = 1234;
  const Bytes data = {'Q', 'P', 'x', '2', 1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(UnpackBlock(data.data(), static_cast<uint32_t>(data.size()), nullptr), data.data());
  EXPECT_EQ(UnpackBlock(data.data(), 2, nullptr), data.data());
  EXPECT_EQ(gPackLastSize, 1234u);
}

TEST(PackerTest, HundredThousandEqualBytes) {
  for (uint8_t value : {uint8_t(7), uint8_t(255)}) {
    const Bytes data = Repeat(100000, value);
    const uint8_t E = value == 255 ? 254 : 255;
    Bytes expected = Header('3', 100000, 22);
    expected.insert(expected.end(), {E, E, 2});
    Put32(expected, 100000);
    expected.insert(expected.end(), {value, E, 0});
    EXPECT_EQ(PackRle(data), expected);

    const Bytes lz = Pack(data);
    const LzReading reading = ReadLz(lz);
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(reading.data, data);
    ASSERT_EQ(reading.runs.size(), 2u);
    EXPECT_EQ(reading.runs[0], std::make_pair('L', 1u));
    EXPECT_EQ(reading.runs[1].first, 'M');
    Bytes out;
    ASSERT_TRUE(Unpack(lz, out));
    EXPECT_EQ(out, data);
  }
}

TEST(PackerTest, RleEscapeIsLeastFrequentHighestOnTies) {
  Bytes data;
  for (int round = 0; round < 3; ++round)
    for (int v = 0; v < 256; ++v)
      if (!(round == 2 && (v == 77 || v == 99))) data.push_back(static_cast<uint8_t>(v));
  data.insert(data.end(), 100, 5);  // a run, so that packing shrinks the data
  // 77 and 99 occur twice, every other value three times or more: 99 wins, and costs two bytes each time.
  const Bytes block = PackRle(data);
  ASSERT_EQ(block[3], '3');
  ASSERT_LT(block.size(), data.size() + 12);
  EXPECT_EQ(block[12], 99);
  EXPECT_EQ(block.size(), 12 + 1 + (data.size() - 100) + 2 + 3 + 2);
  Bytes out;
  ASSERT_TRUE(Unpack(block, out));
  EXPECT_EQ(out, data);
}

TEST(PackerTest, SingleValueHasTwoLeafTree) {
  // One literal: byte 0 (or byte 1 when the value is 0) joins it; on equal counts the later node is bit 0.
  for (uint8_t value : {uint8_t('x'), uint8_t(0)}) {
    const LzReading reading = ReadLz(Pack(Repeat(1000, value)));
    ASSERT_TRUE(reading.ok);
    EXPECT_EQ(reading.groups, 1);
    const std::vector<uint8_t> expected = value ? std::vector<uint8_t>{value, 0} : std::vector<uint8_t>{1, 0};
    EXPECT_EQ(reading.symbols, expected);
  }
}

TEST(PackerTest, RepackingReproducesTheBlock) {
  for (const Bytes& data : {Text(20000, 2), Picture(64, 48, 3), Random(3000, 4), Repeat(5000, 9)}) {
    const Bytes lz = Pack(data), rle = PackRle(data);
    Bytes a, b;
    ASSERT_TRUE(Unpack(lz, a));
    ASSERT_TRUE(Unpack(rle, b));
    EXPECT_EQ(a, data);
    EXPECT_EQ(b, data);
    EXPECT_EQ(Pack(a), lz);
    EXPECT_EQ(PackRle(b), rle);
  }
}

TEST(PackerTest, SetBlockPackingConvertsInPlace) {
  const Bytes data = Text(10000, 5);
  void* block = BlockAlloc(static_cast<uint32_t>(data.size()));
  std::memcpy(block, data.data(), data.size());
  EXPECT_EQ(SetBlockPacking(&block, 0), data.size());  // untagged stays
  const uint32_t lzSize = SetBlockPacking(&block, 1);
  EXPECT_EQ(lzSize, Pack(data).size());
  EXPECT_EQ(static_cast<uint8_t*>(block)[3], '2');
  EXPECT_EQ(SetBlockPacking(&block, 1), lzSize);  // already '2'
  EXPECT_EQ(SetBlockPacking(&block, 7), lzSize);  // other modes: unchanged
  const uint32_t rleSize = SetBlockPacking(&block, 2);
  EXPECT_EQ(rleSize, PackRle(data).size());
  EXPECT_EQ(static_cast<uint8_t*>(block)[3], '3');
  EXPECT_EQ(SetBlockPacking(&block, 0), data.size());
  EXPECT_EQ(Bytes(static_cast<uint8_t*>(block), static_cast<uint8_t*>(block) + data.size()), data);
  BlockFree(block);
  void* empty = BlockAlloc(0);
  EXPECT_EQ(SetBlockPacking(&empty, 1), 0u);
  BlockFree(empty);
}

// ---- (3) Round trips ----

TEST(PackerTest, RoundTrips) {
  std::vector<Bytes> inputs = {Bytes{},
                               Bytes{42},
                               Random(16, 6),
                               Repeat(16, 1),
                               Repeat(300, 0),
                               Repeat(70000, 0xAB),
                               Random(100000, 7),
                               Text(200000, 8),
                               Picture(320, 240, 9),
                               Picture(1024, 1024, 10)};
  Bytes mixed = Text(5000, 11);
  mixed.insert(mixed.end(), 3000, 0);
  mixed.insert(mixed.end(), 70000, 0xFF);
  Bytes random = Random(4000, 12);
  mixed.insert(mixed.end(), random.begin(), random.end());
  mixed.insert(mixed.end(), random.begin(), random.end());  // a far repeat
  inputs.push_back(mixed);
  // Map-like cells of 16-bit words.
  Bytes cells;
  std::mt19937 rng(13);
  for (int k = 0; k < 200000; ++k) Put16(cells, rng() % 16 == 0 ? rng() % 40 : 3 + (k / 97) % 3);
  inputs.push_back(cells);
  for (size_t n = 0; n < inputs.size(); ++n) {
    const Bytes& data = inputs[n];
    Bytes out;
    const Bytes lz = Pack(data);
    ASSERT_TRUE(Unpack(lz, out)) << n;
    EXPECT_EQ(out, data) << n;
    if (lz.size() < data.size() + 12) {
      const LzReading reading = ReadLz(lz);
      EXPECT_TRUE(reading.ok) << n;
      EXPECT_EQ(reading.data, data) << n;
    }
    const Bytes rle = PackRle(data);
    ASSERT_TRUE(Unpack(rle, out)) << n;
    EXPECT_EQ(out, data) << n;
  }
}

// ---- The exact bytes, against a literal (slow) Python rendering of the packers ----

Bytes ReferencePack(const char* method, const Bytes& data) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("packer_reference_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
  std::filesystem::create_directories(dir);
  const auto in = dir / "in", out = dir / "out";
  std::ofstream(in, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  const std::string command = std::string("python3 \"") + ZANDOR_SOURCE_DIR +
                              "/engine/tests/packer_reference.py\" " + method + " \"" + in.string() +
                              "\" \"" + out.string() + "\"";
  Bytes result;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(out, std::ios::binary);
    result.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::filesystem::remove_all(dir);
  return result;
}

TEST(PackerTest, BytesMatchTheLiteralReference) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is missing";
  std::vector<Bytes> inputs = {Random(16, 20),   Repeat(16, 0),       Repeat(40, 3),    Text(20000, 21),
                               Random(3000, 22), Picture(96, 64, 23), Repeat(100000, 0)};
  // Runs of many lengths (marks under, at and over 255, runs cut by the end of the marks) and patterns.
  Bytes runs;
  std::mt19937 rng(24);
  for (int k = 0; k < 400; ++k)
    runs.insert(runs.end(), k % 7 == 0 ? 200 + rng() % 700 : 1 + rng() % 12, rng() % 3);
  inputs.push_back(runs);
  Bytes periodic;
  for (int k = 0; k < 12000; ++k) periodic.push_back(static_cast<uint8_t>(k % 3 == 0 ? 0 : k % 5));
  inputs.push_back(periodic);
  Bytes tail = Text(500, 25);
  tail.insert(tail.end(), 30, 'z');
  inputs.push_back(tail);
  Bytes skewed;  // a deep literal tree
  for (int k = 0; k < 24; ++k)
    skewed.insert(skewed.end(), size_t{1} << (k / 2), static_cast<uint8_t>(k * 37));
  std::shuffle(skewed.begin(), skewed.end(), rng);
  inputs.push_back(skewed);
  for (size_t n = 0; n < inputs.size(); ++n) {
    EXPECT_EQ(Pack(inputs[n]), ReferencePack("lz", inputs[n])) << n;
    EXPECT_EQ(PackRle(inputs[n]), ReferencePack("rle", inputs[n])) << n;
  }
}

TEST(PackerTest, BytesMatchTheLiteralReferenceOnRunsAndFarCopies) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "python3 is missing";
  std::mt19937 rng(30);
  std::vector<Bytes> inputs;
  // Runs around the marks' limit of 255, of two byte values, with other bytes between them.
  Bytes runs;
  const uint32_t lengths[] = {6, 7, 250, 254, 255, 256, 257, 300, 509, 510, 511, 600};
  for (int k = 0; k < 120; ++k) {
    runs.insert(runs.end(), lengths[rng() % std::size(lengths)], static_cast<uint8_t>(rng() % 2));
    if (rng() % 4) runs.push_back(static_cast<uint8_t>(2 + rng() % 3));
  }
  inputs.push_back(runs);
  // Copies of 256 and 512 bytes: matches shortened by one.
  const Bytes block = Random(600, 31);
  Bytes copies = block;
  for (uint32_t length : {256u, 512u, 256u, 300u}) {
    copies.push_back(static_cast<uint8_t>(block[length] ^ 1));
    copies.insert(copies.end(), block.begin(), block.begin() + length);
  }
  inputs.push_back(copies);
  // Copies at distances around 65,536: 6 bytes (too far from 65,536 on), 7 bytes far with 6 of them near.
  Bytes far = Random(70000, 32);
  for (uint32_t distance : {65535u, 65536u, 65537u}) {
    const uint32_t from = 100 + distance % 7 * 300;
    std::memcpy(&far[from + distance], &far[from], 6);
    std::memcpy(&far[from + 100 + distance], &far[from + 100], 7);
    std::memcpy(&far[from + 100 + distance - 50], &far[from + 100], 6);
  }
  inputs.push_back(far);
  for (size_t n = 0; n < inputs.size(); ++n) EXPECT_EQ(Pack(inputs[n]), ReferencePack("lz", inputs[n])) << n;
}

// ---- (4) Damaged blocks ----

std::vector<Bytes> DamageSources() {
  return {Pack(Text(3000, 14)), PackRle(Picture(64, 32, 15)), HandLzBlock(), Pack(Picture(64, 64, 16)),
          PackRle(Repeat(1000, 3))};
}

TEST(PackerTest, TruncatedBlocksAreRefused) {
  for (const Bytes& block : DamageSources()) {
    Bytes original;
    ASSERT_TRUE(Unpack(block, original));
    for (size_t n = 0; n < block.size(); ++n) {
      Bytes cut(block.begin(), block.begin() + static_cast<long>(n)), out;
      if (n >= 3) {
        EXPECT_FALSE(Unpack(cut, out)) << n;  // the stored size lies
      }
      if (n >= 12) {
        FixStoredSize(cut);  // now the body runs short
        EXPECT_FALSE(Unpack(cut, out)) << n;
      }
    }
  }
}

TEST(PackerTest, LyingSizesAreRefused) {
  for (const Bytes& block : DamageSources()) {
    const uint32_t unpacked = Get32(&block[4]);
    // (A lie of 0 makes a valid empty stored block: any unpacked size below the stored size means stored.)
    for (uint32_t lie : {unpacked - 1, unpacked + 1, unpacked * 2}) {
      Bytes bad = block, out;
      std::memcpy(&bad[4], &lie, 4);
      EXPECT_FALSE(Unpack(bad, out)) << lie;
    }
    for (uint32_t lie : {uint32_t(block.size() + 1), 11u, 0u, 0xFFFFFFFFu}) {
      Bytes bad = block, out;
      std::memcpy(&bad[8], &lie, 4);
      EXPECT_FALSE(Unpack(bad, out)) << lie;
    }
  }
  // A stored form whose data would pass the stored size.
  Bytes stored = Header('2', 10, 15);
  stored.resize(40);
  Bytes out;
  EXPECT_FALSE(Unpack(stored, out));
}

TEST(PackerTest, TokensPastEitherEndAreRefused) {
  Bytes out;
  // '3': a run past the unpacked size, the end before it is full, no end item.
  Bytes rle = Header('3', 39, 0);
  rle.insert(rle.end(), {0xEE, 0xEE, 40, 'z', 0xEE, 0});
  FixStoredSize(rle);
  EXPECT_FALSE(Unpack(rle, out));
  rle[4] = 41;
  EXPECT_FALSE(Unpack(rle, out));
  rle[4] = 40;
  EXPECT_TRUE(Unpack(rle, out));
  rle.resize(rle.size() - 2);
  FixStoredSize(rle);
  EXPECT_FALSE(Unpack(rle, out));
  // '2': a distance before the start (the first match reaches back 3 with only 2 bytes out).
  Bytes lz = HandLzBlock();
  Bytes far = Header('2', 0, 0);
  far.insert(far.end(), lz.begin() + 12, lz.begin() + 32);
  far[16] = 2;  // A[0] = 2 literals
  TestBits bits;
  bits.Put("000 0 10 000 00"), bits.Put(2, 2), bits.Put("100 1 11 10 100"), bits.Put(60, 6), bits.Put("01");
  bits.Put(4, 3);
  bits.AppendTo(far);
  FixStoredSize(far);
  const uint32_t size = 79;
  std::memcpy(&far[4], &size, 4);
  EXPECT_FALSE(Unpack(far, out));
  // A literal run longer than the data.
  Bytes longRun = lz;
  longRun[16] = 90;
  EXPECT_FALSE(Unpack(longRun, out));
}

TEST(PackerTest, BadTreesAndTablesAreRefused) {
  const Bytes good = HandLzBlock();
  Bytes out;
  ASSERT_TRUE(Unpack(good, out));
  auto refused = [&](auto change) {
    Bytes bad = good;
    change(bad);
    return !Unpack(bad, out);
  };
  // Tree at 27: g, bitmap, symbols a b c.
  EXPECT_TRUE(refused([](Bytes& b) { b[27] = 0; }));
  EXPECT_TRUE(refused([](Bytes& b) { b[27] = 65; }));
  EXPECT_TRUE(refused([](Bytes& b) { b[27] = 2; }));     // more groups than the tree needs
  EXPECT_TRUE(refused([](Bytes& b) { b[28] = 0x00; }));  // every slot a node: bitmap too short
  EXPECT_TRUE(refused([](Bytes& b) { b[28] = 0xB8; }));  // a 1 bit past the real slots
  EXPECT_TRUE(refused([](Bytes& b) { b[31] = 'b'; }));   // a symbol twice
  // Tables: counts out of range, bad mode, widths over 32, zero counts, lengths under 6.
  auto descriptor = [](uint32_t d) {
    return [d](Bytes& b) {
      const uint32_t old = Get32(&b[12]);
      const uint32_t v = old | d;
      std::memcpy(&b[12], &v, 4);
    };
  };
  EXPECT_TRUE(refused(descriptor(7u << 29)));
  EXPECT_TRUE(refused(descriptor(3u << 9)));
  EXPECT_TRUE(refused([](Bytes& b) { b[18] = 33; }));  // B[0]
  EXPECT_TRUE(refused([](Bytes& b) { b[16] = 0; }));   // A[0] = 0
  EXPECT_TRUE(refused([](Bytes& b) { b[19] = 5; }));   // E[0] = 5
  EXPECT_TRUE(refused([](Bytes& b) {
    b.resize(32);
    FixStoredSize(b);
  }));  // no stream
}

TEST(PackerTest, CorruptedBytesNeverOverrun) {
  std::mt19937 rng(17);
  int refused = 0, accepted = 0;
  for (const Bytes& block : DamageSources()) {
    const uint32_t unpacked = Get32(&block[4]);
    for (int trial = 0; trial < 400; ++trial) {
      Bytes bad = block;
      for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k)
        bad[12 + rng() % (bad.size() - 12)] ^= 1 << (rng() % 8);
      Bytes exact(unpacked);
      void* result = UnpackBlock(bad.data(), static_cast<uint32_t>(bad.size()), exact.data());
      if (result) {
        ++accepted;
      } else {
        ++refused;
      }
      void* fresh = UnpackBlock(bad.data(), static_cast<uint32_t>(bad.size()), nullptr);
      EXPECT_EQ(fresh != nullptr, result != nullptr);
      if (fresh) {
        EXPECT_EQ(BlockSize(fresh), unpacked);
        EXPECT_EQ(std::memcmp(fresh, exact.data(), unpacked), 0);
      }
      BlockFree(fresh);
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace engine
