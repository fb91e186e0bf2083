// Writes small Ogg Vorbis files for the sound tests with libvorbisenc.
#pragma once
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/math.h"

namespace platform::test {

// Encode `seconds` of a sine tone at `rate` Hz with `channels` channels; the file's bytes.
inline std::string EncodeOggTone(double seconds, int rate = 44100, int channels = 2,
                                 double hz = 440.0) {
  std::string bytes;
  vorbis_info vi;
  vorbis_info_init(&vi);
  // If the encoder rejects these settings, the empty string comes back before any other libvorbis
  // or Ogg state is set up, so nothing on that path needs clearing.
  if (vorbis_encode_init_vbr(&vi, channels, rate, 0.1f) != 0) return bytes;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  // The three header packets go in first and are flushed onto their own pages, so audio packets
  // never share a page with them.
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  auto append = [&] {
    bytes.append(reinterpret_cast<const char*>(page.header), page.header_len);
    bytes.append(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  while (ogg_stream_flush(&os, &page)) append();
  // The count of frames per channel: 0.5 seconds at 44100 Hz gives 22050, fed in as 21 chunks of
  // 1024 and a last one of 546.
  const long total = static_cast<long>(seconds * rate);
  long done = 0;
  bool eos = false;
  while (!eos) {
    const long n = std::min(1024L, total - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (long i = 0; i < n; ++i) {
        // Each channel gets the same sample at half of full scale. The phase comes from the
        // frame's index in the whole tone, so chunks join without a jump.
        const float s = static_cast<float>(0.5 * std::sin(2 * platform::kPi * hz * (done + i) / rate));
        for (int c = 0; c < channels; ++c) buffer[c][i] = s;
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    } else {
      // Writing zero frames marks the end of input. The loop then keeps draining until a page
      // carries the end-of-stream flag.
      vorbis_analysis_wrote(&vd, 0);
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        // Only full pages come out here. The last page, flagged end-of-stream, appears once the
        // end of input has been marked.
        while (ogg_stream_pageout(&os, &page)) {
          append();
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  // NOTE: a new file, not a truncated one: ext4 flushes truncated files to disk on close (slow).
  std::remove(path.c_str());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // A path that cannot be opened is skipped without a report, so no file is left there.
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace platform::test
