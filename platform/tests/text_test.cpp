// Text to number conversion, numbers to text, random ranges and the real-to-integer rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/math.h"
#include "platform/random.h"
#include "platform/text.h"

namespace platform {
namespace {

TEST(TextToIntTest, ReadsTheLeadingNumberLikeTheGamesExpect) {
  // Digits, $ hexadecimal or % binary, after optional space and one sign, are read up to the first
  // other character: "0x10" stops at the x after 0, and "1.9" stops at the point. Beyond 32 bits
  // the value wraps: 2147483648 is 2^31 and reads as INT32_MIN, and 4294967297 is 2^32 + 1 and
  // reads as 1.
  const struct { const char* text; int value; } cases[] = {
      {"12abc", 12}, {" $1F", 31},   {"%101", 5},       {"-7", -7},      {"", 0},
      {"0x10", 0},   {"+$ff", 255},  {" -%11", -3},     {"abc", 0},      {"  \t\n42", 42},
      {"$", 0},      {"%2", 0},      {"-", 0},          {"1.9", 1},      {"$fFzz", 255},
      {"- 5", 0},    {"007", 7},     {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},     {"4294967297", 1}, {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToIntTest, LongKeepsSixtyFourBits) {
  // "-$100000000" is minus 16^8, that is -4294967296, which needs more than 32 bits.
  EXPECT_EQ(TextToLong("4294967297"), 4294967297LL);
  EXPECT_EQ(TextToLong("-$100000000"), -4294967296LL);
}

TEST(TextToLongTest, WrapsBeyondSixtyFourBits) {
  // Wrapping is modulo 2^64: 18446744073709551616 is 2^64 and reads 0, "$10000000000000002" is
  // 2^64 + 2, and "%1" with 64 zeros and "11" is 2^66 + 3, which reads as 3.
  const struct { std::string text; long long value; } cases[] = {
      {"9223372036854775807", INT64_MAX},     {"9223372036854775808", INT64_MIN},
      {"-9223372036854775808", INT64_MIN},    {"-9223372036854775809", INT64_MAX},
      {"18446744073709551616", 0},            {"18446744073709551617", 1},
      {"$FFFFFFFFFFFFFFFF", -1},              {"$10000000000000002", 2},
      {"-$8000000000000000", INT64_MIN},      {"%1" + std::string(64, '0') + "11", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToLong(c.text), c.value) << '"' << c.text << '"';
}

// Every form the wrapping reader takes, and the exact edges of 64 bits: one beyond either end is
// refused however it is written, and the refused value lies at the end on the number's side.
TEST(TextToLongCheckedTest, ReadsTheNotationAndRefusesWhatDoesNotFitSixtyFourBits) {
  // "%" with 63 of these ones is 2^63 - 1, INT64_MAX. With all 64 ones it is 2^64 - 1, out of
  // range.
  const std::string ones64(64, '1');
  const struct { std::string text; bool fits; long long value; } cases[] = {
      // the notation
      {"12abc", true, 12},
      {" $1F", true, 31},
      {"%101", true, 5},
      {"-7", true, -7},
      {"+$ff", true, 255},
      {" -%11", true, -3},
      {"  \t\n42", true, 42},
      {"0x10", true, 0},
      {"1.9", true, 1},
      {"$fFzz", true, 255},
      {"%2", true, 0},
      {"- 5", true, 0},
      {"007", true, 7},
      {"abc", true, 0},
      {"", true, 0},
      {"-", true, 0},
      {"+", true, 0},
      {"$", true, 0},
      {"-%", true, 0},
      {"-0", true, 0},
      // the edges, decimal
      {"9223372036854775807", true, INT64_MAX},
      {"9223372036854775808", false, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"-9223372036854775809", false, INT64_MIN},
      {"+9223372036854775807x", true, INT64_MAX},
      {"000000000000000000009223372036854775807", true, INT64_MAX},
      // 20 digits and more: these wrap back to small numbers in the wrapping reader
      {"18446744073709551615", false, INT64_MAX},
      {"18446744073709551616", false, INT64_MAX},
      {"18446744073709551617", false, INT64_MAX},
      {"-18446744073709551617", false, INT64_MIN},
      {"99999999999999999999999999999999999999", false, INT64_MAX},
      {"-36893488147419103233", false, INT64_MIN},
      // hexadecimal
      {"$7FFFFFFFFFFFFFFF", true, INT64_MAX},
      {"$8000000000000000", false, INT64_MAX},
      {"-$8000000000000000", true, INT64_MIN},
      {"-$8000000000000001", false, INT64_MIN},
      {"$FFFFFFFFFFFFFFFF", false, INT64_MAX},
      {"$10000000000000001", false, INT64_MAX},
      {"-$10000000000000000", false, INT64_MIN},
      // binary
      {"%" + ones64.substr(1), true, INT64_MAX},
      {"%1" + std::string(63, '0'), false, INT64_MAX},
      {"-%1" + std::string(63, '0'), true, INT64_MIN},
      {"-%1" + std::string(62, '0') + "1", false, INT64_MIN},
      {"%" + ones64, false, INT64_MAX},
      {"%1" + std::string(64, '0') + "1", false, INT64_MAX},
  };
  for (const auto& c : cases) {
    // Set beforehand so that a value left unwritten would show: the checked reader writes the end
    // on the number's side even when it refuses.
    long long value = 12345;
    EXPECT_EQ(TextToLongChecked(c.text, value), c.fits) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    if (c.fits) {
      // Where the value fits, the wrapping reader must give the same number.
      EXPECT_EQ(TextToLong(c.text), c.value) << '"' << c.text << '"';
    }
  }
}

TEST(TextToDoubleTest, ReadsDecimalNumbersWithFractionAndExponent) {
  // Only decimal is read. An exponent with no digits ("7e", "7e+") is left out, and "$1F", "inf"
  // and "nan" give 0.
  const struct { const char* text; double value; } cases[] = {
      {"1.5e3", 1500}, {"-2.25", -2.25}, {" .5", 0.5},  {"3.", 3},    {"7e", 7},
      {"7e+", 7},      {"1e-2x", 0.01},  {"", 0},       {".", 0},     {"abc", 0},
      {"+4", 4},       {"12abc", 12},    {"$1F", 0},    {"inf", 0},   {"nan", 0},
      {"1E2", 100},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberToTextTest, IntegersAndRealsPrintPlainly) {
  EXPECT_EQ(IntToText(-42), "-42");
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(DoubleToText(1500), "1500");
  EXPECT_EQ(DoubleToText(0.1), "0.1");
  EXPECT_EQ(DoubleToText(-2.5), "-2.5");
  // The text of a third reads back as 0.333333333, within the few units EXPECT_DOUBLE_EQ allows,
  // so the text is cut to nine digits rather than holding the full double.
  EXPECT_DOUBLE_EQ(TextToDouble(DoubleToText(1.0 / 3.0)), 0.333333333);
}

TEST(RandomTest, RandCoversBothEndsAndNothingOutside) {
  // A fixed seed makes the 2000 draws the same in every run, so seeing both ends does not depend
  // on luck.
  SeedRnd(1234);
  bool sawLo = false, sawHi = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Rand(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 3);
    sawLo |= v == -2;
    sawHi |= v == 3;
  }
  EXPECT_TRUE(sawLo);
  EXPECT_TRUE(sawHi);
  EXPECT_EQ(Rand(5, 5), 5);
  for (int i = 0; i < 100; ++i) {
    const int v = Rand(10, 1);  // ends given the other way round
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 10);
  }
  for (int i = 0; i < 100; ++i) {
    const int v = Rand(INT32_MIN, INT32_MAX);  // the full range does not overflow
    (void)v;
  }
}

TEST(RandomTest, RndNeverReachesTheUpperEnd) {
  SeedRnd(99);
  for (int i = 0; i < 10000; ++i) {
    const double v = Rnd(1.0, 1.0 + 1e-15);  // so narrow that rounding would hit the end
    // Doubles near 1 are about 2.2e-16 apart, so this range holds only about five of them, and the
    // upper end must still never come out.
    ASSERT_GE(v, 1.0);
    ASSERT_LT(v, 1.0 + 1e-15);
    const double u = Rnd();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(RandomTest, SameSeedSameSequence) {
  SeedRnd(77);
  // RndSeed gives back the seed last set; seeding again with it restarts the sequences of both
  // Rand and Rnd.
  EXPECT_EQ(RndSeed(), 77);
  const int a = Rand(0, 1000000);
  const double b = Rnd(0, 10);
  SeedRnd(77);
  EXPECT_EQ(Rand(0, 1000000), a);
  EXPECT_EQ(Rnd(0, 10), b);
}

TEST(MathTest, ToIntTruncatesAndGivesMinimumOutsideTheRange) {
  // Truncation is toward zero: -2147483648.9 lands on INT32_MIN, which is in range. 2147483648.0,
  // one past the top, also gives INT32_MIN, as do the infinities and NaN, because they are out of
  // range.
  const struct { double in; int32_t out; } cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.0, 0},
      {2147483647.9, 2147483647},
      {-2147483648.9, INT32_MIN},
      {2147483648.0, INT32_MIN},
      {-2147483649.0, INT32_MIN},
      {1e300, INT32_MIN},
      {std::numeric_limits<double>::infinity(), INT32_MIN},
      {-std::numeric_limits<double>::infinity(), INT32_MIN},
      {std::nan(""), INT32_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ToInt(c.in), c.out) << c.in;
}

TEST(MathTest, DegreesAndRemainders) {
  // Angles are in degrees.
  EXPECT_NEAR(Sin(90), 1.0, 1e-12);
  EXPECT_NEAR(Cos(180), -1.0, 1e-12);
  EXPECT_NEAR(ATan2(1, 0), 90.0, 1e-12);   // y first: straight down the screen's y axis
  EXPECT_NEAR(ATan2(0, -1), 180.0, 1e-12);
  EXPECT_NEAR(ATan2(-1, 0), -90.0, 1e-12);
  EXPECT_DOUBLE_EQ(FMod(-7.5, 2), -1.5);   // keeps the dividend's sign
  EXPECT_DOUBLE_EQ(FMod(7.5, -2), 1.5);
  // Floor and Ceil round toward minus and plus infinity rather than toward zero, as -1.5 shows.
  EXPECT_DOUBLE_EQ(Floor(-1.5), -2);
  EXPECT_DOUBLE_EQ(Ceil(-1.5), -1);
}

}  // namespace
}  // namespace platform
