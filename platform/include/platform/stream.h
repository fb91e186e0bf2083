// Files and streams. Paths are relative to the working directory; "\" is mapped to "/".
// Opening never fails loudly: a stream that could not be opened tests false and remembers why.
// Reading from or writing to such a stream, or reading past the end, ends the program with Fatal
// naming the file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace platform {

// "\" -> "/".
std::string MapPath(const std::string& path);
bool FileExists(const std::string& path);
bool MakeDirectory(const std::string& path);
// Delete a file; true when it is gone afterwards (also when there was none).
bool DeleteFile(const std::string& path);

// Replace the file `to` by the file `from` in one step: `from` is flushed to disk and renamed
// over `to`, so that `to` holds its old content or the whole new one, never a mix, even when the
// program or the machine stops half way. False when it cannot be done; `to` is then unchanged,
// `error`, when given, says why, and `failed`, when given, names the file it failed on: `from`
// when it cannot be read or put on disk, else `to`.
bool ReplaceFile(const std::string& from, const std::string& to, std::string* error = nullptr,
                 std::string* failed = nullptr);

class Stream {
 public:
  Stream() = default;
  explicit operator bool() const { return file_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

  uint8_t ReadByte();
  uint16_t ReadShort();   // little-endian
  int32_t ReadInt();      // little-endian
  float ReadFloat();
  // One byte a character; ends at LF, NUL or end of file; every CR dropped. "" at end of file.
  std::string ReadLine();
  // Up to `count` raw bytes; fewer at the end of the file.
  std::string ReadBytes(size_t count);

  void WriteByte(uint8_t value);
  void WriteShort(uint16_t value);
  void WriteInt(int32_t value);
  void WriteFloat(float value);
  void WriteString(const std::string& text);  // the characters, nothing added
  void WriteLine(const std::string& text);    // the characters, then CR LF

  bool Eof();        // position == size
  int64_t Size();
  int64_t Pos();
  void Seek(int64_t pos);
  // Close now; false if buffered writes could not be completed (or, for a checked stream, if
  // any write failed). Also done by the destructor.
  bool Close();

  static Stream Open(const std::string& path, bool forWriting);

 private:
  friend Stream WriteFileChecked(const std::string& path);
  struct Closer { void operator()(std::FILE* f) const; };
  void Need(bool ok, const char* what);
  bool MayWrite();
  void Wrote(bool ok);
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_, error_;
  bool writing_ = false;
  bool checked_ = false;  // a failed write is remembered instead of ending the program
  bool failed_ = false;
};

Stream ReadFile(const std::string& path);   // open for reading
Stream WriteFile(const std::string& path);  // create or truncate for writing
// Create or truncate for writing where a failure must not end the program: a write that fails
// (or any write to a stream that could not be opened) is remembered, later writes do nothing and
// Close returns false. For files that must never be lost: write a temporary file this way, then
// ReplaceFile it over the real one.
Stream WriteFileChecked(const std::string& path);

// Whole file as bytes; false when it cannot be read.
bool LoadBytes(const std::string& path, std::string& bytes);

}  // namespace platform
