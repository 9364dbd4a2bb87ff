// The catalogue's lists of opened windows (common/ui/testing/WindowCatalogue.h): each test lists
// the windows it opened in a list of its own, as ctest runs each test in a process of its own and
// several at once, and its next run replaces what its last run listed.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/ui/testing/WindowCatalogue.h"

namespace {

namespace fs = std::filesystem;

using pelmora::uitest::ExpectCatalogued;
using pelmora::uitest::OpenedList;
using pelmora::uitest::TextLanguage;

class ListedWindow : public QDialog {};

// The test output in a folder of these tests, shared by both of them, for as long as the test runs.
class ListsFolder {
 public:
  ListsFolder() {
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) kept_ = out;
    setenv("TORMAVEX_TEST_OUTPUT", (fs::temp_directory_path() / "tvx-catalogue-lists" / "out").c_str(), 1);
  }
  ~ListsFolder() {
    if (kept_.empty()) unsetenv("TORMAVEX_TEST_OUTPUT");
    else setenv("TORMAVEX_TEST_OUTPUT", kept_.c_str(), 1);
  }

 private:
  std::string kept_;
};

void OpenListed(const std::string& variant) {
  ListedWindow window;
  window.setWindowTitle(QStringLiteral("Listed"));
  window.resize(200, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ExpectCatalogued(window, typeid(ListedWindow), "lists", TextLanguage::kEnglish, variant, {});
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CatalogueLists, ATestListsEveryWindowItOpenedAndReplacesItsLastList) {
  ListsFolder folder;
  const fs::path list = OpenedList("lists", TextLanguage::kEnglish);
  EXPECT_NE(list.filename().string().find("-CatalogueLists.ATestListsEveryWindowItOpenedAndReplacesItsLastList-en.txt"),
            std::string::npos)
      << list;
  fs::create_directories(list.parent_path());
  std::ofstream(list) << "ListedWindow-left-by-the-last-run-en.png\twhole\n";
  OpenListed("one");
  OpenListed("two");
  EXPECT_EQ(ReadAll(list), "ListedWindow-one-en.png\twhole\nListedWindow-two-en.png\twhole\n");
}

TEST(CatalogueLists, AnotherTestKeepsAListOfItsOwn) {
  ListsFolder folder;
  const fs::path list = OpenedList("lists", TextLanguage::kEnglish);
  OpenListed("three");
  EXPECT_EQ(ReadAll(list), "ListedWindow-three-en.png\twhole\n");
  // The first test's list, where it ran before (in this process or another), keeps its windows.
  std::string first = list.filename().string();
  first.replace(first.find("AnotherTestKeepsAListOfItsOwn"), std::string("AnotherTestKeepsAListOfItsOwn").size(),
                "ATestListsEveryWindowItOpenedAndReplacesItsLastList");
  if (fs::exists(list.parent_path() / first)) EXPECT_EQ(ReadAll(list.parent_path() / first).find("three"), std::string::npos);
}

}  // namespace
