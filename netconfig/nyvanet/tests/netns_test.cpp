// Nyvanet on adapters of its own: the test program runs in a network namespace it makes before
// anything else, with a pair of virtual Ethernet adapters whose MTU the system set to 1400. The
// dialog is worked with the mouse and the keyboard: a first run ticks cam0 (acknowledgement value
// and MTU in the registry store, the MTU on the adapter, the backup file, the NIC list), a second
// shows it ticked and unticks it, which gives the adapter the system's MTU back and removes the
// values. Without the right to make a namespace the tests are skipped.
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "netconfig/adapters/AdapterMap.h"
#include "netconfig/nyvanet/BackupFile.h"
#include "netconfig/nyvanet/DlgNicSelect.h"
#include "netconfig/nyvanet/InterfaceMtu.h"
#include "netconfig/nyvanet/NyvanetApp.h"
#include "netconfig/nyvanet/Strings.h"
#include "netconfig/portalis/BoardTable.h"
#include "platform/registry/registry.h"
#include "platform/services/RunTool.h"
#include "platform/testing/PrivateNamespaces.h"
#include "platform/window/MessageBox.h"

namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;

// Why the namespace could not be made; empty when the program runs in one of its own.
std::string& NamespaceRefusal() {
  static std::string refusal;
  return refusal;
}

// A network namespace of its own with a mount namespace whose /sys shows the new network
// namespace's adapters. Called while the program has one thread.
void EnterNetworkNamespace() {
  NamespaceRefusal() = platform::testing::EnterPrivateNamespaces(CLONE_NEWNET | CLONE_NEWNS);
  if (NamespaceRefusal().empty() && ::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
    NamespaceRefusal() = std::string("the namespace's /sys cannot be mounted: ") + std::strerror(errno);
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

int SystemMtu(const std::string& name) { return std::atoi(ReadText("/sys/class/net/" + name + "/mtu").c_str()); }

class NyvanetInNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!NamespaceRefusal().empty()) GTEST_SKIP() << NamespaceRefusal();
    ip = nyvanet::IpToolPath();
    if (ip.empty()) GTEST_SKIP() << "no ip tool";
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"link", "add", "cam0", "type", "veth", "peer", "name", "cam1"},
                                               {"link", "set", "dev", "cam0", "mtu", "1400"},
                                               {"address", "add", "10.77.0.2/24", "dev", "cam0"},
                                               {"link", "set", "dev", "cam0", "up"}}) {
      const auto r = platform::services::RunTool(ip, args);
      if (!r.succeeded()) GTEST_SKIP() << "ip " << args[0] << " " << args[1] << ": " << r.errors;
    }
    std::string pattern = (fs::temp_directory_path() / "tvx-netns-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    ::setenv("TORMAVEX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    ::unsetenv("TORMAVEX_IP");
    fs::create_directories(folder / "Program Files/vey/TORMAVEX/tools");
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, nyvanet::kProgramFilesKey, k);
    k.setString("ProgramFilesDir", (folder / "Program Files").string());
    nyvanet::SetLanguage(1033);
  }
  void TearDown() override {
    portalis::ClearBoardTable();
    netconfig::SetAdapterSource({});
    if (!ip.empty() && NamespaceRefusal().empty()) platform::services::RunTool(ip, {"link", "delete", "cam0"});
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
    std::error_code ec;
    if (!folder.empty()) fs::remove_all(folder, ec);
  }
  // One run of the program over the adapters as they are now; in the dialog cam0's tick is
  // toggled (a click on its row, then the space bar) and OK clicked. Whether cam0 showed ticked.
  bool RunTogglingCam0(const char* shot = nullptr) {
    portalis::ClearBoardTable();
    netconfig::SetAdapterSource({});
    portalis::LoadBoardTable();
    bool ticked = false;
    nyvanet::CNyvanetApp app;
    app.InitInstance([&](nyvanet::CDlgNicSelect& dlg) {
      dlg.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
      QTableWidget* list = dlg.List();
      int row = -1;
      for (int r = 0; r < list->rowCount(); ++r)
        if (list->item(r, 0)->text().startsWith("cam0")) row = r;
      EXPECT_GE(row, 0) << "cam0 is not listed";
      if (row < 0) return static_cast<int>(QDialog::Rejected);
      ticked = list->item(row, 0)->checkState() == Qt::Checked;
      EXPECT_EQ(list->item(row, 1)->text(), "10.77.0.2");
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
      QTest::keyClick(list->viewport(), Qt::Key_Left);
      QTest::keyClick(list->viewport(), Qt::Key_Space);
      EXPECT_NE(list->item(row, 0)->checkState() == Qt::Checked, ticked);
      if (shot) {
        const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
        if (out) dlg.grab().save(QString::fromStdString(std::string(out) + "/" + shot));
      }
      QTest::mouseClick(dlg.findChild<QPushButton*>("id1"), Qt::LeftButton);
      return dlg.result();
    });
    return ticked;
  }
  static int64_t Value(const char* name) {
    reg::Key k;
    uint32_t v = 0;
    if (reg::openKey(reg::Root::LocalMachine, std::string(portalis::kInterfacesKey) + "cam0", reg::Access::Read, k) !=
            reg::kSuccess ||
        k.getDword(name, v) != reg::kSuccess)
      return -1;
    return static_cast<int32_t>(v);
  }
  fs::path Backup() const { return folder / "Program Files/vey/TORMAVEX/tools/Portalis.ini"; }

  std::string ip;
  fs::path folder;
  platform::window::MessageBoxScript boxes;
};

