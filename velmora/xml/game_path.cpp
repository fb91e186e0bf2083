// The check that a path from a data file stays inside the game's folder.
#include "xml/game_path.h"

#include "platform/stream.h"

namespace velmora {

bool isGamePath(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  if (mapped.empty() || mapped.front() == '/') return false;
  size_t begin = 0;
  while (begin <= mapped.size()) {
    const size_t end = mapped.find('/', begin);
    const size_t stop = end == std::string::npos ? mapped.size() : end;
    if (mapped.compare(begin, stop - begin, "..") == 0) return false;
    if (end == std::string::npos) break;
    begin = end + 1;
  }
  return true;
}

}  // namespace velmora
