// voltline_musicgen DATA_DIR OUT_DIR
// Renders the three music scores of DATA_DIR/music and encodes them as OUT_DIR/sfx/music1.ogg
// to music3.ogg.
#include <future>
#include <string>
#include <vector>

#include "assetgen.h"
#include "music_score.h"
#include "source_text.h"
#include "synth.h"

int main(int argc, char** argv) {
  if (argc != 3) assetgen::Fail("usage: voltline_musicgen DATA_DIR OUT_DIR");
  const std::string data = argv[1], out = argv[2];
  // Half the CD rate halves the encoder's time, which dominates the build of the music, and
  // still carries the hats.
  const int rate = 22050;
  const std::vector<std::string> names{"music1", "music2", "music3"};
  std::vector<voltgen::Score> scores;
  try {
    for (const std::string& name : names) {
      const std::string path = data + "/music/" + name + ".txt";
      scores.push_back(voltgen::ParseScore(assetgen::ReadFile(path), path));
    }
  } catch (const voltgen::SourceError& e) {
    voltgen::ExitRefusing(e);
  }
  // The tracks are independent: render and encode them side by side.
  std::vector<std::future<void>> jobs;
  for (size_t i = 0; i < names.size(); ++i)
    jobs.push_back(std::async(std::launch::async, [&, i] {
      assetgen::WriteOgg(out + "/sfx/" + names[i] + ".ogg", voltgen::RenderSong(scores[i], rate), rate, 0.3f);
    }));
  for (std::future<void>& job : jobs) job.get();
  return 0;
}
