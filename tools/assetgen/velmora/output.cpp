// Writing the generated files into the run folder.
#include "groups.h"

namespace velgen {

void Output::picture(const std::string& file, const assetgen::Bitmap& bitmap) const {
  assetgen::WritePng(runDir + "/" + file, bitmap);
}

void Output::copy(const std::string& sourceName, const std::string& file) const {
  assetgen::CopyFile(source(sourceName), runDir + "/" + file);
}

}  // namespace velgen
