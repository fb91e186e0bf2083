// Sound: loading Ogg Vorbis files, outputs, channels on the mixer and on the silent output.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ogg_test_file.h"
#include "platform/sound.h"
#include "sound_internal.h"

namespace platform {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The mixer is tested on SDL's dummy device, whatever sound hardware the machine has.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // mkdtemp fills in the six X characters in place, so the pattern must be a writable array and
    // not a string literal.
    char pattern[] = "/tmp/sound_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // The tone's bytes are kept so that headers.ogg and half.ogg are cut from the same valid
    // encoding: the first 200 bytes, and the first half of the file.
    toneBytes = test::EncodeOggTone(0.2);
    test::WriteBytes(dir + "/tone.ogg", toneBytes);
    test::WriteBytes(dir + "/mono.ogg", test::EncodeOggTone(0.5, 22050, 1));
    test::WriteBytes(dir + "/long.ogg", test::EncodeOggTone(3.0, 8000, 1));
    test::WriteBytes(dir + "/empty.ogg", "");
    // This text begins with the Ogg capture pattern, so a loader that only checks the first four
    // bytes would accept it; the test expects the load to fail later on.
    test::WriteBytes(dir + "/garbage.ogg", "OggS this is not really a sound file at all");
    test::WriteBytes(dir + "/headers.ogg", toneBytes.substr(0, 200));
    test::WriteBytes(dir + "/half.ogg", toneBytes.substr(0, toneBytes.size() / 2));
  }
  // Only these seven names are removed. A file added in SetUpTestSuite needs its name here too, or
  // rmdir fails on a folder that is not empty.
  static void TearDownTestSuite() {
    for (const char* f : {"tone", "mono", "long", "empty", "garbage", "headers", "half"}) {
      std::remove((dir + "/" + f + ".ogg").c_str());
    }
    rmdir(dir.c_str());
  }
  // Each test ends on the silent output, so a test that switched the mixer on leaves no channels
  // sounding for the next one.
  void TearDown() override { SetAudioDriver(AUDIO_SILENT); }

  // The loop polls every 10 ms for at most 500 rounds, about 5 s. It returns the final state, so a
  // channel that never stops shows up as false rather than as a hang.
  static bool WaitUntilStopped(const Channel& channel) {
    for (int i = 0; i < 500 && ChannelPlaying(channel); ++i) SDL_Delay(10);
    return !ChannelPlaying(channel);
  }

  // These are static because SetUpTestSuite, itself static, fills them once for all the tests.
  static std::string dir;
  static std::string toneBytes;
};
std::string SoundTest::dir;
std::string SoundTest::toneBytes;

TEST_F(SoundTest, LoadsOggVorbisFilesWhole) {
  const Sound tone = LoadSound(dir + "/tone.ogg");
  ASSERT_TRUE(tone) << tone.Error();
  EXPECT_EQ(tone.Path(), dir + "/tone.ogg");
  EXPECT_TRUE(tone.Error().empty());
  // The tone was encoded at 44100 Hz in stereo, and 0.2 s times 44100 gives the 8820 frames
  // checked below.
  EXPECT_EQ(tone.data->rate, 44100);
  EXPECT_EQ(tone.data->channels, 2);
  EXPECT_EQ(tone.data->frames, 8820);  // 0.2 s
  EXPECT_FALSE(tone.data->loop);

  // The backslash path is expected to load, so LoadSound maps backslashes to slashes. SOUND_LOOP
  // shows up as data->loop, and 0.5 s at 22050 Hz gives 11025 frames.
  const Sound mono = LoadSound(dir + "\\mono.ogg", SOUND_LOOP);
  ASSERT_TRUE(mono) << mono.Error();
  EXPECT_EQ(mono.data->rate, 22050);
  EXPECT_EQ(mono.data->channels, 1);
  EXPECT_EQ(mono.data->frames, 11025);
  EXPECT_TRUE(mono.data->loop);
}

TEST_F(SoundTest, BrokenFilesGiveANullSoundThatRemembersPathAndReason) {
  // No "missing" file is ever written. The other three are empty, the wrong format, and headers
  // with no audio.
  for (const char* name : {"missing", "empty", "garbage", "headers"}) {
    const std::string path = dir + "/" + name + ".ogg";
    const Sound s = LoadSound(path);
    EXPECT_FALSE(s) << name;
    EXPECT_EQ(s.Path(), path) << name;
    EXPECT_FALSE(s.Error().empty()) << name;
  }
  // A file cut in the middle keeps what could be decoded.
  const Sound half = LoadSound(dir + "/half.ogg");
  // A cut file may fail to load or load partly, so the frame count is checked only if it loaded.
  if (half) {
    EXPECT_LT(half.data->frames, 8820);
  }
}

