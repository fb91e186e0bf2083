// A small synthesiser for voltline's music: band-limited square and saw waves, triangle and
// sine, ADSR envelopes, a one-pole low-pass, an echo per voice and a synthesised drum kit.
#pragma once
#include <vector>

#include "music_score.h"

namespace voltgen {

// The whole song as interleaved stereo samples in -1..1, with one second of tail for the
// last notes and echoes to ring out.
std::vector<float> RenderSong(const Score& score, int rate);

}  // namespace voltgen
