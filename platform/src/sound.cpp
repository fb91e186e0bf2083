// Sound output: a software mixer on an SDL audio device, or the silent output.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>

#include "platform/error.h"
#include "platform/stream.h"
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
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      internal::QuietenAudioLibraries();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    }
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

  void Play(const std::shared_ptr<ChannelData>& channel, std::shared_ptr<SoundData> sound) {
    // The silent output's channels never play, so they need no decoder either.
    const bool play = !Silent();
    // Opened outside the lock: reading the headers must not hold up the audio thread.
    std::unique_ptr<FrameSource> source = play ? internal::OpenSource(*sound) : nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      std::swap(channel->sound, sound);
      std::swap(channel->source, source);  // the old decoder goes before its sound (below)
      channel->ahead.clear();
      channel->aheadStart = 0;
      channel->sourceEnded = false;
      channel->pos = 0;
      channel->playing = play;
      if (play && !channel->mixing) {
        channel->mixing = true;
        channels_.push_back(channel);
      }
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

namespace {

constexpr long kDecodeFrames = 2048;

// Make sure frames `at` and `at + 1` are decoded if the sound has them; false past its end.
bool HaveFrame(ChannelData& c, int64_t at) {
  auto aheadEnd = [&] { return c.aheadStart + static_cast<int64_t>(c.ahead.size() / 2); };
  while (at + 1 >= aheadEnd() && !c.sourceEnded) {
    // Drop what lies behind `at`, then decode more.
    const int64_t drop = std::min<int64_t>(std::max<int64_t>(at - c.aheadStart, 0),
                                           aheadEnd() - c.aheadStart);
    c.ahead.erase(c.ahead.begin(), c.ahead.begin() + 2 * drop);
    c.aheadStart += drop;
    const size_t had = c.ahead.size();
    c.ahead.resize(had + 2 * kDecodeFrames);
    const long got = c.source ? c.source->Read(c.ahead.data() + had, kDecodeFrames) : 0;
    c.ahead.resize(had + 2 * static_cast<size_t>(std::max(got, 0L)));
    if (got <= 0) c.sourceEnded = true;
  }
  return at >= c.aheadStart && at < aheadEnd();
}

// Back to the start of the sound (looping); false when it has nothing to play.
bool Rewind(ChannelData& c) {
  const int64_t length = c.aheadStart + static_cast<int64_t>(c.ahead.size() / 2);
  if (length <= 0 || !c.sound) return false;
  c.pos -= static_cast<double>(length);
  if (c.pos < 0) c.pos = 0;
  c.source = OpenSource(*c.sound);
  c.ahead.clear();
  c.aheadStart = 0;
  c.sourceEnded = false;
  return true;
}

float Clip(float s) {
  if (s > 1.0f) return 1.0f;
  if (s >= -1.0f) return s;
  return s < -1.0f ? -1.0f : 0.0f;  // NaN from damaged data is silence
}

}  // namespace

void MixChannels(std::vector<std::shared_ptr<ChannelData>>& channels, float* out, int frames,
                 int outRate) {
  std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
  for (auto& channel : channels) {
    ChannelData& c = *channel;
    if (!c.playing || !c.sound || c.sound->rate <= 0) {
      c.playing = false;
      continue;
    }
    const double step = static_cast<double>(c.sound->rate) / outRate;
    for (int i = 0; i < frames; ++i) {
      auto at = static_cast<int64_t>(c.pos);
      if (!HaveFrame(c, at)) {
        if (!c.sound->loop || !Rewind(c) || !HaveFrame(c, at = static_cast<int64_t>(c.pos))) {
          c.playing = false;
          break;
        }
      }
      // Linear interpolation between neighbouring frames (sounds may have any rate).
      const float* a = &c.ahead[2 * (at - c.aheadStart)];
      const bool hasNext = at + 1 < c.aheadStart + static_cast<int64_t>(c.ahead.size() / 2);
      const float* b = hasNext ? a + 2 : a;
      const float t = static_cast<float>(c.pos - static_cast<double>(at));
      out[2 * i] += (a[0] + (b[0] - a[0]) * t) * c.volume;
      out[2 * i + 1] += (a[1] + (b[1] - a[1]) * t) * c.volume;
      c.pos += step;
    }
    // A sound that has played its last frame is over now, not one mix later.
    if (c.playing && !c.sound->loop && c.sourceEnded &&
        static_cast<int64_t>(c.pos) >= c.aheadStart + static_cast<int64_t>(c.ahead.size() / 2)) {
      c.playing = false;
    }
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = Clip(out[i]);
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
  sound.path = MapPath(path);
  sound.data = internal::LoadOgg(path, sound.error);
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