TEST_F(SoundTest, PlayingASoundThatFailedToLoadEndsTheProgramNamingTheFile) {
  // A threadsafe death test runs the binary again up to the fatal call instead of forking a
  // process whose audio thread would be lost.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the audio thread may be running
  const std::string path = dir + "/garbage.ogg";
  EXPECT_EXIT(PlaySound(LoadSound(path)), ::testing::ExitedWithCode(1), "garbage\\.ogg");
  // A default-constructed Sound has no path to name, so the message given is the "never loaded"
  // one.
  EXPECT_EXIT(PlaySound(Sound()), ::testing::ExitedWithCode(1), "never loaded");
}

TEST_F(SoundTest, OffersTheDefaultMixerAndSilenceAndPicksTheFirstOffered) {
  const std::vector<std::string> offered = AudioDrivers();
  EXPECT_EQ(offered, (std::vector<std::string>{AUDIO_MIXER_DEFAULT, AUDIO_SILENT}));
  ASSERT_TRUE(SetAudioDriver(AUDIO_SILENT));
  // DirectSound is not among the offered outputs here, so it is refused.
  EXPECT_FALSE(SetAudioDriver(AUDIO_MIXER_DIRECTSOUND));
  EXPECT_FALSE(SetAudioDriver("nonsense"));
  EXPECT_EQ(AudioDriver(), AUDIO_SILENT);  // a refused choice changes nothing
  std::string chosen;
  // Names are tried in order of preference and the first one accepted wins. On this machine that
  // is the default mixer.
  for (const char* name : {AUDIO_MIXER_DIRECTSOUND, AUDIO_MIXER_WAVEOUT, AUDIO_MIXER_DEFAULT,
                           AUDIO_SILENT}) {
    if (SetAudioDriver(name)) {
      chosen = name;
      break;
    }
  }
  EXPECT_EQ(chosen, AUDIO_MIXER_DEFAULT);
  EXPECT_EQ(AudioDriver(), AUDIO_MIXER_DEFAULT);
}

TEST_F(SoundTest, ChannelPlaysUntilTheSoundEnds) {
  ASSERT_TRUE(SetAudioDriver(AUDIO_MIXER_DEFAULT));
  const Sound tone = LoadSound(dir + "/tone.ogg");
  const Channel channel = PlaySound(tone);
  ASSERT_TRUE(channel);
  EXPECT_TRUE(ChannelPlaying(channel));
  EXPECT_TRUE(WaitUntilStopped(channel));
  // Passing the finished channel back in restarts the same channel instead of allocating a new
  // one.
  PlaySound(tone, channel);  // the same channel starts again
  EXPECT_TRUE(ChannelPlaying(channel));
  StopChannel(channel);
  EXPECT_FALSE(ChannelPlaying(channel));
  EXPECT_FALSE(ChannelPlaying(Channel()));
}

TEST_F(SoundTest, ASecondSoundOnAChannelReplacesTheFirst) {
  ASSERT_TRUE(SetAudioDriver(AUDIO_MIXER_DEFAULT));
  const Sound longSound = LoadSound(dir + "/long.ogg");
  const Sound tone = LoadSound(dir + "/tone.ogg");
  // AllocChannel gives an idle channel, and PlaySound with a channel returns that same channel,
  // which the data pointer comparison shows.
  const Channel music = AllocChannel();
  EXPECT_FALSE(ChannelPlaying(music));
  EXPECT_EQ(PlaySound(longSound, music).data, music.data);
  SDL_Delay(20);
  // long.ogg lasts 3 s, so it is still playing after 20 ms when the tone takes its place on the
  // channel.
  PlaySound(tone, music);
  EXPECT_EQ(music.data->sound, tone.data);
  EXPECT_TRUE(ChannelPlaying(music));
  EXPECT_TRUE(WaitUntilStopped(music));  // ends with the short sound, not the long one
}

