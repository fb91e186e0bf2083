// Decoding Ogg Vorbis files into memory with vorbisfile.
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "platform/stream.h"
#include "sound_internal.h"

namespace platform::internal {

namespace {

struct VorbisFile {
  OggVorbis_File vf{};
  bool open = false;
  ~VorbisFile() {
    if (open) ov_clear(&vf);
  }
};

}  // namespace

std::shared_ptr<SoundData> DecodeOgg(const std::string& path, std::string& error) {
  const std::string mapped = MapPath(path);
  std::FILE* file = std::fopen(mapped.c_str(), "rb");
  if (!file) {
    error = "file not found";
    return nullptr;
  }
  VorbisFile v;
  // On success vorbisfile owns the FILE and closes it in ov_clear.
  if (ov_open_callbacks(file, &v.vf, nullptr, 0, OV_CALLBACKS_DEFAULT) != 0) {
    std::fclose(file);
    error = "not an Ogg Vorbis file";
    return nullptr;
  }
  v.open = true;
  const vorbis_info* info = ov_info(&v.vf, -1);
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > 384000) {
    error = "unsupported Ogg Vorbis stream";
    return nullptr;
  }
  auto sound = std::make_shared<SoundData>();
  sound->path = mapped;
  sound->rate = static_cast<int>(info->rate);
  sound->channels = info->channels >= 2 ? 2 : 1;
  int section = 0;
  int holes = 0;
  for (;;) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&v.vf, &pcm, 4096, &section);
    if (frames == 0) break;  // the end
    if (frames == OV_HOLE && ++holes < 100) continue;  // a gap in the data: go on after it
    if (frames < 0) break;  // damaged beyond repair: keep what was decoded
    const vorbis_info* now = ov_info(&v.vf, section);
    const int inChannels = now ? now->channels : 0;
    if (inChannels < 1) break;
    for (long i = 0; i < frames; ++i) {
      for (int c = 0; c < sound->channels; ++c) {
        float s = pcm[c < inChannels ? c : 0][i] * 32767.0f;
        if (!(s > -32768.0f)) s = -32768.0f;  // also catches NaN
        if (s > 32767.0f) s = 32767.0f;
        sound->samples.push_back(static_cast<int16_t>(s));
      }
    }
  }
  if (sound->samples.empty()) {
    error = "no sound data in the Ogg Vorbis file";
    return nullptr;
  }
  return sound;
}

}  // namespace platform::internal
