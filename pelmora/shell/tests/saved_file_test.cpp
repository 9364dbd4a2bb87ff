// Opening a saved file: the 16-bit TIFF sequences are never opened, every other output type
// goes to the application's open operation unchanged, a refused file gives no document, and
// the main frame is not there before start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/shell/MainFrameAccess.h"
#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/ShellServices.h"

namespace pelmora {
namespace {

class RecordingOpener : public IDocumentOpener {
 public:
  bool OpenDocumentFile(const std::string& path) override {
    opened.push_back(path);
    return accept;
  }
  CLuvexDoc* DocumentOf(QMdiSubWindow*) const override { return document; }

  std::vector<std::string> opened;
  bool accept = true;
  CLuvexDoc* document = reinterpret_cast<CLuvexDoc*>(0x1000);  // never dereferenced
};

TEST(SavedFileOpening, SixteenBitTiffSequencesAreNeverOpened) {
  CQuorvelApp* app = CQuorvelApp::Get();
  ASSERT_NE(app, nullptr);
  auto opener = std::make_shared<RecordingOpener>();
  shellServices().documents = opener;
  EXPECT_EQ(GetMainFrame(), nullptr);  // start-up has not made the frame

  for (int type : {8, 9, 10}) EXPECT_EQ(app->OpenSavedFile("/saves/a_00000000.tif", type), nullptr);
  EXPECT_TRUE(opener->opened.empty());

  const int others[] = {7, 2, 1, 11, 3, 4, 0, -1, 12};
  for (int type : others)
    EXPECT_EQ(app->OpenSavedFile("/saves/b" + std::to_string(type), type), opener->document) << type;
  ASSERT_EQ(opener->opened.size(), std::size(others));
  EXPECT_EQ(opener->opened.front(), "/saves/b7");

  opener->accept = false;  // a name the open operation refuses
  EXPECT_EQ(app->OpenSavedFile("/saves/c.xyz", 1), nullptr);
  shellServices().documents.reset();
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("tvx-saved-" + std::to_string(::getpid()));
  fs::create_directories(root / "prog");
  ::setenv("TORMAVEX_REGISTRY_DIR", (root / "registry").c_str(), 1);
  pelmora::StartupConfig config;
  config.programFolder = (root / "prog").string() + "/";
  config.programName = "Pelmora";
  config.optionsPath = (root / "prog" / "Pelmora.ini").string();
  config.show = false;
  pelmora::CQuorvelApp app(argc, argv, config);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  fs::remove_all(root);
  return result;
}
