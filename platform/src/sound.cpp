// Sound output: a software mixer on an SDL audio device, or the silent output.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/error.h"
#include "sound_internal.h"

namespace platform {

namespace {

constexpr int kMixRate = 44100;

class Mixer {
 public:
  ~Mixer() { Close(); }

  const std::string& Output() const { return output_; }

  bool Select(const std::string& name) {
    if (name == output_) return true;
    if (name == AUDIO_SILENT) {
      Close();
      output_ = name;
      return true;
    }
    if (name != AUDIO_MIXER_DEFAULT || !MixerOffered()) return false;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Mixer::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts our float stereo to whatever the device wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return false;
    Close();
    device_ = device;
    output_ = name;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // The first sound played without a chosen output picks the mixer, or else silence.
  void EnsureOutput() {
    if (!output_.empty()) return;
    if (!Select(AUDIO_MIXER_DEFAULT)) Select(AUDIO_SILENT);
  }

  bool Silent() const { return device_ == 0; }

  static bool MixerOffered() { return SDL_GetNumAudioDrivers() > 0; }

  void Play(const std::shared_ptr<ChannelData>& channel, const std::shared_ptr<SoundData>& sound) {
    std::lock_guard<std::mutex> lock(mutex_);
    channel->sound = sound;
    channel->pos = 0;
    channel->playing = !Silent();  // the silent output's channels never play
    if (channel->playing && !channel->mixing) {
      channel->mixing = true;
      channels_.push_back(channel);
    }
  }

  bool Playing(const ChannelData& channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    return channel.playing;
  }

  void Stop(ChannelData& channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    channel.playing = false;
  }

  void SetVolume(ChannelData& channel, double volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    channel.volume = static_cast<float>(std::max(0.0, volume));
  }

 private:
  void Close() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
    device_ = 0;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& c : channels_) {
      c->playing = false;
      c->mixing = false;
    }
    channels_.clear();
  }

  static void Callback(void* userdata, Uint8* stream, int length) {
    auto* mixer = static_cast<Mixer*>(userdata);
    std::lock_guard<std::mutex> lock(mixer->mutex_);
    internal::MixChannels(mixer->channels_, reinterpret_cast<float*>(stream),
                          length / static_cast<int>(2 * sizeof(float)), kMixRate);
  }

  std::mutex mutex_;
  std::vector<std::shared_ptr<ChannelData>> channels_;  // guarded by mutex_
  SDL_AudioDeviceID device_ = 0;
  std::string output_;
};

Mixer& TheMixer() {
  static Mixer mixer;
  return mixer;
}

}  // namespace

namespace internal {

void MixChannels(std::vector<std::shared_ptr<ChannelData>>& channels, float* out, int frames,
                 int outRate) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  for (auto& channel : channels) {
    const SoundData* sound = channel->sound.get();
    if (!channel->playing || !sound || sound->Frames() == 0) {
      channel->playing = false;
      continue;
    }
    const size_t length = sound->Frames();
    const double step = static_cast<double>(sound->rate) / outRate;
    const float gain = channel->volume / 32768.0f;
    const int16_t* data = sound->samples.data();
    const int stride = sound->channels;
    for (int i = 0; i < frames; ++i) {
      if (channel->pos >= static_cast<double>(length)) {
        if (!sound->loop) {
          channel->playing = false;
          break;
        }
        channel->pos = std::fmod(channel->pos, static_cast<double>(length));
      }
      // Linear interpolation between neighbouring frames (sounds may have any rate).
      const size_t at = static_cast<size_t>(channel->pos);
      const size_t next = at + 1 < length ? at + 1 : (sound->loop ? 0 : at);
      const float t = static_cast<float>(channel->pos - static_cast<double>(at));
      const int16_t* a = data + at * stride;
      const int16_t* b = data + next * stride;
      const float left = a[0] + (b[0] - a[0]) * t;
      const float right = stride == 2 ? a[1] + (b[1] - a[1]) * t : left;
      out[2 * i] += left * gain;
      out[2 * i + 1] += right * gain;
      channel->pos += step;
    }
    if (channel->playing && !sound->loop && channel->pos >= static_cast<double>(length)) {
      channel->playing = false;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  // Channels that stopped leave the list; they may be started again later.
  auto done = std::remove_if(channels.begin(), channels.end(), [](const auto& c) {
    if (c->playing) return false;
    c->mixing = false;
    return true;
  });
  channels.erase(done, channels.end());
}

}  // namespace internal

std::vector<std::string> AudioDrivers() {
  std::vector<std::string> names;
  if (Mixer::MixerOffered()) names.push_back(AUDIO_MIXER_DEFAULT);
  names.push_back(AUDIO_SILENT);
  return names;
}

bool SetAudioDriver(const std::string& name) { return TheMixer().Select(name); }

std::string AudioDriver() { return TheMixer().Output(); }

Sound::operator bool() const { return data != nullptr; }
const std::string& Sound::Path() const { return path; }
const std::string& Sound::Error() const { return error; }

Sound LoadSound(const std::string& path, int flags) {
  Sound sound;
  sound.path = path;
  sound.data = internal::DecodeOgg(path, sound.error);
  if (sound.data) sound.data->loop = (flags & SOUND_LOOP) != 0;
  return sound;
}

Channel AllocChannel() {
  Channel channel;
  channel.data = std::make_shared<ChannelData>();
  return channel;
}

Channel PlaySound(const Sound& sound, Channel channel) {
  if (!sound) {
    if (sound.path.empty()) Fatal("Cannot play a sound that was never loaded");
    Fatal("Cannot play sound \"" + sound.path + "\": " + sound.error);
  }
  Mixer& mixer = TheMixer();
  mixer.EnsureOutput();
  if (!channel) channel = AllocChannel();
  mixer.Play(channel.data, sound.data);
  return channel;
}

bool ChannelPlaying(const Channel& channel) {
  return channel && TheMixer().Playing(*channel.data);
}

void StopChannel(const Channel& channel) {
  if (channel) TheMixer().Stop(*channel.data);
}

void SetChannelVolume(const Channel& channel, double volume) {
  if (channel) TheMixer().SetVolume(*channel.data, volume);
}

}  // namespace platform
