// Keeping the scores in memory, loading them, and saving them without ever losing the old file.
#include "xml/progress.h"

#include "framework/messages.h"
#include "platform/error.h"
#include "platform/stream.h"
#include "xml/progress_text.h"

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
  for (const ReadScore& s : readProgress(stream).scores) {
    TLevelScore::Create(s.id, s.score, s.playername);
  }
}

namespace {

// Names tried for a damaged progress file kept aside: .damaged, then .damaged2 and so on.
constexpr int MAX_KEPT_COPIES = 100;

// Why a step of a save failed, and the file it failed on.
struct Failure {
  std::string why, file;
};

std::string folderOf(const std::string& path) {
  const std::string mapped = platform::MapPath(path);
  const size_t slash = mapped.find_last_of('/');
  return slash == std::string::npos ? std::string() : mapped.substr(0, slash);
}

// What lies at the progress file's name before a save: nothing (no bytes), or a file read
// whole, with why it is not one the game wrote itself (empty when it is).
struct OldFile {
  std::string bytes;
  std::string damage;
};

// False when something lies there that cannot be read: it may hold all the player has, so no save
// may replace it.
bool readOldFile(const std::string& file, OldFile& old, Failure& failure) {
  platform::Stream stream = platform::ReadFile(file);
  if (!stream) {
    if (!platform::FileExists(file)) return true;
    failure = {stream.Error(), file};
    return false;
  }
  const int64_t size = stream.Size();
  old.bytes = stream.ReadBytes(static_cast<size_t>(size));
  if (static_cast<int64_t>(old.bytes.size()) != size) {
    failure = {"it cannot be read to its end", file};
    return false;
  }
  stream.Seek(0);
  old.damage = damageOf(stream, old.bytes);
  return true;
}

// Writes the bytes to a new file, closed and checked; on failure nothing of it is left.
bool writeWhole(const std::string& bytes, const std::string& file, Failure& failure) {
  platform::Stream stream = platform::WriteFileChecked(file);
  if (!stream) {
    failure = {stream.Error(), file};
    return false;
  }
  stream.WriteString(bytes);
  const std::string writeError = stream.Error();  // a failed write's reason, before closing
  if (stream.Close()) return true;
  failure = {writeError.empty() ? "the disk did not take it" : writeError, file};
  platform::DeleteFile(file);
  return false;
}

// A damaged progress file may still hold more than the game could read from it: before a save
// replaces it, a copy goes to the first free name (a copy with the same bytes kept earlier
// already does), put on disk whole before the save goes on. `keptAs` names where the bytes are
// kept, `made` the copy this call made (empty when an earlier copy holds them).
bool keepCopy(const std::string& file, const std::string& bytes, std::string& keptAs,
              std::string& made, Failure& failure) {
  for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
    const std::string name = file + ".damaged" + (n > 1 ? std::to_string(n) : std::string());
    if (platform::FileExists(name)) {
      std::string held;
      if (!platform::LoadBytes(name, held) || held != bytes) continue;
      keptAs = name;
      return true;
    }
    const std::string temporary = name + ".tmp";
    if (!writeWhole(bytes, temporary, failure)) return false;
    if (!platform::ReplaceFile(temporary, name, &failure.why, &failure.file)) {
      platform::DeleteFile(temporary);
      return false;
    }
    keptAs = made = name;
    return true;
  }
  failure = {"a damaged copy cannot be kept aside: " + std::to_string(MAX_KEPT_COPIES) +
                 " are kept already",
             file};
  return false;
}

// The new text goes to a temporary file beside the progress file first; only when it is whole
// is a damaged old file copied aside, and only then is the new one renamed over the old. Until
// that last step the old file stays at its name, whatever fails.
bool writeProgress(const std::string& text, const std::string& file, Failure& failure) {
  const std::string folder = folderOf(file);
  if (!folder.empty()) platform::MakeDirectory(folder);
  OldFile old;
  if (!readOldFile(file, old, failure)) return false;
  const std::string temporary = file + ".tmp";
  if (!writeWhole(text, temporary, failure)) return false;
  std::string keptAs, made;
  if (!old.damage.empty() && !keepCopy(file, old.bytes, keptAs, made, failure)) {
    platform::DeleteFile(temporary);
    return false;
  }
  if (!platform::ReplaceFile(temporary, file, &failure.why, &failure.file)) {
    platform::DeleteFile(temporary);
    if (!made.empty()) platform::DeleteFile(made);  // the old file is still there to be kept
    return false;
  }
  if (!old.damage.empty()) {
    warn(platform::FileError(file, old.damage + "; it is kept as " + platform::MapPath(keptAs)));
  }
  return true;
}

}  // namespace

bool TProgressManager::save() {
  Failure failure;
  if (writeProgress(progressText(TLevelScore::levelscores), progressfile, failure)) return true;
  // The win still counts for this run: the scores stay in memory. The line names the file that
  // failed, which may be a temporary one beside the progress file.
  warn(platform::FileError(failure.file, "cannot save the progress", failure.why) +
       "; the scores hold for this run only");
  return false;
}

}  // namespace velmora
