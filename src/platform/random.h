// The game's one seeded random source. Range(int a, int b) draws from [a, b) (upper bound
// excluded); Range(float a, float b) draws from [a, b] (both ends included).
#pragma once

#include <cstdint>
#include <random>

namespace rw {

class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed), seed_(seed) {}
    void Seed(std::uint64_t seed) {
        gen_.seed(seed);
        seed_ = seed;
        used_ = 0;
    }

    int Range(int a, int b);
    float Range(float a, float b);
    float Value() { return Range(0.0f, 1.0f); }  // [0, 1]

    // Where the source stands: its seed and how many raw numbers it has given since. Two sources
    // with the same pair give the same draws from here on (replays compare them).
    std::uint64_t seed() const { return seed_; }
    std::uint64_t used() const { return used_; }
    // Back to where a source with that pair stands.
    void Restore(std::uint64_t seed, std::uint64_t used) {
        Seed(seed);
        gen_.discard(used);
        used_ = used;
    }

  private:
    // The generator as the distributions see it, counting what they take from it.
    struct Counted {
        using result_type = std::mt19937_64::result_type;
        std::mt19937_64& gen;
        std::uint64_t& used;
        static constexpr result_type min() { return std::mt19937_64::min(); }
        static constexpr result_type max() { return std::mt19937_64::max(); }
        result_type operator()() {
            ++used;
            return gen();
        }
    };
    Counted Source() { return Counted{gen_, used_}; }

    std::mt19937_64 gen_;
    std::uint64_t seed_ = 1;
    std::uint64_t used_ = 0;
};

}  // namespace rw
