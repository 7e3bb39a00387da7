// The game's one seeded random source. Range(int a, int b) draws from [a, b) (upper bound
// excluded); Range(float a, float b) draws from [a, b] (both ends included).
#pragma once

#include <cstdint>
#include <random>

namespace rw {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }

    int Range(int a, int b);
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }  // [0, 1]

  private:
    std::mt19937_64 gen_;
};

}  // namespace rw
