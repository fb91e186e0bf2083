// Bad input: missing, empty, truncated, mutated and random PNG and TrueType files never crash or
// hang the loaders; each load either succeeds or reports why it failed.
#include <fstream>
#include <random>

#include "render_test_util.h"

using namespace platform;

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Loads `path` as a picture every way the layer can; a failed load must say why.
void LoadPictureEveryWay(const std::string& path) {
  Pixmap p = LoadPixmap(path);
  if (!p) {
    EXPECT_FALSE(p.Error().empty());
  }
  Image i = LoadImage(path);
  if (!i) {
    EXPECT_FALSE(i.Error().empty());
  }
  Image a = LoadAnimImage(path, 4, 4, 0, 2);
  if (!a) {
    EXPECT_FALSE(a.Error().empty());
  }
  if (p) {
    // Whatever was decoded is a whole picture.
    EXPECT_EQ(p.pixels->size(), static_cast<size_t>(p.Width()) * p.Height());
  }
}

void LoadFont(const std::string& path) {
  Font f = LoadImageFont(path, 9);
  if (!f) {
    EXPECT_FALSE(f.Error().empty());
    return;
  }
  SetImageFont(f);
  EXPECT_GE(TextWidth("Hello \xe9"), 0);
  DrawText("Hello \xe9", 1, 1);
  SetImageFont(Font());
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

class BadInput : public rtest::DisplayTest {};

TEST_F(BadInput, MissingAndEmptyFiles) {
  LoadPictureEveryWay(rtest::TempPath("absent.png"));
  LoadFont(rtest::TempPath("absent.ttf"));
  WriteAll(rtest::TempPath("empty.bin"), nullptr, 0);
  LoadPictureEveryWay(rtest::TempPath("empty.bin"));
  LoadFont(rtest::TempPath("empty.bin"));
  EXPECT_FALSE(LoadPixmap(rtest::TempPath("empty.bin")));
  EXPECT_FALSE(LoadImageFont(rtest::TempPath("empty.bin"), 12));
  EXPECT_FALSE(LoadPixmap(rtest::TempDir()));  // a folder
}

TEST_F(BadInput, TruncatedAndMutatedPngs) {
  // Every colour type the decoder expands, as seeds.
  std::vector<uint32_t> px(12 * 9);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x10203u);
  const int types[] = {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_PALETTE,
                       PNG_COLOR_TYPE_GRAY_ALPHA};
  std::mt19937 rng(12345);
  const std::string path = rtest::TempPath("fuzz.png");
  for (int type : types) {
    const std::string seedPath = rtest::TempPath("seed" + std::to_string(type) + ".png");
    rtest::WritePng(seedPath, 12, 9, px, type, type == PNG_COLOR_TYPE_PALETTE ? 8 : 16, 0.5);
    const std::vector<uint8_t> seed = ReadAll(seedPath);
    ASSERT_TRUE(LoadPixmap(seedPath));
    // Every truncation of the first seed, every third one of the others.
    for (size_t len = 0; len < seed.size(); len += type == types[0] ? 1 : 3) {
      WriteAll(path, seed.data(), len);
      EXPECT_FALSE(LoadPixmap(path)) << len;
      LoadPictureEveryWay(path);
    }
    for (int round = 0; round < 100; ++round) {  // random byte changes
      std::vector<uint8_t> bytes = seed;
      const int changes = 1 + static_cast<int>(rng() % 8);
      for (int c = 0; c < changes; ++c) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
      WriteAll(path, bytes.data(), bytes.size());
      LoadPictureEveryWay(path);
    }
  }
  for (int round = 0; round < 100; ++round) {  // garbage behind a valid signature
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const size_t n = rng() % 300;
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
    WriteAll(path, bytes.data(), bytes.size());
    LoadPictureEveryWay(path);
  }
}

TEST_F(BadInput, APngHeaderPromisingAHugePictureIsRefusedQuickly) {
  // A valid 1 x 1 picture whose header is rewritten to 16000 x 16000 (CRC fixed up).
  rtest::WritePng(rtest::TempPath("tiny.png"), 1, 1, {0xFFFFFFFF}, PNG_COLOR_TYPE_RGB_ALPHA);
  std::vector<uint8_t> bytes = ReadAll(rtest::TempPath("tiny.png"));
  ASSERT_GT(bytes.size(), 33u);
  for (int i : {16, 20}) {  // width, height (big-endian) in IHDR
    bytes[i] = 0;
    bytes[i + 1] = 0;
    bytes[i + 2] = 0x3E;
    bytes[i + 3] = 0x80;
  }
  const uint32_t fixed = Crc32(bytes.data() + 12, 17);  // chunk type and data
  bytes[29] = static_cast<uint8_t>(fixed >> 24);
  bytes[30] = static_cast<uint8_t>(fixed >> 16);
  bytes[31] = static_cast<uint8_t>(fixed >> 8);
  bytes[32] = static_cast<uint8_t>(fixed);
  WriteAll(rtest::TempPath("huge.png"), bytes.data(), bytes.size());
  Pixmap p = LoadPixmap(rtest::TempPath("huge.png"));
  EXPECT_FALSE(p);
  EXPECT_FALSE(p.Error().empty());
}

TEST_F(BadInput, TruncatedMutatedAndRandomFonts) {
  const std::vector<uint8_t> seed = ReadAll(std::string(DEJAVU_DIR) + "/DejaVuSansMono.ttf");
  ASSERT_GT(seed.size(), 1000u);
  const std::string path = rtest::TempPath("fuzz.ttf");
  std::mt19937 rng(777);
  // Truncations: the whole header region byte by byte, then spread over the file.
  std::vector<size_t> lengths;
  for (size_t len = 0; len < 300; len += 7) lengths.push_back(len);
  for (int i = 1; i < 40; ++i) lengths.push_back(seed.size() * i / 40);
  for (size_t len : lengths) {
    WriteAll(path, seed.data(), len);
    LoadFont(path);
  }
  for (int round = 0; round < 60; ++round) {  // random byte changes
    std::vector<uint8_t> bytes = seed;
    const int changes = 1 + static_cast<int>(rng() % 40);
    for (int c = 0; c < changes; ++c) {
      // Half of the changes hit the table directory and the first tables, where they matter most.
      const size_t at = (c % 2) ? rng() % 2048 : rng() % bytes.size();
      bytes[at] = static_cast<uint8_t>(rng());
    }
    WriteAll(path, bytes.data(), bytes.size());
    LoadFont(path);
  }
  for (int round = 0; round < 30; ++round) {  // garbage, some behind a TrueType tag
    std::vector<uint8_t> bytes;
    if (round % 2) bytes = {0, 1, 0, 0};
    const size_t n = rng() % 4000;
    for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
    WriteAll(path, bytes.data(), bytes.size());
    LoadFont(path);
  }
}

}  // namespace
