// The generated music decodes as the game will play it: three distinct stereo tracks of one
// to two minutes, loud enough to hear and never clipping.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kRun = VOLTLINE_RUN_DIR;

struct Track {
  int channels = 0;
  long rate = 0;
  double seconds = 0, rmsDb = -200, peak = 0;
  std::vector<double> bandEnergy;  // loudness per second, to tell the tracks apart
};

Track Decode(const std::string& path) {
  Track track;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    ADD_FAILURE() << "cannot decode " << path;
    return track;
  }
  const vorbis_info* info = ov_info(&file, -1);
  track.channels = info->channels;
  track.rate = info->rate;
  double sum = 0, second = 0;
  long count = 0, inSecond = 0;
  int section = 0;
  while (true) {
    float** pcm = nullptr;
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < track.channels; ++c) {
        const double s = pcm[c][i];
        sum += s * s;
        second += s * s;
        track.peak = std::max(track.peak, std::fabs(s));
        ++count;
        if (++inSecond == track.rate * track.channels) {
          track.bandEnergy.push_back(std::sqrt(second / double(inSecond)));
          second = 0;
          inSecond = 0;
        }
      }
  }
  ov_clear(&file);
  track.seconds = double(count) / track.channels / double(track.rate);
  if (count > 0) track.rmsDb = 10 * std::log10(sum / double(count));
  return track;
}

class MusicTrack : public testing::TestWithParam<const char*> {};

TEST_P(MusicTrack, IsStereoOfOneToTwoMinutesAudibleAndUnclipped) {
  const Track t = Decode(kRun + "/sfx/" + GetParam() + ".ogg");
  EXPECT_EQ(t.channels, 2);
  EXPECT_GE(t.rate, 22050);
  EXPECT_GE(t.seconds, 60.0);
  EXPECT_LE(t.seconds, 120.0);
  EXPECT_GT(t.rmsDb, -24.0);
  EXPECT_LT(t.rmsDb, -8.0);
  EXPECT_LT(t.peak, 1.05);  // the encoder may overshoot a -1 dB peak a little
  // Music all the way: no second of silence before the last note's tail.
  for (size_t s = 0; s + 2 < t.bandEnergy.size(); ++s) EXPECT_GT(t.bandEnergy[s], 0.01) << "second " << s;
}

INSTANTIATE_TEST_SUITE_P(Sfx, MusicTrack, testing::Values("music1", "music2", "music3"));

TEST(MusicTracks, AreThreeDifferentPieces) {
  const Track a = Decode(kRun + "/sfx/music1.ogg"), b = Decode(kRun + "/sfx/music2.ogg"),
              c = Decode(kRun + "/sfx/music3.ogg");
  auto differ = [](const Track& x, const Track& y) {
    double d = 0;
    for (size_t s = 0; s < std::min(x.bandEnergy.size(), y.bandEnergy.size()); ++s) d += std::fabs(x.bandEnergy[s] - y.bandEnergy[s]);
    return d > 0.5;
  };
  EXPECT_TRUE(differ(a, b));
  EXPECT_TRUE(differ(b, c));
  EXPECT_TRUE(differ(a, c));
}

}  // namespace
