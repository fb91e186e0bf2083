// The menu pictures the build generates fit the places the screens give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pixmap.h"

namespace velmora {
namespace {

struct PictureCase {
  const char* file;
  int maxWidth, maxHeight;  // what the layout leaves room for
};

TEST(ShippedPictures, MenuPicturesFitTheirPlaces) {
  const std::vector<PictureCase> cases = {
      {"res/logo.png", 800, 600},          // centred on the screen
      {"res/vmlogo.png", 800, 190},        // centred on y 100, above the first button row at 195
      {"res/levelbutton.png", 200, 44},    // columns 200 apart, rows 45 apart
      {"res/leaveButton.png", 160, 60},    // centred on (720, 570)
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.file);
    const platform::Pixmap picture = platform::LoadPixmap(c.file);
    ASSERT_TRUE(picture) << picture.Error();
    EXPECT_LE(picture.Width(), c.maxWidth);
    EXPECT_LE(picture.Height(), c.maxHeight);
    // Drawn over white: the corners are see-through.
    EXPECT_EQ(picture.Read(0, 0) >> 24, 0u);
  }
  // A caption of 20 characters fits inside the level button's plate.
  EXPECT_GE(platform::LoadPixmap("res/levelbutton.png").Width(), 20 * 8 + 8);
}

}  // namespace
}  // namespace velmora
