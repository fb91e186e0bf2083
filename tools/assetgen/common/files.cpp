// Small file helpers of the generators; every failure ends the generator with the file's name.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "assetgen.h"

namespace assetgen {

namespace fs = std::filesystem;

// Every helper ends through here. The process exits at once, so no caller runs on after a failure,
// and a partly written file is left as it is.
void Fail(const std::string& message) {
  std::cerr << "assetgen: " << message << "\n";
  std::exit(1);
}

void FailFile(const std::string& file, const std::string& reason) { Fail(file + ": " + reason); }

// An empty path does nothing. An existing folder is not an error, since create_directories then
// leaves ec clear.
void MakeDirs(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Fail("cannot create folder " + path + ": " + ec.message());
}

// A bare file name has an empty parent, so no folder is made.
static void MakeParentDirs(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) MakeDirs(parent.string());
}

// trunc replaces any earlier content. The check after close catches write or flush errors that the
// open check cannot see.
void WriteFile(const std::string& path, const std::string& bytes) {
  MakeParentDirs(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail("cannot write " + path);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.close();
  if (!out) Fail("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) Fail("cannot read " + path);
  return buffer.str();
}

// The whole file is held in memory, and the folders of `to` are created as needed.
void CopyFile(const std::string& from, const std::string& to) { WriteFile(to, ReadFile(from)); }

}  // namespace assetgen
