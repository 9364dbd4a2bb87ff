// "Open Data Cartridge" against the import server's stand-in, registered under the server's
// class name in the test's own registry store: the import opens the new recording, a cancel or
// a missing server ends with the main window enabled and nothing opened, a server error is told.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pelmora/mainframe/DataCartridgeImport.h"
#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "pelmora/shell/StringTable.h"
#include "platform/com/activation.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class DataCartridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("mainframe-cartridge-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "tapes");
    fs::create_directories(folder / "saves");
    cartridge = (folder / "tapes" / "scene.dat").string();
    std::ofstream(cartridge) << "dat";
    recorded = (folder / "saves" / "imported.pkv").string();
    setenv("TVX_CIF_STUB_LOG", (folder / "calls.txt").c_str(), 1);
    ASSERT_TRUE(platform::com::succeeded(platform::com::registerServerLibrary(TVX_CIF_STUB_SERVER)));

    h.lastCartridge = [this] { return last; };
    h.storeLastCartridge = [this](const std::string& folder) { last = folder; };
    h.saveFolder = [this] { return (folder / "saves").string(); };
    h.createServer = [](CCifToJdPkvdDriver& driver) { return driver.CreateDispatch(); };
    h.chooseCartridge = [this](const std::string& filter, const std::string& name, const std::string& start,
                               std::string& path) {
      asked.push_back("open " + filter + " " + name + " " + start);
      path = cartridge;
      return pickCartridge;
    };
    h.chooseRecordedFile = [this](const std::string& filter, const std::string& name, const std::string& extension,
                                  const std::string& start, std::string& path) {
      asked.push_back("save " + filter + " " + name + " " + extension + " " + start);
      path = recorded;
      return pickRecorded;
    };
    h.openDocument = [this](const std::string& path) {
      opened.push_back(path);
      return true;
    };
    h.showMessage = [this](const std::string& text) { messages.push_back(text); };
    h.showFinished = [this](const std::string& text) { finished.push_back(text); };
    h.beginWaitCursor = [this] { ++cursor; };
    h.endWaitCursor = [this] { --cursor; };
    h.enableMainWindow = [this] { ++enabled; };
  }
  void TearDown() override {
    platform::com::unregisterServerLibrary(TVX_CIF_STUB_SERVER);
    unsetenv("TVX_CIF_STUB_SCENE");
    unsetenv("TVX_CIF_STUB_CONVERT");
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string Calls() const {
    std::ifstream in(folder / "calls.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Whatever happened, the cursor is back and the main window enabled once.
  void ExpectCleanEnd() {
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(enabled, 1);
  }

  fs::path folder;
  std::string cartridge, recorded, last;
  bool pickCartridge = true, pickRecorded = true;
  DataCartridgeHosts h;
  std::vector<std::string> asked, opened, messages, finished;
  int cursor = 0, enabled = 0;
};

TEST_F(DataCartridgeTest, AnImportOpensTheNewRecordingAndSaysSoOnce) {
  setenv("TVX_CIF_STUB_SCENE", "1", 1);
  setenv("TVX_CIF_STUB_CONVERT", "1", 1);
  last = (folder / "tapes").string() + "/";
  EXPECT_EQ(RunOpenDataCartridge(h), DataCartridgeResult::Imported);
  EXPECT_EQ(asked, (std::vector<std::string>{
                       "open Image Data(*.dat)|*.dat|| imge.dat " + (folder / "tapes").string(),
                       "save PKVD File (*.pkv)|*.pkv|| untitiled.pkv pkv " + (folder / "saves").string()}));
  EXPECT_EQ(last, (folder / "tapes").string() + "/") << "the chosen file's folder is kept";
  EXPECT_EQ(Calls(), "SceneSelectDlg " + cartridge + " [][]\nCif2JdPkvdConv " + cartridge + " " + recorded + "\n");
  EXPECT_EQ(opened, std::vector<std::string>{recorded});
  // The end is told as an information, not as a failure.
  EXPECT_EQ(finished, std::vector<std::string>{"Format Conversion finished"});
  EXPECT_TRUE(messages.empty());
  ExpectCleanEnd();
}

TEST_F(DataCartridgeTest, CancelsAndFailuresOpenNothing) {
  struct Case {
    const char* what;
    const char* scene;
    const char* convert;
    bool pickCartridge, pickRecorded;
    DataCartridgeResult result;
  };
  const Case cases[] = {
      {"open dialog cancelled", "1", "1", false, true, DataCartridgeResult::Failed},
      {"scene selection cancelled", "0", "1", true, true, DataCartridgeResult::Failed},
      {"save dialog cancelled", "1", "1", true, false, DataCartridgeResult::Cancelled},
      {"conversion failed", "1", "0", true, true, DataCartridgeResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("TVX_CIF_STUB_SCENE", c.scene, 1);
    setenv("TVX_CIF_STUB_CONVERT", c.convert, 1);
    pickCartridge = c.pickCartridge, pickRecorded = c.pickRecorded;
    cursor = enabled = 0;
    EXPECT_EQ(RunOpenDataCartridge(h), c.result);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty()) << "the server tells its own failures";
    EXPECT_TRUE(finished.empty());
    ExpectCleanEnd();
  }
  EXPECT_FALSE(fs::exists(recorded));
}

TEST_F(DataCartridgeTest, AMissingServerEndsQuietlyAndAServerErrorIsTold) {
  platform::com::unregisterServerLibrary(TVX_CIF_STUB_SERVER);
  EXPECT_EQ(RunOpenDataCartridge(h), DataCartridgeResult::Failed);
  EXPECT_TRUE(asked.empty()) << "no dialog without the server";
  EXPECT_TRUE(messages.empty());
  ExpectCleanEnd();

  ASSERT_TRUE(platform::com::succeeded(platform::com::registerServerLibrary(TVX_CIF_STUB_SERVER)));
  setenv("TVX_CIF_STUB_SCENE", "fail", 1);
  cursor = enabled = 0;
  EXPECT_EQ(RunOpenDataCartridge(h), DataCartridgeResult::Failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].find("exception"), std::string::npos) << messages[0];
  EXPECT_NE(messages[0].find("cartridge unreadable"), std::string::npos) << messages[0];
  EXPECT_EQ(messages[0].find("ICifToJdPkvd"), std::string::npos) << messages[0];
  EXPECT_TRUE(opened.empty());
  ExpectCleanEnd();
}

TEST_F(DataCartridgeTest, TheOpenDialogStartsWhereTheLastCartridgeWas) {
  const std::string tapes = (folder / "tapes").string();
  EXPECT_EQ(CartridgeStartFolder(tapes + "/"), tapes);
  EXPECT_EQ(CartridgeStartFolder(tapes + "/scene.dat"), tapes);
  // A folder that is gone: the top of the mount that held it, which lies above it.
  const std::string gone = CartridgeStartFolder((folder / "gone" / "deeper").string() + "/");
  EXPECT_TRUE(fs::is_directory(gone));
  EXPECT_EQ(tapes.rfind(gone == "/" ? std::string("/") : gone + "/", 0), 0u) << gone;
  // Nothing stored, or nothing of it left: the top of the file system.
  EXPECT_EQ(CartridgeStartFolder(""), "/");
  // The first time (no cartridge chosen yet) the user's save folder.
  EXPECT_EQ(CartridgeStartFolder("", tapes), tapes);
  EXPECT_EQ(CartridgeStartFolder(tapes + "/scene.dat", "/elsewhere"), tapes);
  EXPECT_EQ(CartridgeStartFolder("nowhere/x.dat"), "/");
}

}  // namespace
}  // namespace pelmora
