// A scratch progress file for the progress tests, and the scores in memory as one line.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "xml/progress.h"

namespace velmora::testsupport {

class ProgressFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    TLevelScore::levelscores.Clear();
    TProgressManager::progressfile = dir_.file("save/progress.xml");
  }
  void TearDown() override {
    TLevelScore::levelscores.Clear();
    TProgressManager::progressfile = "save/progress.xml";
  }
  std::string path() const { return TProgressManager::progressfile; }
  // The map as "id=score/name" in key order.
  static std::string scores() {
    std::string out;
    for (const auto& [id, entry] : TLevelScore::levelscores) {
      out += (out.empty() ? "" : " ") + id + "=" + std::to_string(entry->score) + "/" + entry->playername;
    }
    return out;
  }
  TempDir dir_;
};

}  // namespace velmora::testsupport
