// Ogg Vorbis encoding of generated music with libvorbisenc (variable bit rate by quality).
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include "assetgen.h"

namespace assetgen {
namespace {

// Owns the libvorbis/libogg encoder state; the clears run in reverse order of the inits.
class VorbisEncoder {
 public:
  VorbisEncoder(const std::string& path, int rate, float quality) {
    vorbis_info_init(&info_);
    if (vorbis_encode_init_vbr(&info_, 2, rate, quality) != 0) {
      vorbis_info_clear(&info_);
      Fail("cannot set up the Vorbis encoder for " + path);
    }
    vorbis_comment_init(&comment_);
    vorbis_comment_add_tag(&comment_, "ENCODER", "assetgen");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    ogg_stream_init(&stream_, 1);
  }
  ~VorbisEncoder() {
    ogg_stream_clear(&stream_);
    vorbis_block_clear(&block_);
    vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // Header packets, flushed so that audio starts on a page of its own as the format wants.
  void WriteHeaders(std::string& out) {
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &commentPacket);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) Append(out, page);
  }

  // Feeds `frames` stereo frames (0 ends the stream) and collects the finished pages.
  void Encode(const float* stereo, int frames, std::string& out) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, frames);
      for (int i = 0; i < frames; ++i) {
        buffer[0][i] = stereo[2 * i];
        buffer[1][i] = stereo[2 * i + 1];
      }
    }
    vorbis_analysis_wrote(&dsp_, frames);
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&stream_, &page) != 0) Append(out, page);
      }
    }
  }

 private:
  static void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
};

}  // namespace

void WriteOgg(const std::string& path, const std::vector<float>& stereo, int rate,
              float quality) {
  if (stereo.size() % 2 != 0) Fail("odd number of stereo samples for " + path);
  VorbisEncoder encoder(path, rate, quality);
  std::string bytes;
  encoder.WriteHeaders(bytes);
  // Feed in chunks: the analysis buffer grows to the chunk size.
  const int chunk = 4096;
  const int frames = int(stereo.size() / 2);
  for (int at = 0; at < frames; at += chunk) {
    const int n = frames - at < chunk ? frames - at : chunk;
    encoder.Encode(stereo.data() + 2 * size_t(at), n, bytes);
  }
  encoder.Encode(nullptr, 0, bytes);
  WriteFile(path, bytes);
}

}  // namespace assetgen
