#include <gtest/gtest.h>

#include <cmath>

#include "platform/clr/Exceptions.h"
#include "platform/clr/Math.h"
#include "platform/clr/Random.h"

namespace gs {
namespace {

TEST(Random, SeededSequenceIsThePlatforms) {
    Random r(0);
    EXPECT_EQ(r.Next(), 1559595546);
    EXPECT_EQ(r.Next(), 1755192844);
    EXPECT_EQ(r.Next(), 1649316166);
    Random a(12345), b(12345), c(-12345);
    for (int i = 0; i < 100; ++i) {
        int32_t x = a.Next(10, 20);
        EXPECT_EQ(x, b.Next(10, 20));
        EXPECT_GE(x, 10);
        EXPECT_LT(x, 20);
    }
    Random d(12345);
    EXPECT_EQ(c.Next(), d.Next());   // the seed's sign is dropped
}

TEST(Random, RangesAndErrors) {
    Random r(7);
    EXPECT_EQ(r.Next(5, 5), 5);
    EXPECT_EQ(r.Next(0), 0);
    for (int i = 0; i < 1000; ++i) {
        int32_t v = r.Next(INT32_MIN, INT32_MAX);   // the large-range path
        EXPECT_LT(v, INT32_MAX);
        double d = r.NextDouble();
        EXPECT_GE(d, 0.0);
        EXPECT_LT(d, 1.0);
    }
    EXPECT_THROW(r.Next(-1), ArgumentOutOfRangeException);
    EXPECT_THROW(r.Next(3, 2), ArgumentOutOfRangeException);
    Random big(INT32_MIN);   // must not overflow
    big.Next();
    std::vector<uint8_t> bytes(16);
    r.NextBytes(bytes);
}

TEST(Math, Rounding) {
    struct Case { double v; double even; double away; };
    const Case cases[] = {
        {2.5, 2, 3}, {3.5, 4, 4}, {-2.5, -2, -3}, {0.5, 0, 1}, {1.4999, 1, 1}, {-0.5, -0.0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Math::Round(c.v), c.even) << c.v;
        EXPECT_EQ(Math::Round(c.v, MidpointRounding::AwayFromZero), c.away) << c.v;
    }
    EXPECT_EQ(Math::Round(2.345, 2), 2.35);   // 234.49999... scaled: the platform's result
    EXPECT_EQ(Math::Round(1.125, 2), 1.12);
    EXPECT_EQ(Math::Round(1.125, 2, MidpointRounding::AwayFromZero), 1.13);
    EXPECT_THROW(Math::Round(1.0, 16), ArgumentOutOfRangeException);
    EXPECT_EQ(Math::Round(1e17 + 0.5, 2), 1e17 + 0.5);
}

TEST(Math, SignAbsClampMinMax) {
    EXPECT_EQ(Math::Sign(-3.0), -1);
    EXPECT_EQ(Math::Sign(0.0), 0);
    EXPECT_THROW(Math::Sign(std::nan("")), ArithmeticException);
    EXPECT_THROW(Math::Abs(INT32_MIN), OverflowException);
    EXPECT_EQ(Math::Abs(-5), 5);
    EXPECT_EQ(Math::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Math::Clamp(-1.5, 0.0, 1.0), 0.0);
    EXPECT_THROW(Math::Clamp(1, 3, 2), ArgumentException);
    EXPECT_TRUE(std::isnan(Math::Max(1.0, std::nan(""))));
    EXPECT_TRUE(std::isnan(Math::Min(std::nan(""), 1.0)));
    EXPECT_EQ(Math::Max(2, 7), 7);
    EXPECT_EQ(Math::Floor(-1.5), -2.0);
    EXPECT_EQ(Math::Ceiling(-1.5), -1.0);
    EXPECT_EQ(Math::Pow(2, 10), 1024.0);
}

}  // namespace
}  // namespace gs
