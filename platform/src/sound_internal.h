// Sound data, decoders and channels as the mixer sees them; shared by the sound modules and tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

namespace internal {
// The sound libraries under SDL's audio drivers say nothing on the terminal (quiet_audio.cpp).
void QuietenAudioLibraries();
}  // namespace internal

// A loaded sound: the Ogg Vorbis file kept in memory (decoded while it plays), or plain 16-bit
// samples (one or two interleaved channels).
struct SoundData {
  std::string path;
  int rate = 0;
  int channels = 0;
  int64_t frames = 0;
  bool loop = false;
  std::shared_ptr<const std::string> oggBytes;
  std::vector<int16_t> samples;
};

// A sound's frames from the start, as interleaved stereo floats.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Up to maxFrames frames into out (2 floats each); 0 at the end.
  virtual long Read(float* out, long maxFrames) = 0;
};

struct ChannelData {
  std::shared_ptr<SoundData> sound;
  std::unique_ptr<FrameSource> source;
  std::vector<float> ahead;  // frames decoded ahead: stereo, the first is frame `aheadStart`
  int64_t aheadStart = 0;
  bool sourceEnded = false;
  double pos = 0;  // in frames of the sound
  float volume = 1;
  bool playing = false;
  bool mixing = false;  // in the mixer's list of channels
};

namespace internal {

// Read and check an Ogg Vorbis file; nullptr with `error` set when it cannot be played.
std::shared_ptr<SoundData> LoadOgg(const std::string& path, std::string& error);

// A new decoder at the start of `sound`.
std::unique_ptr<FrameSource> OpenSource(const SoundData& sound);

// Mix the playing `channels` into `out` (frames x 2 floats, overwritten) at `outRate`; channels
// that come to their end stop playing and leave the list.
void MixChannels(std::vector<std::shared_ptr<ChannelData>>& channels, float* out, int frames,
                 int outRate);

}  // namespace internal

}  // namespace platform
