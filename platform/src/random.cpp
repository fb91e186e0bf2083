// One random generator for the whole program (splitmix64: small, fast, fully seeded by an int).
#include "platform/random.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace platform {

namespace {

int seed = 0x1234;
uint64_t generatorState = static_cast<uint64_t>(0x1234);

uint64_t Next() {
  uint64_t z = (generatorState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uniform in [0, 1) with 53 random bits.
double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

}  // namespace

void SeedRnd(int newSeed) {
  seed = newSeed;
  generatorState = static_cast<uint64_t>(static_cast<uint32_t>(newSeed));
}

int RndSeed() { return seed; }

int Rand(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(Next() % span));
}

double Rnd(double lo, double hi) {
  const double r = lo + (hi - lo) * Unit();
  // Rounding may land exactly on hi; the range never includes it.
  if (r == hi && hi != lo) return std::nextafter(hi, lo);
  return r;
}

}  // namespace platform