TEST_F(SoundTest, SilentOutputsChannelsNeverPlay) {
  const Sound tone = LoadSound(dir + "/tone.ogg");
  ASSERT_TRUE(SetAudioDriver(AUDIO_MIXER_DEFAULT));
  const Channel wasPlaying = PlaySound(tone);
  ASSERT_TRUE(SetAudioDriver(AUDIO_SILENT));
  EXPECT_FALSE(ChannelPlaying(wasPlaying));  // switching to silence stops everything
  // Playing on the silent output many times in a row, as a game does each frame, keeps giving a
  // valid channel that never sounds.
  for (int frame = 0; frame < 3; ++frame) {
    const Channel c = PlaySound(tone, wasPlaying);
    EXPECT_TRUE(c);
    EXPECT_FALSE(ChannelPlaying(c));
  }
}

// MixChannels is driven by hand with no device, in blocks of 1000 stereo frames at 44100 Hz, until
// the ended channel is removed from the list. The 100000-frame cap stops a loop that never ends.
// The tone needs 8820 frames, so it stops in the 9000 block; mono doubled to 22050 stops in the
// 23000 block.
TEST_F(SoundTest, MixerDecodesTheWholeFileWhilePlaying) {
  const struct { const char* name; int outFrames; } cases[] = {
      {"tone.ogg", 8820},   // 0.2 s at the device's rate
      {"mono.ogg", 22050},  // 0.5 s at half the rate: every frame twice
  };
  for (const auto& c : cases) {
    const Sound sound = LoadSound(dir + "/" + c.name);
    ASSERT_TRUE(sound) << c.name;
    auto channel = std::make_shared<ChannelData>();
    channel->sound = sound.data;
    channel->source = internal::OpenSource(*sound.data);
    channel->playing = true;
    std::vector<std::shared_ptr<ChannelData>> channels{channel};
    // The output is interleaved stereo: two floats per frame.
    std::vector<float> out(2 * 1000);
    int played = 0;
    float peak = 0;
    while (!channels.empty() && played < 100000) {
      internal::MixChannels(channels, out.data(), 1000, 44100);
      for (float s : out) peak = std::max(peak, std::abs(s));
      played += 1000;
    }
    EXPECT_FALSE(channel->playing) << c.name;
    EXPECT_EQ(played, (c.outFrames + 999) / 1000 * 1000) << c.name;  // stops in the right block
    // A peak near 0.5 means the tone was encoded at about half of full scale.
    EXPECT_NEAR(peak, 0.5f, 0.1f) << c.name;  // the tone, not silence or noise
  }
}

TEST_F(SoundTest, LoopingOggStartsOverAtItsEnd) {
  const Sound sound = LoadSound(dir + "/tone.ogg", SOUND_LOOP);
  auto channel = std::make_shared<ChannelData>();
  channel->sound = sound.data;
  channel->source = internal::OpenSource(*sound.data);
  channel->playing = true;
  std::vector<std::shared_ptr<ChannelData>> channels{channel};
  std::vector<float> out(2 * 4410);
  // 5 blocks of 4410 frames make 22050 frames. After two full passes of 8820 frames, that leaves
  // 4410 frames into the third pass.
  for (int block = 0; block < 5; ++block) {  // 0.5 s: two and a half times through
    internal::MixChannels(channels, out.data(), 4410, 44100);
  }
  EXPECT_TRUE(channel->playing);
  // The position may be fractional after rate conversion, hence the tolerance of one frame.
  EXPECT_NEAR(channel->pos, 22050 - 2 * 8820, 1.0);
}

// The mixer itself, fed by hand: rate conversion, volume, the end and looping.
class MixTest : public ::testing::Test {
 protected:
  // Builds a sound straight from raw 16-bit samples, interleaved by channel, for the mixer to
  // read.
  static std::shared_ptr<SoundData> Ramp(int rate, int channels, std::vector<int16_t> samples,
                                         bool loop = false) {
    auto s = std::make_shared<SoundData>();
    s->rate = rate;
    s->channels = channels;
    s->samples = std::move(samples);
    s->loop = loop;
    return s;
  }
  // Sets up a channel as it is while mixing, with both playing and mixing true and its source open
  // on the sound.
  static std::shared_ptr<ChannelData> Playing(std::shared_ptr<SoundData> sound, float volume = 1) {
    auto c = std::make_shared<ChannelData>();
    c->sound = std::move(sound);
    c->volume = volume;
    c->source = internal::OpenSource(*c->sound);
    c->playing = true;
    c->mixing = true;
    return c;
  }
};

