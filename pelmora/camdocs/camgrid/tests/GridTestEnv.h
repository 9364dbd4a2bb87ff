#pragma once
// The grid tests' surroundings: a temporary settings file, hooks set per test and reset after
// it, and lookups of cells by column caption.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/camdocs/camgrid/CameraGridHosts.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabListAll.h"
#include "pelmora/camdocs/camgrid/MultiCameraTabListJd.h"
#include "pelmora/camdocs/camgrid/tests/GridFakeDoc.h"

namespace pelmora::grid_test {

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "tvx-camgrid-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    settings = folder + "/Pelmora.ini";
    CameraGridHosts& hosts = CurrentCameraGridHosts();
    hosts = CameraGridHosts{};
    hosts.settingsPath = [this] { return settings; };
  }
  void TearDown() override {
    grid.reset();
    CurrentCameraGridHosts() = CameraGridHosts{};
    std::filesystem::remove_all(folder);
  }

  // Makes the grid of a column set over the documents, in control mode unless told otherwise.
  template <typename Set = CMultiCameraTabListAll>
  Set& MakeGrid(const std::vector<CDevCtlDoc*>& docs, int controlMode = 1) {
    auto made = std::make_unique<Set>();
    made->SetControlMode(controlMode);
    made->SetDocuments(docs);
    made->resize(1200, 400);
    made->Create(nullptr, 1000);
    Set& result = *made;
    grid = std::move(made);
    return result;
  }

  void ShowKind(int kind) {
    const int tab = grid->GetTabOfPage(kind);
    ASSERT_GE(tab, 0) << "page kind " << kind;
    grid->Tabs()->setCurrentIndex(tab);
    grid->SelectPage(tab, 0);
  }

  int ColumnOf(const std::string& caption) const {
    for (int c = 0; c < grid->Grid()->columnCount(); ++c)
      if (grid->GetGridHeaderText(c) == caption) return c;
    return -1;
  }

  std::string Cell(int row, const std::string& caption) const {
    const int column = ColumnOf(caption);
    if (column < 0) return "<no column " + caption + ">";
    return grid->Grid()->GetItemText(row, column);
  }

  std::string folder;
  std::string settings;
  std::unique_ptr<CMultiCameraTabList> grid;
};

}  // namespace pelmora::grid_test
