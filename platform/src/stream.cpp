// Files and streams over C stdio; every misuse ends the program with a message naming the file.
#include "platform/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"

namespace platform {

namespace {

// Wraps a path in double quotes for the messages that Need passes to Fatal.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

// Backslashes become forward slashes, so "data\sfx\a.ogg" opens "data/sfx/a.ogg". Every function
// here that touches the disk calls this first.
std::string MapPath(const std::string& path) {
  std::string mapped = path;
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

bool FileExists(const std::string& path) {
  struct stat info;
  // True for anything that exists at the path, folders included.
  return stat(MapPath(path).c_str(), &info) == 0;
}

// True if the folder was made or already exists. A plain file with that name gives false, because
// S_ISDIR fails.
bool MakeDirectory(const std::string& path) {
  const std::string mapped = MapPath(path);
  if (mkdir(mapped.c_str(), 0777) == 0) return true;
  struct stat info;
  return errno == EEXIST && stat(mapped.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DeleteFile(const std::string& path) {
  const std::string mapped = MapPath(path);
  // A file that is already gone counts as deleted.
  return unlink(mapped.c_str()) == 0 || errno == ENOENT;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string* error,
                 std::string* failed) {
  // Each failure goes through here: it sets whichever of error and failed were supplied (null ones
  // are skipped) and returns false, so every failure path is one return.
  const auto failedOn = [error, failed](const std::string& file, const char* why) {
    if (error) *error = why;
    if (failed) *failed = file;
    return false;
  };
  const std::string source = MapPath(from), target = MapPath(to);
  // On disk before the name moves: after a crash `to` never names a file whose data was lost.
  const int fd = open(source.c_str(), O_RDONLY);
  if (fd < 0) return failedOn(from, std::strerror(errno));
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return failedOn(from, "not a plain file");
  }
  if (fsync(fd) != 0) {
    const int why = errno;
    close(fd);
    return failedOn(from, std::strerror(why));
  }
  close(fd);
  // `from` was just read and put on disk: what stops the move is where it goes.
  if (std::rename(source.c_str(), target.c_str()) != 0) return failedOn(to, std::strerror(errno));
  // And the folder's new entry.
  const size_t slash = target.find_last_of('/');
  // The trailing slash is kept, so "save/a.dat" gives the folder "save/", and a bare "a.dat" gives
  // ".".
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  // The rename has already happened, so a folder that cannot be opened does not turn the replace
  // into a failure.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

void Stream::Closer::operator()(std::FILE* f) const { std::fclose(f); }

// Never fails outright: on error the Stream has no file and keeps the reason in error_, which Need
// later puts in its message.
Stream Stream::Open(const std::string& path, bool forWriting) {
  Stream s;
  s.path_ = MapPath(path);
  s.writing_ = forWriting;
  std::FILE* f = std::fopen(s.path_.c_str(), forWriting ? "wb" : "rb");
  if (!f) {
    s.error_ = std::strerror(errno);
    return s;
  }
  struct stat info;
  // fopen can open a folder for reading, so it is refused here and the stream stays without a
  // file.
  if (fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(f);
    s.error_ = "it is a folder";
    return s;
  }
  s.file_.reset(f);
  return s;
}

// The message depends on why: a stream that never opened or was closed gives error_, a read at end
// of file gives "Read past the end", and any other failure gives the generic "Cannot ...".
void Stream::Need(bool ok, const char* what) {
  if (ok) return;
  if (!file_) Fatal(std::string("Cannot ") + what + " file " + Quoted(path_) + ": " + error_);
  if (std::feof(file_.get())) Fatal("Read past the end of file " + Quoted(path_));
  Fatal(std::string("Cannot ") + what + " file " + Quoted(path_));
}

uint8_t Stream::ReadByte() {
  Need(file_ && !writing_, "read");
  const int c = std::getc(file_.get());
  Need(c != EOF, "read");
  return static_cast<uint8_t>(c);
}

uint16_t Stream::ReadShort() {
  // Little-endian: the bytes 0x34 then 0x12 give 0x1234.
  const uint16_t lo = ReadByte();
  const uint16_t hi = ReadByte();
  return static_cast<uint16_t>(lo | (hi << 8));
}

int32_t Stream::ReadInt() {
  uint32_t v = 0;
  for (int shift = 0; shift < 32; shift += 8) v |= static_cast<uint32_t>(ReadByte()) << shift;
  return static_cast<int32_t>(v);
}

float Stream::ReadFloat() {
  const uint32_t bits = static_cast<uint32_t>(ReadInt());
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string Stream::ReadLine() {
  Need(file_ && !writing_, "read");
  std::string line;
  std::FILE* f = file_.get();
  // Stops at a newline, a NUL byte or the end and drops every '\r', so "ab\r\n" gives "ab". At the
  // end it returns an empty string and does not stop the program.
  for (int c = std::getc(f); c != EOF && c != '\n' && c != 0; c = std::getc(f)) {
    if (c != '\r') line += static_cast<char>(c);
  }
  return line;
}

std::string Stream::ReadBytes(size_t count) {
  Need(file_ && !writing_, "read");
  // Clamps the request to what remains, and the result shrinks further if fread gets less.
  const int64_t left = Size() - Pos();
  if (left <= 0) return std::string();
  if (static_cast<uint64_t>(left) < count) count = static_cast<size_t>(left);
  std::string bytes(count, '\0');
  bytes.resize(std::fread(&bytes[0], 1, count, file_.get()));
  return bytes;
}

bool Stream::MayWrite() {
  // A checked stream that failed, or never opened, skips later writes without a word. An unchecked
  // stream with no file, or one opened for reading, ends the program in Need.
  if (checked_ && (failed_ || !file_)) return false;
  Need(file_ && writing_, "write to");
  return true;
}

void Stream::Wrote(bool ok) {
  if (ok) return;
  // Unchecked streams end the program here. Checked ones remember the first failure, so Close
  // returns false.
  if (!checked_) Need(false, "write to");
  failed_ = true;
  error_ = std::strerror(errno);
}

void Stream::WriteByte(uint8_t value) {
  if (MayWrite()) Wrote(std::fputc(value, file_.get()) != EOF);
}

void Stream::WriteShort(uint16_t value) {
  WriteByte(static_cast<uint8_t>(value));
  WriteByte(static_cast<uint8_t>(value >> 8));
}

void Stream::WriteInt(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) WriteByte(static_cast<uint8_t>(v >> shift));
}

void Stream::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteInt(static_cast<int32_t>(bits));
}

void Stream::WriteString(const std::string& text) {
  if (MayWrite()) Wrote(std::fwrite(text.data(), 1, text.size(), file_.get()) == text.size());
}

void Stream::WriteLine(const std::string& text) {
  WriteString(text);
  // Lines always end with CR LF.
  WriteString("\r\n");
}

bool Stream::Eof() { return Pos() >= Size(); }

int64_t Stream::Size() {
  Need(file_ != nullptr, "use");
  // Flushes first, so bytes still in stdio's buffer count toward the size.
  if (writing_) std::fflush(file_.get());
  struct stat info;
  Need(fstat(fileno(file_.get()), &info) == 0, "use");
  return static_cast<int64_t>(info.st_size);
}

int64_t Stream::Pos() {
  Need(file_ != nullptr, "use");
  const long pos = std::ftell(file_.get());
  Need(pos >= 0, "use");
  return pos;
}

void Stream::Seek(int64_t pos) {
  Need(file_ != nullptr, "use");
  Need(pos >= 0 && std::fseek(file_.get(), static_cast<long>(pos), SEEK_SET) == 0, "seek in");
}

bool Stream::Close() {
  if (!file_) return false;
  // release() leaves file_ empty, so a second Close returns false and any later use makes Need
  // stop the program with "it was closed".
  const bool ok = std::fclose(file_.release()) == 0 && !failed_;
  error_ = "it was closed";
  return ok;
}

Stream ReadFile(const std::string& path) { return Stream::Open(path, false); }
Stream WriteFile(const std::string& path) { return Stream::Open(path, true); }

// Write failures on this stream are recorded and reported by Close instead of ending the program;
// a failed open makes every write a no-op.
Stream WriteFileChecked(const std::string& path) {
  Stream s = Stream::Open(path, true);
  s.checked_ = true;
  return s;
}

bool LoadBytes(const std::string& path, std::string& bytes) {
  Stream s = ReadFile(path);
  if (!s) return false;
  // Returns false only when the file cannot be opened; after that it reads the whole file.
  bytes = s.ReadBytes(static_cast<size_t>(s.Size()));
  return true;
}

}  // namespace platform
