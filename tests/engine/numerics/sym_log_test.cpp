/*
 * Checks SymLog and its inverse. The cases fit sign(x)·log10(1 + |x|/c): -45 with c = 5 gives
 * -log10(10) = -1, and c = 0 gives infinity.
 */
#include "engine/numerics/sym_log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace halvex {
namespace {

TEST(SymLog, IsOddAndItsInverseUndoesIt) {
  EXPECT_EQ(SymLog(0, 5), 0);
  EXPECT_DOUBLE_EQ(SymLog(-45, 5), -1);
  EXPECT_DOUBLE_EQ(SymLogInverse(-1, 5), -45);
  EXPECT_DOUBLE_EQ(SymLog(9.5, 0.5), std::log10(20.0));
  for (double x : {-1e6, -3.0, -1e-4, 0.0, 2e-3, 7.0, 5e8}) {
    EXPECT_DOUBLE_EQ(SymLog(-x, 0.3), -SymLog(x, 0.3));
    EXPECT_NEAR(SymLogInverse(SymLog(x, 0.3), 0.3), x, 1e-12 * (1 + std::fabs(x)));
  }
  EXPECT_TRUE(std::isinf(SymLog(1, 0)));
}

}  // namespace
}  // namespace halvex
