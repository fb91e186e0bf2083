#include "framework/program_settings.h"

#include "platform/stream.h"
#include "platform/text.h"
#include "xml/xml_reader.h"

namespace velmora {

int TProgramSettings::GFX_WIDTH_NATIVE = 0;
int TProgramSettings::GFX_HEIGHT_NATIVE = 0;
bool TProgramSettings::GFX_WINDOWED = false;
std::string TProgramSettings::PLAYERNAME;
std::shared_ptr<TView> TProgramSettings::startview;

namespace {

// Without usable settings the game still has to come up somewhere sensible.
void useDefaultDisplay() {
  TProgramSettings::GFX_WIDTH_NATIVE = TProgramSettings::GFX_WIDTH;
  TProgramSettings::GFX_HEIGHT_NATIVE = TProgramSettings::GFX_HEIGHT;
  TProgramSettings::GFX_WINDOWED = true;
}

}  // namespace

void loadProgramSettings(const std::string& path) {
  platform::Stream stream = platform::ReadFile(path);
  if (!stream) {
    useDefaultDisplay();
    TProgramSettings::PLAYERNAME.clear();
    return;
  }
  // The document node also when the file was cut off before its last end tag.
  const std::shared_ptr<TXMLNode> document = TXMLReader::ReadXMLDocument(stream);
  stream.Close();

  const std::shared_ptr<TXMLNode> program = document->children.First();
  if (program && program->name == "program") {
    TProgramSettings::GFX_WIDTH_NATIVE = platform::TextToInt(program->getValue("gfxwidth"));
    TProgramSettings::GFX_HEIGHT_NATIVE = platform::TextToInt(program->getValue("gfxheight"));
    TProgramSettings::GFX_WINDOWED = platform::TextToInt(program->getValue("fullscreen")) == 0;
    TProgramSettings::PLAYERNAME = program->getValue("playername");
  }
  if (TProgramSettings::GFX_WIDTH_NATIVE <= 0 || TProgramSettings::GFX_HEIGHT_NATIVE <= 0) {
    useDefaultDisplay();
  }
}

}  // namespace velmora
