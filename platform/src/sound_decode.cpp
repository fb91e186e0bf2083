// Ogg Vorbis files kept in memory and decoded with vorbisfile while they play.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "platform/stream.h"
#include "sound_internal.h"

namespace platform::internal {

namespace {

// vorbisfile reads the file from memory through these callbacks.
struct MemoryFile {
  std::shared_ptr<const std::string> bytes;
  size_t pos = 0;
};

// Hands over only whole items: with size 4, 10 bytes left and count 5, n is 2, so 8 bytes are
// copied and the last 2 wait for a later call. Nothing is copied once pos reaches the end.
size_t MemRead(void* into, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t left = m->bytes->size() - m->pos;
  const size_t n = std::min(left / size, count);
  std::memcpy(into, m->bytes->data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}

// Moves only within 0..size, so pos never passes the end that MemRead subtracts from; a target
// outside that range returns -1 and leaves pos as it was.
int MemSeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryFile*>(source);
  const auto size = static_cast<ogg_int64_t>(m->bytes->size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m->pos);
  if (whence == SEEK_END) to += size;
  if (to < 0 || to > size) return -1;
  m->pos = static_cast<size_t>(to);
  return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

class OggSource : public FrameSource {
 public:
  // file_ is given to vorbisfile as its data source by address, which is why copying is deleted
  // below: a copy would still read through the original's MemoryFile. The close callback is null
  // because file_ is a member and owns nothing to close.
  explicit OggSource(std::shared_ptr<const std::string> bytes) {
    file_.bytes = std::move(bytes);
    const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    open_ = ov_open_callbacks(&file_, &vf_, nullptr, 0, callbacks) == 0;
  }
  ~OggSource() override {
    if (open_) ov_clear(&vf_);
  }
  OggSource(const OggSource&) = delete;
  OggSource& operator=(const OggSource&) = delete;

  bool Open() const { return open_; }
  OggVorbis_File& File() { return vf_; }

  // Decodes at most 4096 frames per call and writes them as interleaved stereo; a mono stream is
  // copied to both sides, and channels past the second are dropped. At most 100 holes are skipped
  // before the read gives up and returns 0 as if at the end.
  long Read(float* out, long maxFrames) override {
    if (!open_) return 0;
    for (int holes = 0; holes < 100;) {
      float** pcm = nullptr;
      int section = 0;
      const long n = ov_read_float(&vf_, &pcm, static_cast<int>(std::min(maxFrames, 4096L)),
                                   &section);
      if (n == OV_HOLE) {  // a gap in the data: go on after it
        ++holes;
        continue;
      }
      if (n <= 0) return 0;  // the end, or damage beyond repair
      const vorbis_info* info = ov_info(&vf_, section);
      const int channels = info ? info->channels : 0;
      if (channels < 1) return 0;
      const float* left = pcm[0];
      const float* right = pcm[channels >= 2 ? 1 : 0];
      for (long i = 0; i < n; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
      }
      return n;
    }
    return 0;
  }

 private:
  MemoryFile file_;
  OggVorbis_File vf_{};
  bool open_ = false;
};

class SampleSource : public FrameSource {
 public:
  explicit SampleSource(const SoundData& sound) : sound_(sound) {}
  // Turns 16-bit samples into floats in [-1, 1) by dividing by 32768: -32768 becomes -1.0 and
  // 16384 becomes 0.5. next_ advances frame by frame, so once all frames have been read every
  // later call returns 0.
  long Read(float* out, long maxFrames) override {
    const int stride = sound_.channels;
    const long total = stride ? static_cast<long>(sound_.samples.size()) / stride : 0;
    const long n = std::min(maxFrames, total - next_);
    for (long i = 0; i < n; ++i, ++next_) {
      const int16_t* frame = sound_.samples.data() + next_ * stride;
      out[2 * i] = frame[0] / 32768.0f;
      out[2 * i + 1] = frame[stride >= 2 ? 1 : 0] / 32768.0f;
    }
    return n;
  }

 private:
  const SoundData& sound_;  // the channel holding this source keeps the sound alive
  long next_ = 0;
};

}  // namespace

// Ogg bytes win over plain samples when a sound has both.
std::unique_ptr<FrameSource> OpenSource(const SoundData& sound) {
  if (sound.oggBytes) return std::make_unique<OggSource>(sound.oggBytes);
  return std::make_unique<SampleSource>(sound);
}

std::shared_ptr<SoundData> LoadOgg(const std::string& path, std::string& error) {
  std::string bytes;
  if (!LoadBytes(path, bytes)) {
    error = "file not found";
    return nullptr;
  }
  auto sound = std::make_shared<SoundData>();
  sound->path = MapPath(path);
  sound->oggBytes = std::make_shared<const std::string>(std::move(bytes));
  // A full decoder opened once at load time, so a file that vorbisfile cannot open or read is
  // refused here, not in the mixer.
  OggSource check(sound->oggBytes);
  if (!check.Open()) {
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  const vorbis_info* info = ov_info(&check.File(), -1);
  // Requires a readable stream header with at least one channel and a rate from 1 to 384000 Hz.
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > 384000) {
    error = "unsupported Ogg Vorbis stream";
    return nullptr;
  }
  sound->rate = static_cast<int>(info->rate);
  // Never more than 2, since every FrameSource hands out stereo.
  sound->channels = std::min(info->channels, 2);
  sound->frames = ov_pcm_total(&check.File(), -1);
  float first[2 * 64];
  // ov_pcm_total returns a negative code when it cannot give a length; the `<= 0` test turns that,
  // or an empty stream, into this same error. Decoding the first 64 frames shows that the audio
  // can really be read.
  if (sound->frames <= 0 || check.Read(first, 64) <= 0) {
    error = "no sound data in the Ogg Vorbis file";
    return nullptr;
  }
  return sound;
}

}  // namespace platform::internal
