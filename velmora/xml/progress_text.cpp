// Reading the progress file, writing its text, and comparing the two.
#include "xml/progress_text.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "framework/messages.h"
#include "platform/text.h"
#include "xml/xml_reader.h"
#include "xml/xml_writer.h"

namespace velmora {

namespace {

// Every levelscore element below the node, in document order, but not one the file ends in the
// middle of: its id or score may be cut short. A walk with its own stack: a hostile file nests
// deeper than calls can go.
std::vector<const TXMLNode*> collectScores(const TXMLNode& top, const TXMLDocument& read) {
  using Children = platform::ObjectList<TXMLNode>::iterator;
  std::vector<const TXMLNode*> found;
  std::vector<Children> walk{top.children.begin()};
  const Children end;
  while (!walk.empty()) {
    if (walk.back() == end) {
      walk.pop_back();
      continue;
    }
    const std::shared_ptr<TXMLNode> element = *walk.back();
    ++walk.back();
    if (!element) continue;
    if (element->name == "levelscore" && element != read.cutOff) found.push_back(element.get());
    walk.push_back(element->children.begin());
  }
  return found;
}

}  // namespace

ProgressContent readProgress(platform::Stream& stream) {
  const TXMLDocument read = TXMLReader::Read(stream);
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
    entries = collectScores(*read.root, read);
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

std::string progressText(const ScoreMap& scores) {
  TXMLNode progress;
  progress.name = "progress";
  for (const auto& [id, entry] : scores) {
    if (!entry) continue;
    auto element = std::make_shared<TXMLNode>();
    element->name = "levelscore";
    element->setValue("id", entry->id);
    element->setValue("score", platform::IntToText(entry->score));
    element->setValue("playername", entry->playername);
    progress.children.AddLast(element);
  }
  return TXMLWriter::XMLText(progress, 0);
}

std::string damageOf(platform::Stream& stream, const std::string& bytes) {
  const ProgressContent content = readProgress(stream);
  if (!content.damage.empty()) return content.damage;
  // The reader forgives much (a lost quote, a misspelt name, junk after a number); what it made
  // of the file is only all the file says when the game would write the same bytes for it.
  ScoreMap read;
  for (const ReadScore& s : content.scores) {
    auto entry = std::make_shared<TLevelScore>();
    entry->id = s.id;
    entry->score = s.score;
    entry->playername = s.playername;
    read.Insert(s.id, std::move(entry));
  }
  const std::string own = progressText(read);
  if (own == bytes) return "";
  const auto differs = std::mismatch(bytes.begin(), bytes.end(), own.begin(), own.end()).first;
  const auto line = std::count(bytes.begin(), differs, '\n') + 1;
  return "line " + std::to_string(line) + " is not as the game writes it";
}

}  // namespace velmora