TEST_F(NyvanetInNamespace, TickedAdapterIsTunedAndUntickedGetsItsMtuBack) {
  ASSERT_EQ(SystemMtu("cam0"), 1400);
  EXPECT_FALSE(RunTogglingCam0("nyvanet-namespace-selection.png"));
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  EXPECT_EQ(SystemMtu("cam0"), 1496);
  EXPECT_EQ(Value("TcpAckFrequency"), 1);
  EXPECT_EQ(Value("MTU"), 1496);
  const std::string mac = [] {
    std::string m = ReadText("/sys/class/net/cam0/address");
    m.erase(m.find_last_not_of("\n") + 1);
    for (char& c : m) c = c == ':' ? '-' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m;
  }();
  const std::string backup = ReadText(Backup());
  EXPECT_NE(backup.find("MAC_ADDRESS=" + mac + "\nBCKUP_VAL=-1\nBCKUP_MTU=-1\nSYSTEM_MTU=1400\n"), std::string::npos)
      << backup;
  {
    reg::Key k;
    std::string listed;
    ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, nyvanet::kNicListKey, reg::Access::Read, k), reg::kSuccess);
    EXPECT_EQ(k.getString("NicMAC1", listed), reg::kSuccess);
    EXPECT_EQ(listed, mac);
  }

  // The next run shows cam0 tuned; unticked, it gets the system's MTU back from the backup.
  EXPECT_TRUE(RunTogglingCam0());
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  EXPECT_EQ(SystemMtu("cam0"), 1400);
  EXPECT_EQ(Value("TcpAckFrequency"), -1);
  EXPECT_EQ(Value("MTU"), -1);
  EXPECT_NE(ReadText(Backup()).find("MAC_ADDRESS=" + mac + "\nBCKUP_VAL=1\nBCKUP_MTU=1496\nSYSTEM_MTU=1400\n"),
            std::string::npos);
}

// A backup file damaged between two runs (bytes that are no ini lines) is told before the
// dialog and not used, and kept beside the new one; unticking still gives the adapter the MTU
// the system had given it (1400, kept in the registry store too), not the Ethernet default.
TEST_F(NyvanetInNamespace, ADamagedBackupIsToldAndUntickingStillGivesTheSystemMtuBack) {
  ASSERT_EQ(SystemMtu("cam0"), 1400);
  EXPECT_FALSE(RunTogglingCam0());
  ASSERT_EQ(SystemMtu("cam0"), 1496);
  std::string noise(2048, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 251);
  { std::ofstream(Backup(), std::ios::binary | std::ios::trunc) << noise; }
  boxes.clear();
  EXPECT_TRUE(RunTogglingCam0()) << "cam0 shows tuned: its registry values say so";
  ASSERT_FALSE(boxes.calls().empty());
  EXPECT_EQ(boxes.calls()[0].text.rfind("The backup file " + Backup().string() + " is damaged: ", 0), 0u)
      << boxes.calls()[0].text;
  EXPECT_EQ(SystemMtu("cam0"), 1400);
  EXPECT_EQ(Value("MTU"), -1);
  EXPECT_EQ(ReadText(Backup().string() + ".damaged"), noise);
  EXPECT_NE(ReadText(Backup()).find("SYSTEM_MTU=1400\n"), std::string::npos) << ReadText(Backup());
}

}  // namespace

int main(int argc, char** argv) {
  EnterNetworkNamespace();  // before the first thread
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
