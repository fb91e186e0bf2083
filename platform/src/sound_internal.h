// Sound data and channels as the mixer sees them; shared by sound.cpp and its tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A whole decoded sound: 16-bit samples, one or two interleaved channels.
struct SoundData {
  std::string path;
  int rate = 0;
  int channels = 0;
  bool loop = false;
  std::vector<int16_t> samples;
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

struct ChannelData {
  std::shared_ptr<SoundData> sound;
  double pos = 0;      // in frames of the sound
  float volume = 1;
  bool playing = false;
  bool mixing = false;  // in the mixer's list of channels
};

namespace internal {

// Decode an Ogg Vorbis file; nullptr with `error` set when it cannot be read or decoded.
std::shared_ptr<SoundData> DecodeOgg(const std::string& path, std::string& error);

// Mix the playing `channels` into `out` (frames x 2 floats, overwritten) at `outRate`; channels
// that come to their end stop playing and leave the list.
void MixChannels(std::vector<std::shared_ptr<ChannelData>>& channels, float* out, int frames,
                 int outRate);

}  // namespace internal

}  // namespace platform
