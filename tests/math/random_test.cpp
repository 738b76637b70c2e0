#include "math/random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace vanu {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { RandomSeed = 0; }
};

uint32_t Step(uint32_t state) { return state * 134775813u + 1u; }

TEST_F(RandomTest, FirstDrawsFromZero) {
  EXPECT_EQ(RandomFloat(), 0x1p-32f);
  EXPECT_EQ(RandomSeed, 1u);
  EXPECT_EQ(RandomInt(1000), 31u);  // 134775814·1000 / 2^32
  EXPECT_EQ(RandomSeed, 134775814u);
  EXPECT_EQ(RandomFloat(), float(3698175007.0 / 4294967296.0));
}

TEST_F(RandomTest, RandomFloatRoundsToOneNearTheTop) {
  RandomSeed = 0x4D60AE66;  // the state before 0xFFFFFFFF
  EXPECT_EQ(RandomFloat(), 1.0f);
  EXPECT_EQ(RandomSeed, 0xFFFFFFFFu);
}

TEST_F(RandomTest, RandomIntOfZeroAndOneIsZeroAndStillAdvances) {
  for (uint32_t n : {0u, 1u}) {
    for (int draw = 0; draw < 100; ++draw) {
      const uint32_t before = RandomSeed;
      EXPECT_EQ(RandomInt(n), 0u);
      EXPECT_EQ(RandomSeed, Step(before));
    }
  }
}

TEST_F(RandomTest, RandomIntStaysBelowN) {
  RandomSeed = 0x4D60AE66;  // next state 0xFFFFFFFF: the largest product
  EXPECT_EQ(RandomInt(0xFFFFFFFFu), 0xFFFFFFFEu);
  for (int draw = 0; draw < 1000; ++draw) EXPECT_LT(RandomInt(7), 7u);
}

TEST_F(RandomTest, RandomRange) {
  EXPECT_EQ(RandomRange(5, 0), 5.0f);
  EXPECT_EQ(RandomSeed, 1u);
  for (int draw = 0; draw < 1000; ++draw) {
    const float r = RandomRange(-2, 3);
    EXPECT_GE(r, -5.0f);
    EXPECT_LE(r, 1.0f);
  }
}

TEST_F(RandomTest, ReplaceRandomSeed) {
  struct Case {
    float seed;
    uint32_t state;
    float readBack;
  } cases[] = {
      {2.5f, 2, 2},  // ties to even
      {3.5f, 4, 4},
      {-1, 0xFFFFFFFFu, -1},
      {-2.5f, 0xFFFFFFFEu, -2},
      {3e9f, 3000000000u, -1294967296.0f},  // above INT32_MAX: taken modulo 2^32
      {std::numeric_limits<float>::quiet_NaN(), 0, 0},
      {1e30f, 0, 0},
  };
  for (const Case& c : cases) {
    RandomSeed = 77;
    EXPECT_EQ(ReplaceRandomSeed(c.seed), 77.0f);
    EXPECT_EQ(RandomSeed, c.state) << "seed " << c.seed;
    EXPECT_EQ(ReplaceRandomSeed(0), c.readBack) << "seed " << c.seed;
  }
}

// Both threads draw at once; with an atomic step no draw is lost, so the
// final state is the state after all draws made one after the other.
TEST_F(RandomTest, ConcurrentDrawsLoseNoStep) {
  constexpr int kFloatDraws = 1000000, kIntDraws = 800000;
  // Both threads begin together so their draws overlap. A plain counter:
  // std::latch's wait once hung under Wine with mingw's runtime.
  std::atomic<int> ready{0};
  auto startTogether = [&ready] {
    ready.fetch_add(1);
    while (ready.load() < 2) std::this_thread::yield();
  };
  std::thread floats([&] {
    startTogether();
    for (int draw = 0; draw < kFloatDraws; ++draw) RandomFloat();
  });
  std::thread ints([&] {
    startTogether();
    for (int draw = 0; draw < kIntDraws; ++draw) RandomInt(10);
  });
  floats.join();
  ints.join();
  uint32_t expected = 0;
  for (int draw = 0; draw < kFloatDraws + kIntDraws; ++draw) expected = Step(expected);
  EXPECT_EQ(RandomSeed, expected);
}

}  // namespace
}  // namespace vanu
