// RenderSong: every note and drum hit of a score as stereo samples, filtered and echoed per voice.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math.h"

namespace voltgen {
namespace {

using platform::kPi;

// Synthesises a Score into interleaved stereo. RenderSong walks the song's parts in order and adds
// each voice's notes, oscillator times envelope, into a buffer of that voice's own. It then
// filters and echoes that buffer and pans it into left and right. Drum hits go into a centred
// buffer of their own, all fed by one Noise generator. The mix is saturated and scaled to a peak
// of 0.89. Frequency is equal-tempered with MIDI 69 at 440 Hz.
double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Softens the wave's jumps so that high notes do not alias into hiss.
double PolyBlep(double t, double dt) {
  // Corrects only the samples within one step dt of a wrap of the phase, just after it or just
  // before it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

double Oscillator(const VoiceSound& v, double phase, double dt) {
  switch (v.wave) {
    case Wave::kSaw:
      // The saw runs from -1 to 1 and jumps down at the wrap, hence the subtracted correction.
      return 2 * phase - 1 - PolyBlep(phase, dt);
    case Wave::kTriangle:
      return 1 - 4 * std::fabs(phase - 0.5);
    case Wave::kSine:
      return std::sin(2 * kPi * phase);
    case Wave::kSquare:
      break;
  }
  double s = phase < v.duty ? 1 : -1;
  s += PolyBlep(phase, dt);
  // The square rises at phase 0 and falls at the duty; shifting the phase by the duty puts the
  // falling edge at the wrap for the second correction.
  s -= PolyBlep(std::fmod(phase + 1 - v.duty, 1.0), dt);
  return s;
}

double Envelope(const VoiceSound& v, double t, double gate) {
  // With attack, decay or release at 0 the comparison fails before any division, so zero times are
  // allowed.
  auto held = [&](double at) {
    if (at < v.attack) return at / v.attack;
    if (at < v.attack + v.decay) return 1 - (1 - v.sustain) * (at - v.attack) / v.decay;
    return v.sustain;
  };
  if (t < gate) return held(t);
  const double r = t - gate;
  // Release fades from the level reached at the gate, not from the sustain.
  return r < v.release ? held(gate) * (1 - r / v.release) : 0;
}

void RenderNote(std::vector<float>& out, size_t at, const VoiceSound& v, int midi, double gate, int rate) {
  const double f = Frequency(midi), dt = f / rate;
  // The note rings past its gate for the release time and stops at the buffer's end.
  const size_t length = size_t((gate + v.release) * rate);
  double phase = 0;
  for (size_t i = 0; i < length && at + i < out.size(); ++i) {
    const double t = double(i) / rate;
    // Vibrato sets in after the note's start, as a player would.
    const double wobble = v.vibrato > 0 && t > 0.15 ? 1 + v.vibrato * std::sin(2 * kPi * 5.5 * t) : 1;
    out[at + i] += float(Oscillator(v, phase, dt) * Envelope(v, t, gate));
    phase += dt * wobble;
    phase -= std::floor(phase);
  }
}

class Noise {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The top 24 bits over 2^23 give 0..2, shifted to -1..1; each render starts from the same
    // state and so repeats the same noise.
    return double(state_ >> 8) / double(1u << 23) - 1.0;
  }

 private:
  uint32_t state_ = 22222u;
};

void RenderDrum(std::vector<float>& out, size_t at, int drum, int rate, Noise& noise) {
  const double seconds = drum == 'k' ? 0.4 : drum == 's' ? 0.25 : 0.07;
  double phase = 0, low = 0;
  for (size_t i = 0; i < size_t(seconds * rate) && at + i < out.size(); ++i) {
    const double t = double(i) / rate;
    double s = 0;
    if (drum == 'k') {
      // A falling sine thump with a short click.
      phase += (45 + 120 * std::exp(-t * 30)) / rate;
      s = std::sin(2 * kPi * phase) * std::exp(-t * 8);
      if (t < 0.003) s += noise.Next() * 0.3;
    } else if (drum == 's') {
      const double n = noise.Next();
      low += (n - low) * 0.35;
      phase += 190.0 / rate;
      s = (n - low * 0.5) * 0.6 * std::exp(-t * 20) + std::sin(2 * kPi * phase) * 0.45 * std::exp(-t * 28);
    } else {
      // High-passed noise: the noise minus its low part.
      const double n = noise.Next();
      low += (n - low) * 0.5;
      s = (n - low) * 0.5 * std::exp(-t * 65);
    }
    out[at + i] += float(s);
  }
}

void LowPass(std::vector<float>& x, double cutoff, int rate) {
  // One-pole smoothing: at 2000 Hz and a rate of 22050, a is about 0.43.
  const double a = 1 - std::exp(-2 * kPi * cutoff / rate);
  double y = 0;
  for (float& s : x) {
    y += (s - y) * a;
    s = float(y);
  }
}

void Echo(std::vector<float>& x, size_t delay, double level) {
  // Working forward in place feeds the echoes back, so each repeat is `level` times the one
  // before.
  for (size_t i = delay; i < x.size(); ++i) x[i] += float(x[i - delay] * level);
}

}  // namespace

std::vector<float> RenderSong(const Score& score, int rate) {
  const double step = score.SecondsPerStep();
  // One extra second lets releases and echoes end; at tempo 124 a step is 60 / 124 / 4, about
  // 0.121 s.
  const size_t frames = size_t((score.SongSteps() * step + 1.0) * rate);
  std::vector<float> left(frames, 0.f), right(frames, 0.f);
  auto startOf = [&](int steps) { return size_t(steps * step * rate); };

  for (const auto& [name, sound] : score.voices) {
    // Each voice has its own buffer, so its low-pass and echo touch only that voice.
    std::vector<float> dry(frames, 0.f);
    int offset = 0;
    for (const std::string& partName : score.song) {
      const Part& part = score.parts.at(partName);
      const auto events = part.voices.find(name);
      if (events != part.voices.end())
        for (const NoteEvent& e : events->second)
          for (const int midi : e.notes)
            // Notes are held for most of their length, so that repeated notes stay apart.
            RenderNote(dry, startOf(offset + e.start), sound, midi, e.length * step * 0.85, rate);
      offset += part.length;
    }
    if (sound.lowpass > 0) LowPass(dry, sound.lowpass, rate);
    if (sound.echo > 0) Echo(dry, startOf(3), sound.echo);  // a dotted eighth later
    // Constant-power pan: at 0 both sides get 0.707 of the volume; at -0.2 left gets 0.775 and
    // right 0.632.
    const double l = sound.volume * std::sqrt((1 - sound.pan) / 2), r = sound.volume * std::sqrt((1 + sound.pan) / 2);
    for (size_t i = 0; i < frames; ++i) {
      left[i] += float(dry[i] * l);
      right[i] += float(dry[i] * r);
    }
  }

  if (score.drumVolume > 0) {
    std::vector<float> drums(frames, 0.f);
    Noise noise;
    int offset = 0;
    for (const std::string& partName : score.song) {
      const Part& part = score.parts.at(partName);
      const auto events = part.voices.find("drums");
      if (events != part.voices.end())
        for (const NoteEvent& e : events->second)
          for (const int drum : e.notes) RenderDrum(drums, startOf(offset + e.start), drum, rate, noise);
      offset += part.length;
    }
    const float d = float(score.drumVolume * std::sqrt(0.5));
    for (size_t i = 0; i < frames; ++i) {
      left[i] += drums[i] * d;
      right[i] += drums[i] * d;
    }
  }

  // Gentle saturation, then the peak to -1 dB.
  std::vector<float> stereo(frames * 2);
  // Starting above zero keeps a silent song from dividing by zero.
  float peak = 1e-6f;
  for (size_t i = 0; i < frames; ++i) {
    stereo[2 * i] = float(std::tanh(left[i] * 1.3));
    stereo[2 * i + 1] = float(std::tanh(right[i] * 1.3));
    peak = std::max({peak, std::fabs(stereo[2 * i]), std::fabs(stereo[2 * i + 1])});
  }
  // 0.89 is about -1 dB.
  const float gain = 0.89f / peak;
  for (float& s : stereo) s *= gain;
  return stereo;
}

}  // namespace voltgen
