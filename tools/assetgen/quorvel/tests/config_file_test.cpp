// The settings file's bytes: six of them, little-endian, in the order the game reads.
#include "config_file.h"

#include <gtest/gtest.h>

TEST(ConfigFile, SixLittleEndianBytesInFieldOrder) {
  EXPECT_EQ(quorvel_assets::ConfigFileBytes(800, 600, 0, 1), std::string("\x20\x03\x58\x02\x00\x01", 6));
  EXPECT_EQ(quorvel_assets::ConfigFileBytes(1366, 768, 32, 0), std::string("\x56\x05\x00\x03\x20\x00", 6));
}
