// Level files written by tests: a scratch folder inside the run folder (level files may name
// only relative paths inside the game's folder), map pictures written from a text grid with the
// exact map colours, and any other PNG.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace velmora::testworld {

inline void WritePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    FAIL() << "cannot write " << path;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * static_cast<size_t>(width) +
                              static_cast<size_t>(x)];
      row[static_cast<size_t>(x) * 4 + 0] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 4 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 4 + 2] = static_cast<png_byte>(p);
      row[static_cast<size_t>(x) * 4 + 3] = static_cast<png_byte>(p >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// The exact map colour of a grid character ('#' way, '+' maze field, 'o' slot, '.' ground).
inline uint32_t MapColor(char c) {
  switch (c) {
    case '#': return 0xFFFFFFFF;
    case '+': return 0xFF7F7F7F;
    case 'o': return 0xFF007F00;
    default: return 0xFF000000;
  }
}

// A folder inside the run folder, removed with everything in it. path() is relative, as the
// game's data files name their files.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = "test-scratch/world-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    std::filesystem::remove("test-scratch", ignored);  // only once it is empty
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

  // Writes a text file and returns its relative path.
  std::string text(const std::string& name, const std::string& content) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << content;
    return file(name);
  }
  std::string bytes(const std::string& name, const std::string& content) const {
    return text(name, content);
  }
  // Writes a map picture from rows of grid characters and returns its relative path.
  std::string map(const std::string& name, const std::vector<std::string>& rows) const {
    const int height = static_cast<int>(rows.size());
    const int width = height > 0 ? static_cast<int>(rows[0].size()) : 0;
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows) {
      for (const char c : row) pixels.push_back(MapColor(c));
    }
    WritePng(file(name), width, height, pixels);
    return file(name);
  }

 private:
  std::string path_;
};

}  // namespace velmora::testworld
