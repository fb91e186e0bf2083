// Reading and writing the progress file.
#include "xml/progress.h"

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

void TProgressManager::Load() {
  platform::Stream stream = platform::ReadFile(progressfile);
  if (!stream) return;
  // The document node: a file cut off before its last end tag still gives its entries.
  const std::shared_ptr<TXMLNode> document = TXMLReader::ReadXMLDocument(stream);
  stream.Close();
  const std::shared_ptr<TXMLNode> top = document->children.First();
  if (!top) return;
  for (const auto& element : top->children) {
    if (!element || element->name != "levelscore") continue;
    TLevelScore::Create(element->getValue("id"), platform::TextToInt(element->getValue("score")),
                        element->getValue("playername"));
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

// True when the file can be read and its first element is not "progress": a damaged progress
// file (a broken first line, a declaration first, empty, binary bytes) or some other file.
bool holdsNoProgress(const std::string& path, std::string& bytes) {
  if (!platform::LoadBytes(path, bytes)) return false;  // none, or a folder: nothing to keep
  platform::Stream stream = platform::ReadFile(path);
  if (!stream) return false;
  const std::shared_ptr<TXMLNode> top = TXMLReader::ReadXMLDocument(stream)->children.First();
  return !top || top->name != "progress";
}

// A progress file without a progress element may still be all a player has: before a save
// writes over it, it moves aside to the first free name (a copy with the same bytes kept
// earlier already does), and the player is told where it went. False, with the reason and the
// file it failed on, when it could not be kept; the save must not go on then.
bool keepDamagedFileAside(const std::string& file, std::string& why, std::string& failed) {
  std::string bytes;
  if (!holdsNoProgress(file, bytes)) return true;
  for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
    const std::string kept = file + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
    std::string keptBytes;
    const bool taken = platform::FileExists(kept);
    if (taken && !(platform::LoadBytes(kept, keptBytes) && keptBytes == bytes)) continue;
    if (!taken && !platform::ReplaceFile(file, kept, &why, &failed)) return false;
    warn(platform::FileError(file, "holds no progress element; it is kept as " +
                                       platform::MapPath(kept)));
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
