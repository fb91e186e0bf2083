// The data generator run as the build runs it, on sources whose level holds as many units as the
// game takes and one wave more: at the limit it writes the level, beyond it the build stops with
// one line naming the source file and line, and no wave list the game would refuse is written.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "assetgen.h"

namespace {
namespace fs = std::filesystem;

struct GeneratorRun {
  int status;
  std::string output;  // stdout and stderr
};

GeneratorRun Generate(const std::string& data, const std::string& out) {
  const std::string command = std::string(VOLTLINE_DATAGEN) + " '" + data + "' '" + out + "' '" +
                              data + "/font/LICENSE-DejaVu.txt' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  GeneratorRun run{-1, ""};
  if (!pipe) return run;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class WavesOfTenFullBatches : public testing::TestWithParam<int> {
 protected:
  WavesOfTenFullBatches()
      : folder_(fs::temp_directory_path() / ("voltline_datagen_" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::copy(VOLTLINE_DATA_DIR, folder_ / "data", fs::copy_options::recursive);
  }
  ~WavesOfTenFullBatches() override { fs::remove_all(folder_); }

  // Replaces the waves of map1 by `count` waves of ten batches of 10000 robots; returns the
  // source line of the last one.
  int WriteWaves(int count) const {
    const std::string path = (folder_ / "data/levels/map1.txt").string();
    std::string source = assetgen::ReadFile(path);
    const size_t first = source.find("\nwave ") + 1;
    size_t end = first;
    while (source.compare(end, 5, "wave ") == 0) end = source.find('\n', end) + 1;
    std::string wave = "wave 10000 robot";
    for (int b = 1; b < 10; ++b) wave += ", 10000 robot";
    std::string waves;
    for (int w = 0; w < count; ++w) waves += wave + "\n";
    source.replace(first, end - first, waves);
    assetgen::WriteFile(path, source);
    int line = 1;
    for (size_t i = 0; i < first; ++i) line += source[i] == '\n';
    return line + count - 1;
  }

  fs::path folder_;
};

TEST_P(WavesOfTenFullBatches, AreWrittenUpToTheUnitLimitOfALevel) {
  const int waves = GetParam();
  const int line = WriteWaves(waves);
  const GeneratorRun run = Generate((folder_ / "data").string(), (folder_ / "out").string());
  const fs::path written = folder_ / "out/level/map1/waves.txt";
  if (waves <= 10) {
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
    ASSERT_TRUE(fs::exists(written));
    EXPECT_EQ(assetgen::ReadFile(written.string()).substr(0, 6), std::to_string(waves) + "\n10\n");
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "assetgen: " + (folder_ / "data/levels/map1.txt").string() + ":" +
                              std::to_string(line) + ": wave 11 brings the level above 1000000 units\n");
    EXPECT_FALSE(fs::exists(written));
  }
}

INSTANTIATE_TEST_SUITE_P(Waves, WavesOfTenFullBatches, testing::Values(10, 11));

}  // namespace
