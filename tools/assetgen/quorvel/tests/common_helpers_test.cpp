// The shared generator helpers: PNG files must carry exactly the written values and nothing
// that makes a reader adjust colours; Cairo's premultiplied pixels must come back straight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "assetgen.h"
#include "read_png.h"

namespace {

// Each test gets its own folder under the temp directory, named by process id and test name so
// that concurrent runs never share files. Path only joins names and nothing here creates the
// folder, so the write calls under test must create it and any subfolders.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("assetgen_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same pid and test name left behind.
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::filesystem::path dir_;
};

using PngFiles = TempDir;

TEST_F(PngFiles, RgbaKeepsEveryValueExactlyAndWritesNoColourChunks) {
  assetgen::Bitmap b(3, 2);
  b.at(0, 0) = 0xFF000000;  // the cell colours the game matches exactly
  b.at(1, 0) = 0xFF00FF00;
  b.at(2, 0) = 0xFFFF0000;
  // A fully transparent pixel with zero colour must also stay exactly zero.
  b.at(0, 1) = 0x00000000;
  b.at(1, 1) = 0x80123456;  // half opacity keeps its straight colour
  // The smallest non-zero alpha with a white colour must come back unchanged.
  b.at(2, 1) = 0x01FFFFFF;
  const std::string path = Path("nested/folder/pic.png");
  assetgen::WritePng(path, b);

  const assetgen::ReadPicture pic = assetgen::ReadPng(path);
  EXPECT_EQ(pic.colorType, assetgen::kPngRgba);
  EXPECT_EQ(pic.bitDepth, 8);
  ASSERT_EQ(pic.bitmap.width, 3);
  ASSERT_EQ(pic.bitmap.height, 2);
  EXPECT_EQ(pic.bitmap.argb, b.argb);

  // PNG chunk names in file order; gAMA, sRGB, iCCP and cHRM let a reader adjust colours, and PLTE
  // or tRNS would mean palette or keyed transparency instead of plain 8-bit RGBA.
  const auto chunks = assetgen::PngChunks(path);
  ASSERT_FALSE(chunks.empty());
  EXPECT_EQ(chunks.front(), "IHDR");
  EXPECT_EQ(chunks.back(), "IEND");
  for (const char* banned : {"gAMA", "sRGB", "iCCP", "cHRM", "PLTE", "tRNS"})
    EXPECT_EQ(std::count(chunks.begin(), chunks.end(), banned), 0) << banned;
}

// With the last argument false the file is plain RGB; opaque pixels, such as the air colour and
// solid black, must still read back identical.
TEST_F(PngFiles, RgbDropsTheAlphaChannelAndReadsOpaque) {
  assetgen::Bitmap b(2, 1);
  b.at(0, 0) = 0xFF87CEEB;
  b.at(1, 0) = 0xFF000000;
  const std::string path = Path("cells.png");
  assetgen::WritePng(path, b, false);
  const assetgen::ReadPicture pic = assetgen::ReadPng(path);
  EXPECT_EQ(pic.colorType, assetgen::kPngRgb);
  EXPECT_EQ(pic.bitmap.argb, b.argb);
}

// Cairo keeps premultiplied pixels, so ToBitmap must divide each colour by alpha. Half-transparent
// orange must read about 0x80FF8000, not a darkened colour.
TEST(Canvas, ToBitmapUnpremultipliesCairoPixels) {
  assetgen::Canvas canvas(4, 1);
  cairo_t* cr = canvas.cr();
  // SOURCE replaces the pixel instead of blending with the transparent surface, so exactly the set
  // colour at half alpha is stored.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 1.0, 0.5, 0.0, 0.5);
  cairo_rectangle(cr, 0, 0, 2, 1);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.2, 0.4, 0.6, 1.0);
  cairo_rectangle(cr, 2, 0, 1, 1);
  cairo_fill(cr);
  const assetgen::Bitmap b = canvas.ToBitmap();
  ASSERT_EQ(b.width, 4);
  auto channel = [](uint32_t p, int shift) { return int((p >> shift) & 0xFF); };
  const uint32_t half = b.at(0, 0);
  EXPECT_NEAR(channel(half, 24), 128, 1);
  EXPECT_NEAR(channel(half, 16), 255, 1);  // premultiplied this would read about 128
  EXPECT_NEAR(channel(half, 8), 128, 2);
  EXPECT_EQ(channel(half, 0), 0);
  // 0.2, 0.4 and 0.6 at full alpha become 0x33, 0x66 and 0x99.
  EXPECT_EQ(b.at(2, 0), 0xFF336699u);
  EXPECT_EQ(b.at(3, 0), 0u);  // untouched stays fully transparent
}

// Blit overwrites with the source values as they are, with no blending even at alpha 0x11, and
// drops source pixels that fall outside the target.
TEST(Bitmap, BlitReplacesPixelsAndClipsAtTheEdges) {
  assetgen::Bitmap dst(3, 3, 0xFF000000);
  const assetgen::Bitmap src(2, 2, 0x11223344);
  // At offset (2, -1) the source spans columns 2..3 and rows -1..0, so only source (0, 1) lands,
  // at target (2, 0).
  dst.Blit(src, 2, -1);  // only the bottom-left pixel of src lands inside
  EXPECT_EQ(dst.at(2, 0), 0x11223344u);
  EXPECT_EQ(std::count(dst.argb.begin(), dst.argb.end(), 0x11223344u), 1);
  // At (0, 1) all four source pixels fit, covering columns 0..1 of rows 1..2, and column 2 keeps
  // its black.
  dst.Blit(src, 0, 1);
  EXPECT_EQ(dst.at(0, 1), 0x11223344u);
  EXPECT_EQ(dst.at(1, 2), 0x11223344u);
  EXPECT_EQ(dst.at(2, 2), 0xFF000000u);
}

// The bytes hold a NUL, CR LF and 0xFF, so any text-mode translation or C-string cut would change
// them; the paths also need new folders and one has a space.
TEST_F(PngFiles, WriteReadAndCopyFilesByteForByte) {
  const std::string bytes("a\0b\r\n\xff", 6);
  assetgen::WriteFile(Path("x/y.bin"), bytes);
  EXPECT_EQ(assetgen::ReadFile(Path("x/y.bin")), bytes);
  assetgen::CopyFile(Path("x/y.bin"), Path("z/with space.bin"));
  EXPECT_EQ(assetgen::ReadFile(Path("z/with space.bin")), bytes);
}

// EXPECT_EXIT runs the call in a child process, which must exit with code 1 and print a message
// naming the file.
TEST(Fail, ReadingAMissingFileEndsWithItsName) {
  EXPECT_EXIT(assetgen::ReadFile("/nonexistent/quorvel/source.txt"), ::testing::ExitedWithCode(1),
              "assetgen: cannot read /nonexistent/quorvel/source.txt");
}

}  // namespace
