// Random numbers: one generator for the whole program.
#pragma once

namespace platform {

void SeedRnd(int seed);
int RndSeed();

// Integer in [lo, hi], both ends included (the ends may be given in either order).
int Rand(int lo, int hi);
// Real in [lo, hi): never hi.
double Rnd(double lo = 0.0, double hi = 1.0);

}  // namespace platform
