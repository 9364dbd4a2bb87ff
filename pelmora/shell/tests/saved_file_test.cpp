// Opening a saved file: the 16-bit TIFF sequences are never opened, every other output type
// goes to the application's open operation unchanged, a refused file gives no document, and
// the main frame is not there before start-up.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/shell/MainFrame.h"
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

// Opens each file as a child window of the frame's MDI area, as the document framework does.
class ChildOpener : public IDocumentOpener {
 public:
  explicit ChildOpener(QMdiArea* area) : area_(area) {}
  bool OpenDocumentFile(const std::string&) override {
    child = area_->addSubWindow(new QWidget);
    child->show();
    area_->setActiveSubWindow(child);
    return true;
  }
  CLuvexDoc* DocumentOf(QMdiSubWindow* window) const override {
    return window && window == child ? document : nullptr;
  }

  QMdiSubWindow* child = nullptr;
  CLuvexDoc* document = reinterpret_cast<CLuvexDoc*>(0x2000);  // never dereferenced

 private:
  QMdiArea* area_;
};

TEST(SavedFileOpening, TheOpenedDocumentComesBackWhileAnotherWindowHasTheFocus) {
  CQuorvelApp* app = CQuorvelApp::Get();
  ASSERT_TRUE(app->InitInstance());
  CMainFrame* frame = GetMainFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame, app->MainFrame());
  ASSERT_NE(frame->MdiArea(), nullptr);
  auto opener = std::make_shared<ChildOpener>(frame->MdiArea());
  shellServices().documents = opener;

  // A save ends while a dialog or another program is the active window: the new child is the
  // frame's current one, though not an active window.
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  ASSERT_FALSE(frame->isActiveWindow());
  EXPECT_EQ(app->OpenSavedFile("/saves/d_00000000.bmp", 3), opener->document);

  shellServices().documents.reset();
  app->ExitInstance();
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
