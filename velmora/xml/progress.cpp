// Reading and writing the progress file.
#include "xml/progress.h"

#include <climits>
#include <vector>

#include "framework/messages.h"
#include "platform/error.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace velmora {

platform::OrderedMap<std::shared_ptr<TLevelScore>> TLevelScore::levelscores;
std::string TProgressManager::progressfile = "save/progress.xml";

std::shared_ptr<TLevelScore> TLevelScore::Create(const std::string& id, int score,
                                                 const std::string& playername) {
  auto entry = std::make_shared<TLevelScore>();
  entry->id = id;
  entry->score = score;
  entry->playername = playername;
  levelscores.Insert(id, entry);
  return entry;
}

std::shared_ptr<TLevelScore> TLevelScore::get(const std::string& id) {
  return levelscores.ValueForKey(id);
}

namespace {

struct ReadScore {
  std::string id;
  int score = 0;
  std::string playername;
};

// What a progress file holds: the scores that count, and why the file is not one the game
// wrote (empty when it is).
struct ProgressContent {
  std::vector<ReadScore> scores;
  std::string damage;
};

// Every levelscore element below the node, in document order, but not one the file ends in the
// middle of: its id or score may be cut short.
void collectScores(const TXMLNode& node, const TXMLDocument& read,
                   std::vector<const TXMLNode*>& found) {
  for (const auto& element : node.children) {
    if (!element) continue;
    if (element->name == "levelscore" && element != read.cutOff) found.push_back(element.get());
    collectScores(*element, read, found);
  }
}

ProgressContent readProgress(platform::Stream& stream) {
  const TXMLDocument read = TXMLReader::Read(stream);
  stream.Close();
  ProgressContent content;
  const std::shared_ptr<TXMLNode> top = read.root->children.First();
  if (!read.closesAsOne()) {
    content.damage = "its elements do not close as one document";
  } else if (!top || top->name != "progress") {
    content.damage = "holds no progress element";
  } else if (read.root->children.Count() > 1) {
    content.damage = "holds elements after its progress element";
  }

  // As written, the entries are the first element's levelscore children. In a damaged file the
  // nesting may be wrong (an entry left open takes the next one in), so every entry found counts.
  std::vector<const TXMLNode*> entries;
  if (content.damage.empty()) {
    for (const auto& element : top->children) {
      if (element && element->name == "levelscore") entries.push_back(element.get());
    }
  } else {
    collectScores(*read.root, read, entries);
  }
  for (const TXMLNode* element : entries) {
    ReadScore s{element->getValue("id"), 0, element->getValue("playername")};
    // Never wrapped into another number: a score beyond an int keeps the nearest one it holds,
    // and the file counts as damaged, so that a save keeps the original aside.
    const std::string text = element->getValue("score");
    long long value = 0;
    const bool whole = platform::TextToLongChecked(text, value);
    const bool fits = whole && value >= INT_MIN && value <= INT_MAX;
    s.score = static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
    if (!fits && content.damage.empty()) {
      content.damage = "level " + quotedText(s.id) + ": score " + quotedText(text) +
                       " lies outside " + std::to_string(INT_MIN) + " to " +
                       std::to_string(INT_MAX);
    }
    content.scores.push_back(std::move(s));
  }
  return content;
}

}  // namespace

void TProgressManager::Load() {
  platform::Stream stream = platform::ReadFile(progressfile);
  if (!stream) return;
  for (const ReadScore& s : readProgress(stream).scores) {
    TLevelScore::Create(s.id, s.score, s.playername);
  }
}

namespace {

// Names tried for a damaged progress file kept aside: .damaged, then .damaged2 and so on.
constexpr int MAX_KEPT_COPIES = 100;

std::string folderOf(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  const size_t slash = mapped.find_last_of('/');
  return slash == std::string::npos ? std::string() : mapped.substr(0, slash);
}

// Why the file is not one the game wrote and could write over (empty when it is, or when it
// cannot be read at all: then there is nothing to keep), with its bytes.
std::string damageOf(const std::string& path, std::string& bytes) {
  if (!platform::LoadBytes(path, bytes)) return "";  // none, or a folder: nothing to keep
  platform::Stream stream = platform::ReadFile(path);
  if (!stream) return "";
  return readProgress(stream).damage;
}

// A damaged progress file may still hold more than the game could read from it: before a save
// writes over it, it moves aside to the first free name (a copy with the same bytes kept
// earlier already does), and the player is told why and where it went. False, with the reason
// and the file it failed on, when it could not be kept; the save must not go on then.
bool keepDamagedFileAside(const std::string& file, std::string& why, std::string& failed) {
  std::string bytes;
  const std::string damage = damageOf(file, bytes);
  if (damage.empty()) return true;
  for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
    const std::string kept = file + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
    std::string keptBytes;
    const bool taken = platform::FileExists(kept);
    if (taken && !(platform::LoadBytes(kept, keptBytes) && keptBytes == bytes)) continue;
    if (!taken && !platform::ReplaceFile(file, kept, &why, &failed)) return false;
    warn(platform::FileError(file, damage + "; it is kept as " + platform::MapPath(kept)));
    return true;
  }
  why = "a damaged copy cannot be kept aside: " + std::to_string(MAX_KEPT_COPIES) +
        " are kept already";
  failed = file;
  return false;
}

// Writes the tree to a temporary file beside the progress file and swaps it in; false with the
// reason and the file that failed when any step fails, the old file then unchanged.
bool writeProgress(const TXMLNode& progress, const std::string& file, std::string& why,
                   std::string& failed) {
  const std::string folder = folderOf(file);
  if (!folder.empty()) platform::MakeDirectory(folder);
  if (!keepDamagedFileAside(file, why, failed)) return false;
  const std::string temporary = file + ".tmp";
  platform::Stream stream = platform::WriteFileChecked(temporary);
  if (!stream) {
    why = stream.Error();
    failed = temporary;
    return false;
  }
  TXMLWriter::WriteXML(progress, stream, 0);
  const std::string writeError = stream.Error();  // a failed write's reason, before closing
  if (!stream.Close()) {
    why = writeError.empty() ? "the disk did not take it" : writeError;
    failed = temporary;
  } else if (platform::ReplaceFile(temporary, file, &why, &failed)) {
    return true;
  }
  platform::DeleteFile(temporary);
  return false;
}

}  // namespace

bool TProgressManager::save() {
  TXMLNode progress;
  progress.name = "progress";
  for (const auto& [id, entry] : TLevelScore::levelscores) {
    if (!entry) continue;
    auto element = std::make_shared<TXMLNode>();
    element->name = "levelscore";
    element->setValue("id", entry->id);
    element->setValue("score", platform::IntToText(entry->score));
    element->setValue("playername", entry->playername);
    progress.children.AddLast(element);
  }

  std::string why, failed;
  if (writeProgress(progress, progressfile, why, failed)) return true;
  // The win still counts for this run: the scores stay in memory. The line names the file that
  // failed, which may be the temporary one beside the progress file.
  warn(platform::FileError(failed, "cannot save the progress", why) +
       "; the scores hold for this run only");
  return false;
}

}  // namespace velmora
