// Numbered image sequences: the name pattern and both sort orders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

#include "lkb/core/SequenceList.h"

namespace lkb {
namespace {

class SequenceListTest : public ::testing::Test {
 protected:
  SequenceListTest()
      : dir(std::filesystem::temp_directory_path() / ("lkb-seq-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~SequenceListTest() override { std::filesystem::remove_all(dir); }
  void touch(std::initializer_list<const char*> names) {
    for (const char* n : names) std::ofstream(dir / n) << "x";
  }
  std::vector<std::string> names(const std::vector<std::filesystem::path>& list) {
    std::vector<std::string> out;
    for (const auto& p : list) out.push_back(p.filename().string());
    return out;
  }
  std::filesystem::path dir;
};

TEST_F(SequenceListTest, SignedNumbersSortNumerically) {
  touch({"a-0002.tif", "a-0001.tif", "a+0000.tif", "a+0001.tif", "other.tif", "a-0001.jpg"});
  EXPECT_EQ(names(buildSequenceList(dir / "a+0000.tif")),
            (std::vector<std::string>{"a-0002.tif", "a-0001.tif", "a+0000.tif", "a+0001.tif"}));
}

TEST_F(SequenceListTest, UnderscoreSortsByName) {
  touch({"b_10.jpg", "b_9.jpg"});
  EXPECT_EQ(names(buildSequenceList(dir / "b_9.jpg")), (std::vector<std::string>{"b_10.jpg", "b_9.jpg"}));
}

TEST_F(SequenceListTest, Refusals) {
  touch({"plain.bmp", "c-1.bmp", "c_2.bmp"});
  EXPECT_THROW(buildSequenceList(dir / "plain.bmp"), SequenceError);    // no trailing number
  EXPECT_THROW(buildSequenceList(dir / "missing-1.bmp"), SequenceError);
  EXPECT_THROW(buildSequenceList(dir / "c-1.bmp"), SequenceError);      // "_" in a numeric sort
  touch({"d-99999999999999999999999.bmp"});
  EXPECT_THROW(buildSequenceList(dir / "d-99999999999999999999999.bmp"), SequenceError);
}

}  // namespace
}  // namespace lkb
