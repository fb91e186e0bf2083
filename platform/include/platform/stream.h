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
  // Close now; false if buffered writes could not be completed. Also done by the destructor.
  bool Close();

  static Stream Open(const std::string& path, bool forWriting);

 private:
  struct Closer { void operator()(std::FILE* f) const; };
  void Need(bool ok, const char* what);
  std::unique_ptr<std::FILE, Closer> file_;
  std::string path_, error_;
  bool writing_ = false;
};

Stream ReadFile(const std::string& path);   // open for reading
Stream WriteFile(const std::string& path);  // create or truncate for writing

// Whole file as bytes; false when it cannot be read.
bool LoadBytes(const std::string& path, std::string& bytes);

}  // namespace platform
