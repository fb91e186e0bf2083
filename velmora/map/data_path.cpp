// Checking and normalising the paths that data files name.
#include "map/data_path.h"

#include <vector>

#include "platform/stream.h"

namespace velmora {

namespace {

std::vector<std::string> Segments(const std::string& path) {
  std::vector<std::string> segments;
  std::string segment;
  for (const char c : platform::MapPath(path) + "/") {
    if (c != '/') {
      segment += c;
      continue;
    }
    if (!segment.empty() && segment != ".") segments.push_back(segment);
    segment.clear();
  }
  return segments;
}

}  // namespace

bool IsGameFolderPath(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  if (mapped.empty() || mapped[0] == '/') return false;
  // A drive letter ("C:") would leave the folder on the systems that know them.
  if (mapped.size() >= 2 && mapped[1] == ':') return false;
  const std::vector<std::string> segments = Segments(mapped);
  if (segments.empty()) return false;
  for (const std::string& segment : segments) {
    if (segment == "..") return false;
  }
  return true;
}

std::string NormalisedGamePath(const std::string& path) {
  std::string normalised = platform::MapPath(path).rfind('/', 0) == 0 ? "/" : "";
  const std::vector<std::string> segments = Segments(path);
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) normalised += '/';
    normalised += segments[i];
  }
  return normalised;
}

}  // namespace velmora
