// Sound: Ogg Vorbis sounds played on channels through a software mixer on the audio device.
// Audio outputs are chosen by name; the silent output always exists, and its channels never
// report that they play.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct SoundData;    // private to the platform
struct ChannelData;  // private to the platform

// Output names, in the order a game may try them. Only those this machine offers can be chosen.
inline constexpr const char* AUDIO_MIXER_DIRECTSOUND = "mixer:directsound";
inline constexpr const char* AUDIO_MIXER_WAVEOUT = "mixer:waveout";
inline constexpr const char* AUDIO_MIXER_DEFAULT = "mixer:default";
inline constexpr const char* AUDIO_SILENT = "silent";

// Names of the outputs this machine offers (the silent one always among them). Here that is
// "mixer:default" (SDL's audio device) and "silent"; the Windows back ends are never offered.
std::vector<std::string> AudioDrivers();
// Select an output; false (and nothing changes) when it is not offered or cannot start.
// Switching outputs stops every channel.
bool SetAudioDriver(const std::string& name);
// The selected output; empty until one is chosen. The first PlaySound without a chosen output
// selects "mixer:default", or "silent" when the device cannot start.
std::string AudioDriver();

enum SoundFlags : int { SOUND_LOOP = 1 };

class Sound {
 public:
  Sound() = default;
  explicit operator bool() const;
  const std::string& Path() const;
  const std::string& Error() const;
  std::shared_ptr<SoundData> data;
  std::string path, error;
};

class Channel {
 public:
  Channel() = default;
  explicit operator bool() const { return data != nullptr; }
  std::shared_ptr<ChannelData> data;
};

// Load an Ogg Vorbis file; tests false when missing or not Ogg Vorbis.
Sound LoadSound(const std::string& path, int flags = 0);

// A new, idle channel.
Channel AllocChannel();

// Play `sound` on `channel` (replacing what it played) or, with a null channel, on a new one,
// which is returned. Playing a sound that failed to load ends the program with Fatal.
Channel PlaySound(const Sound& sound, Channel channel = Channel());

bool ChannelPlaying(const Channel& channel);
void StopChannel(const Channel& channel);
void SetChannelVolume(const Channel& channel, double volume);

}  // namespace platform
