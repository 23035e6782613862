#pragma once
// Deterministic noise, roughly normal (a sum of twelve uniform draws), from a
// linear congruential generator: the written projects come out the same on
// every machine.

#include <cstdint>

namespace halvex {

class DeterministicNoise {
 public:
  explicit DeterministicNoise(std::uint64_t seed) : state_(seed) {}

  double Next(double sigma) {
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) {
      state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
      sum += static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    return (sum - 6.0) * sigma;
  }

 private:
  std::uint64_t state_;
};

}  // namespace halvex