// At half the output rate each source frame spans two output frames, and the odd ones fall midway.
// 16384/32768 gives 0.5, and midway between 0 and 0.5 is 0.25. Frames 4 and 5 hold the last
// sample, and frames 6 and 7 are silence after the end. The 9.0 fill shows that every output
// sample is written.
TEST_F(MixTest, MonoAtHalfTheRateIsInterpolatedToBothSides) {
  std::vector<std::shared_ptr<ChannelData>> channels{
      Playing(Ramp(22050, 1, {0, 16384, 16384}))};
  std::vector<float> out(2 * 8, 9.0f);
  internal::MixChannels(channels, out.data(), 8, 44100);
  const float expected[] = {0, 0.25f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i]) << i;
  }
  EXPECT_TRUE(channels.empty());  // it ended and left the mixer
}

// Channel a gives 16384/32768 × 0.5 = 0.25 and b about ±1.0, so each side sums to ±1.25 and is
// clipped to ±1. Channel a holds two frames and b three, so after two frames only a has ended.
TEST_F(MixTest, ChannelsAddUpWithTheirVolumeAndAreClipped) {
  auto a = Playing(Ramp(44100, 2, {16384, -16384, 16384, -16384}), 0.5f);
  auto b = Playing(Ramp(44100, 2, {32767, -32768, 32767, -32768, 32767, -32768}), 1.0f);
  std::vector<std::shared_ptr<ChannelData>> channels{a, b};
  std::vector<float> out(2 * 2);
  internal::MixChannels(channels, out.data(), 2, 44100);
  EXPECT_FLOAT_EQ(out[0], 1.0f);   // 0.25 + 1.0, clipped
  EXPECT_FLOAT_EQ(out[1], -1.0f);
  EXPECT_FALSE(a->playing);        // two frames: a has ended
  EXPECT_TRUE(b->playing);
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_FALSE(a->mixing);
}

TEST_F(MixTest, LoopingSoundWrapsAround) {
  auto c = Playing(Ramp(44100, 1, {100, 200, 300}, /*loop=*/true));
  std::vector<std::shared_ptr<ChannelData>> channels{c};
  std::vector<float> out(2 * 7);
  internal::MixChannels(channels, out.data(), 7, 44100);
  const int expected[] = {100, 200, 300, 100, 200, 300, 100};
  // Multiplying by 32768 turns the float output back into the source's 16-bit values, which repeat
  // after every three frames.
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[2 * i] * 32768.0f, expected[i]) << i;
  EXPECT_TRUE(c->playing);
}

// Looking for a sound device through SDL's ALSA driver says nothing on the terminal, also where
// the machine has no sound card (the library under it would write its complaints there).
TEST(SoundDevice, IsLookedForWithoutAWordOnTheTerminal) {
  // SDL_AUDIODRIVER is saved so it can be put back exactly, including when it was unset.
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string driver = before ? before : "";
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  // Flushing first keeps earlier buffered output out of the capture.
  std::fflush(stderr);
  // The real stderr is kept as a duplicate, and fd 2 then points at a temporary file. This catches
  // writes made directly to the descriptor by libraries under SDL, not only those made through
  // stdio.
  const int terminal = dup(STDERR_FILENO);
  std::FILE* seen = std::tmpfile();
  ASSERT_NE(seen, nullptr);
  dup2(fileno(seen), STDERR_FILENO);
  const bool mixer = SetAudioDriver(AUDIO_MIXER_DEFAULT);
  SetAudioDriver(AUDIO_SILENT);
  // The audio subsystem is shut down while stderr is still redirected, so anything written when it
  // closes is captured too.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  std::fflush(stderr);
  dup2(terminal, STDERR_FILENO);
  close(terminal);
  std::rewind(seen);
  std::string written;
  for (int ch = std::fgetc(seen); ch != EOF; ch = std::fgetc(seen)) written += char(ch);
  std::fclose(seen);
  // The variable is put back only after reading the capture, so a failure message below reaches
  // the real terminal.
  if (before) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  // The message says whether a device was found, because the test must pass either way.
  EXPECT_EQ(written, "") << (mixer ? "with" : "without") << " a sound device";
}

}  // namespace
}  // namespace platform
