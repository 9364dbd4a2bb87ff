#pragma once
// A QV document bound to a controller whose camera is a table of parameter texts, in the
// states the setting texts depend on: connected with a recording in memory (the start),
// not connected, monochrome and with an empty memory.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"
#include "pelmora/camdocs/v5/tests/ScriptedV5Ctl.h"
#include "platform/window/MessageBox.h"

namespace camdocs_test {

template <typename Doc = pelmora::CZeloV5Doc>
class QvSettingsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(doc.OnNewDocument());
    doc.m_nNode = 1;
    doc.m_tableEntry.devType = "qv5 ";
    doc.BindController(nullptr, &ctl);
    cam().values[1502] = "READY";
    cam().values[3501] = "0";  // a recording in memory
  }
  ScriptedV5Manage& cam() { return *ctl.camera; }
  void Disconnect() { cam().connected = false; }
  void Monochrome() {
    doc.m_strColourKind = "BW";
    doc.m_strPlayFilter = "BW";
  }
  void EmptyMemory() { cam().values[3501] = "1"; }
  // The writes that reached the camera, in order.
  std::vector<std::pair<int, std::string>> Sets() const { return ctl.camera->sets; }
  void ClearSets() { cam().sets.clear(); }

  ScriptedV5Ctl ctl;
  Doc doc;
  platform::window::MessageBoxScript boxes;
};

using WriteList = std::vector<std::pair<int, std::string>>;

}  // namespace camdocs_test
