// Level files written by tests: a scratch folder inside the run folder (level files may name
// only relative paths inside the game's folder), map pictures written from a text grid with the
// exact map colours, and any other PNG.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "assetgen.h"

namespace velmora::testworld {

// A picture written the way the generator writes the game's own.
inline void WritePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& argb) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  assetgen::Bitmap picture(width, height);
  picture.argb = argb;
  assetgen::WritePng(path, picture);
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
// game's data files name their files. Each folder sits directly in the run folder: test
// processes run side by side there, and a shared parent that one of them removes when it looks
// empty can vanish between another's creating it and creating its own folder inside.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    path_ = "test-scratch-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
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
