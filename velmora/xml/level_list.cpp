// Reading the level list.
#include "xml/level_list.h"

#include "framework/messages.h"
#include "platform/error.h"
#include "platform/stream.h"
#include "xml/game_path.h"
#include "xml/xml_reader.h"

namespace velmora {

platform::ObjectList<TLevelEntry> TLevelEntry::list;

void TLevelEntry::Init() {
  list.Clear();
  platform::Stream stream = platform::ReadFile(LEVELLIST_FILE);
  if (!stream) {
    platform::Fatal(std::string(LEVELLIST_FILE) + ": cannot read the level list: " + stream.Error());
  }
  const TXMLDocument read = TXMLReader::Read(stream);
  stream.Close();
  const std::shared_ptr<TXMLNode> top = read.root->children.First();
  if (!top) platform::Fatal(std::string(LEVELLIST_FILE) + ": the level list holds no element");
  // A list cut off or with an element left open may have put entries where none is looked for:
  // a selection showing some levels but not others would only puzzle the player.
  if (!read.closesAsOne()) {
    platform::Fatal(std::string(LEVELLIST_FILE) +
                    ": the level list cannot be read: its elements do not close as one document");
  }
  int number = 0;
  for (const auto& element : top->children) {
    if (!element || element->name != "levelentry") continue;
    ++number;
    const std::string id = element->getValue("id");
    const std::string file = element->getValue("file");
    const auto entry = Create(id, element->getValue("name"), file, element->getValue("pre"));
    if (isGamePath(file)) continue;
    entry->playable = false;
    const std::string problem =
        file.empty() ? std::string("no level file")
                     : "level file " + quotedText(file) +
                           " is not a relative path inside the game's folder";
    // Named by its place too: an entry may lack an id as well.
    warn(platform::FileError(LEVELLIST_FILE, "entry " + std::to_string(number) + " (id " +
                                                 quotedText(id) + "): " + problem +
                                                 "; the level is shown locked"));
  }
  if (number == 0) {
    platform::Fatal(std::string(LEVELLIST_FILE) + ": the level list names no level (no " +
                    "levelentry element in its first element " + quotedText(top->name) + ")");
  }
}

std::shared_ptr<TLevelEntry> TLevelEntry::Create(const std::string& id, const std::string& name,
                                                 const std::string& file, const std::string& pre) {
  auto entry = std::make_shared<TLevelEntry>();
  entry->id = id;
  entry->name = name;
  entry->file = file;
  entry->pre = pre;
  list.AddLast(entry);
  return entry;
}

}  // namespace velmora
