// Reading and writing the progress file.
#include "xml/progress.h"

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

std::string folderOf(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  const size_t slash = mapped.find_last_of('/');
  return slash == std::string::npos ? std::string() : mapped.substr(0, slash);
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

  const std::string folder = folderOf(progressfile);
  if (!folder.empty()) platform::MakeDirectory(folder);
  const std::string temporary = progressfile + ".tmp";
  platform::Stream stream = platform::WriteFileChecked(temporary);
  if (!stream) return false;
  TXMLWriter::WriteXML(progress, stream, 0);
  if (stream.Close() && platform::ReplaceFile(temporary, progressfile)) return true;
  platform::DeleteFile(temporary);
  return false;
}

}  // namespace velmora
