#include <QDialog>
#include <QPixmap>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/ui/testing/WindowCatalogue.h"
#include "netconfig/nyvanet/BackupFile.h"
#include "netconfig/nyvanet/DlgNicSelect.h"
#include "netconfig/nyvanet/InterfaceMtu.h"
#include "netconfig/nyvanet/NyvanetApp.h"
#include "netconfig/nyvanet/Strings.h"
#include "netconfig/portalis/BoardTable.h"
#include "netconfig/portalis/tests/NetconfigFixture.h"
#include "platform/dynlib/dynlib.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace nyvanet {
namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
using netconfig_test::NetFixture;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path OutputFolder() {
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  fs::path folder = out && *out ? fs::path(out) : fs::temp_directory_path() / "netconfig";
  fs::create_directories(folder);
  return folder;
}

// The program-files folder with its tools folder, a fake ip and the board table.
class Nyvanet : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(1033);
    programFiles = net.folder() / "Program Files";
    fs::create_directories(programFiles / "vey/TORMAVEX/tools");
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, kProgramFilesKey, k);
    k.setString("ProgramFilesDir", programFiles.string());
    const fs::path ip = net.folder() / "ip";
    std::ofstream(ip) << "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/ip-calls\"\n"
                         "f=\"$(dirname \"$0\")/ip-fail\"\n"
                         "if [ -f \"$f\" ]; then cat \"$f\" >&2; exit 2; fi\n";
    ::chmod(ip.c_str(), 0755);
    ::setenv("TORMAVEX_IP", ip.c_str(), 1);
  }
  void TearDown() override {
    portalis::ClearBoardTable();
    ::unsetenv("TORMAVEX_IP");
    SetLanguage(0);
  }
  void Load() {
    portalis::ClearBoardTable();
    portalis::LoadBoardTable();
  }
  // Runs the program; `choose` ticks rows (by row: true ticked) and the dialog ends with OK unless
  // `cancel`.
  void Run(std::vector<bool> ticks, bool cancel = false, const char* screenshot = nullptr) {
    CNyvanetApp app;
    app.InitInstance([&](CDlgNicSelect& dlg) {
      shown = {};
      for (int r = 0; r < dlg.List()->rowCount(); ++r)
        shown.push_back(dlg.List()->item(r, 0)->checkState() == Qt::Checked);
      for (size_t r = 0; r < ticks.size(); ++r)
        dlg.List()->item(static_cast<int>(r), 0)->setCheckState(ticks[r] ? Qt::Checked : Qt::Unchecked);
      if (screenshot) dlg.grab().save(QString::fromStdString((OutputFolder() / screenshot).string()));
      if (cancel) return static_cast<int>(QDialog::Rejected);
      dlg.OnOK();
      return dlg.result();
    });
    EXPECT_EQ(app.exitCode, 0);
  }
  std::string IpCalls() const { return ReadText(net.folder() / "ip-calls"); }
  fs::path BackupPath() const { return programFiles / "vey/TORMAVEX/tools/Portalis.ini"; }
  static int64_t NicValue(const std::string& name) {
    reg::Key k;
    uint32_t v = 0;
    if (reg::openKey(reg::Root::LocalMachine, kNicListKey, reg::Access::Read, k) != reg::kSuccess ||
        k.getDword(name, v) != reg::kSuccess)
      return -1;
    return v;
  }
  static std::string NicText(const std::string& name) {
    reg::Key k;
    std::string v;
    if (reg::openKey(reg::Root::LocalMachine, kNicListKey, reg::Access::Read, k) != reg::kSuccess ||
        k.getString(name, v) != reg::kSuccess)
      return "(absent)";
    return v;
  }

  NetFixture net;
  fs::path programFiles;
  std::vector<bool> shown;
  platform::window::MessageBoxScript boxes;
};

TEST_F(Nyvanet, TickAndUntickWriteValuesBackupAndList) {
  net.TunedBefore();
  net.adapters[1].mtu = 1400;  // the MTU the system gave eth1
  {
    reg::Key k;
    reg::createKey(reg::Root::LocalMachine, kNicListKey, k);
    k.setDword("NicCount", 3);
    for (int i = 1; i <= 3; ++i) k.setString("NicMAC" + std::to_string(i), "old");
  }
  Load();
  Run({false, true, false}, false, "nyvanet-adapter-selection.png");
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));  // eth0 was optimised

  // eth0 unticked: its values removed and the adapter back at the Ethernet MTU (the system's is
  // not known: no earlier backup); eth1 ticked: optimised, MTU 1496 in the store and on the
  // adapter; ib0 unticked without key: nothing.
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), -1);
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), -1);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpDelAckTicks"), -1);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpAckFrequency"), 1);
  EXPECT_EQ(NetFixture::Number("eth1", "MTU"), 1496);
  EXPECT_EQ(IpCalls(), "link set dev eth0 mtu 1500\nlink set dev eth1 mtu 1496\n");
  EXPECT_TRUE(boxes.calls().empty());

  // The older list of three is cut to the one ticked adapter.
  EXPECT_EQ(NicValue("NicCount"), 1);
  EXPECT_EQ(NicText("NicMAC1"), "00-1B-21-0A-0B-0D");
  EXPECT_EQ(NicText("NicMAC2"), "(absent)");
  EXPECT_EQ(NicText("NicMAC3"), "(absent)");

  // ib0's 8-byte address does not fit the 18-byte buffer, so it is not backed up; eth1, tuned
  // now, keeps the system's MTU it had.
  const std::string golden =
      "[PROGRAM]\nENTRY=2\n[NIC1]\nMAC_ADDRESS=00-1B-21-0A-0B-0C\nBCKUP_VAL=1\nBCKUP_MTU=1496\n"
      "[NIC2]\nMAC_ADDRESS=00-1B-21-0A-0B-0D\nBCKUP_VAL=-1\nBCKUP_MTU=-1\nSYSTEM_MTU=1400\n";
  EXPECT_EQ(ReadText(BackupPath()), golden);
  // The system's MTU is also kept under SOFTWARE\vey\Nyvanet\SystemMTU, a value per address.
  {
    reg::Key k;
    uint32_t mtu = 0;
    ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\Nyvanet\\SystemMTU", reg::Access::Read, k),
              reg::kSuccess);
    ASSERT_EQ(k.getDword("00-1B-21-0A-0B-0D", mtu), reg::kSuccess);
    EXPECT_EQ(mtu, 1400u);
  }
  fs::copy_file(BackupPath(), OutputFolder() / "Portalis.ini", fs::copy_options::overwrite_existing);
  std::ofstream(OutputFolder() / "NicList.txt")
      << "NicCount=" << NicValue("NicCount") << "\nNicMAC1=" << NicText("NicMAC1") << "\n";

  // A second run records the values the first one set, and keeps eth1 ticked without a message.
  Load();
  Run({false, true, false});
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
  EXPECT_NE(ReadText(BackupPath()).find("MAC_ADDRESS=00-1B-21-0A-0B-0D\nBCKUP_VAL=1\nBCKUP_MTU=1496\nSYSTEM_MTU=1400\n"),
            std::string::npos);
  EXPECT_TRUE(boxes.calls().empty());

  // Unticked at last, with the backup file lost meanwhile, eth1 gets the system's MTU back from
  // the registry store's record, and loses its values.
  fs::remove(net.folder() / "ip-calls");
  fs::remove(BackupPath());
  Load();
  Run({false, false, false});
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(IpCalls(), "link set dev eth1 mtu 1400\n");
  EXPECT_EQ(NetFixture::Number("eth1", "MTU"), -1);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpAckFrequency"), -1);
  EXPECT_EQ(NicValue("NicCount"), 0);
}

// The adapter selection as the program opens it, in the window catalogue in both languages.
TEST_F(Nyvanet, TheAdapterSelectionInTheWindowCatalogue) {
  Load();
  pelmora::uitest::InBothLanguages(SetLanguage, [&](pelmora::uitest::TextLanguage language) {
    CNyvanetApp app;
    int shownDialogs = 0;
    app.InitInstance([&](CDlgNicSelect& dlg) {
      dlg.show();
      pelmora::uitest::ExpectInCatalogue<CDlgNicSelect>("netconfig", dlg, language);
      ++shownDialogs;
      return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(shownDialogs, 1);
  });
}

TEST_F(Nyvanet, MtuOverrideFromTheBackupFile) {
  std::ofstream(BackupPath()) << "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=9000\n[NIC2]\nMTU=\n";
  Load();
  Run({true, true, false});
  // No Interfaces key before: the first values make it, without a message.
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), 9000);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), 1);
  EXPECT_EQ(IpCalls(), "link set dev eth0 mtu 9000\nlink set dev eth1 mtu 1496\n");
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;

  // The override of board ID n is in section NIC<n + 1>, read while ENTRY is neither 0 nor
  // below the ID.
  const struct {
    const char* entry;
    int16_t id;
    int32_t mtu;
  } cases[] = {{"0", 0, -1}, {"", 0, -1}, {"-1", 0, -1}, {"1", 0, 9000}, {"1", 1, -1},  // NIC2's key empty
               {"2", 2, 7000}, {"2", 3, -1}, {"5", 5, -1}};
  for (const auto& c : cases) {
    std::ofstream(BackupPath()) << "[PROGRAM]\nENTRY=" << c.entry
                                << "\n[NIC1]\nMTU=9000\n[NIC2]\nMTU=\n[NIC3]\nMTU=7000\n[NIC4]\nMTU=6000\n";
    EXPECT_EQ(ReadMtuOverride(c.id), c.mtu) << "ENTRY=" << c.entry << " id " << c.id;
  }
}

// The backup file is told damaged when the program cannot take it, and taken as the profile
// reader reads it otherwise: an empty override (no override), a note after an override's number,
// an editor's line ends, byte-order mark, blanks, letter case and comments are no damage.
TEST_F(Nyvanet, ADamagedBackupFileIsToldAndAGoodOneTaken) {
  const std::string written =
      "[PROGRAM]\nENTRY=1\n[NIC1]\nMAC_ADDRESS=00-1B-21-0A-0B-0C\nBCKUP_VAL=1\nBCKUP_MTU=1496\nSYSTEM_MTU=1400\n";
  std::string noise(512, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) % 251);
  const struct {
    const char* name;
    std::string text;
    int damage;
  } cases[] = {
      {"as the program writes it", written, kDamageNone},
      {"an empty override", "[PROGRAM]\nENTRY=2\n[NIC1]\nMTU=9000\n[NIC2]\nMTU=\n", kDamageNone},
      {"a note after an override", "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=9000 jumbo frames\n", kDamageNone},
      {"edited by hand",
       "\xEF\xBB\xBF[Program]\r\n; tuned for the camera network\r\n entry = 1 \r\n\r\n[nic1] ; first board\r\nmtu=+9000\r\n",
       kDamageNone},
      {"nothing recorded", "[PROGRAM]\nENTRY=0\n", kDamageNone},
      {"empty", "", kDamageNone},
      {"comments only", "; nothing yet\n\n", kDamageNone},
      {"random bytes", noise, kDamageLine},
      {"cut inside a key", written.substr(0, written.size() - 10), kDamageLine},
      {"cut inside a section name", "[PROGRAM]\nENTRY=1\n[NIC", kDamageLine},
      {"cut after a key's '='", written.substr(0, written.find("BCKUP_MTU=") + 10), kDamageValue},
      {"no entry count", "[NIC1]\nMTU=9000\n", kDamageEntries},
      {"an entry count that is no number", "[PROGRAM]\nENTRY=two\n[NIC1]\nMTU=9000\n", kDamageEntries},
      {"a negative entry count", "[PROGRAM]\nENTRY=-1\n", kDamageEntries},
      {"an override that is no number", "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=jumbo\n", kDamageValue},
      {"an override of a sign alone", "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=-\n", kDamageValue},
      {"a backed-up value not whole", "[PROGRAM]\nENTRY=1\n[NIC1]\nBCKUP_VAL=1x\n", kDamageValue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    { std::ofstream(BackupPath(), std::ios::binary | std::ios::trunc) << c.text; }
    std::string path;
    EXPECT_EQ(BackupFileDamage(path), c.damage);
    EXPECT_EQ(path, BackupPath().string());
  }

  // Through the program: a good file's override is taken without a word ...
  std::ofstream(BackupPath(), std::ios::trunc) << "[PROGRAM]\nENTRY=2\n[NIC1]\nMTU=9000\n[NIC2]\nMTU=\n";
  Load();
  Run({true, true, false});
  EXPECT_TRUE(boxes.calls().empty()) << boxes.calls()[0].text;
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), 9000);
  EXPECT_EQ(NetFixture::Number("eth1", "MTU"), 1496);
  // ... and a damaged one is told before the dialog, not used, and kept beside the new one.
  { std::ofstream(BackupPath(), std::ios::binary | std::ios::trunc) << "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=jumbo\n"; }
  boxes.clear();
  Load();
  Run({true, true, false});
  ASSERT_EQ(boxes.calls().size(), 1u);
  std::string told = Text(kBackupDamaged);
  told.replace(told.find("%s"), 2, BackupPath().string());
  told.replace(told.find("%s"), 2, Text(kDamageValue));
  EXPECT_EQ(boxes.calls()[0].text, told);
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), 1496);
  EXPECT_EQ(ReadText(BackupPath().string() + ".damaged"), "[PROGRAM]\nENTRY=1\n[NIC1]\nMTU=jumbo\n");
}

// An override that a board's 16-bit MTU cannot hold is refused with a message and the board gets
// the camera MTU, where it was cut to 16 bits (70000 became 4464); a negative one, however large,
// stays negative and gives the camera MTU without a word.
TEST_F(Nyvanet, AnMtuOverrideOutOfRangeIsRefusedNotCut) {
  std::ofstream(BackupPath()) << "[PROGRAM]\nENTRY=3\n[NIC1]\nMTU=70000\n[NIC2]\nMTU=-40000\n[NIC3]\nMTU=32767\n";
  Load();
  Run({true, true, false});
  EXPECT_EQ(NetFixture::Number("eth0", "MTU"), 1496);
  EXPECT_EQ(NetFixture::Number("eth1", "MTU"), 1496);
  EXPECT_EQ(IpCalls(), "link set dev eth0 mtu 1496\nlink set dev eth1 mtu 1496\n");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text,
            "The MTU 70000 that Portalis.ini gives for \"eth0 (e1000e)\" is out of range (at most 32767) and "
            "was not used; the MTU 1496 was set.");

  // The largest override the board holds is taken as it stands.
  boxes.clear();
  Load();
  Run({false, false, true});
  EXPECT_EQ(NetFixture::Number("ib0", "MTU"), 32767);
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(Nyvanet, TheBackupFileWithoutProgramFilesDirLiesBesideTheProgram) {
  reg::Key k;
  ASSERT_EQ(reg::openKey(reg::Root::LocalMachine, kProgramFilesKey, reg::Access::ReadWrite, k), reg::kSuccess);
  k.deleteValue("ProgramFilesDir");
  std::string path;
  ASSERT_TRUE(GetBackupFilePath(path));
  EXPECT_EQ(path, platform::dynlib::programFolder() + "/Portalis.ini");
}

TEST_F(Nyvanet, TwoBoardsWithOneMacAndBoardsWithoutMac) {
  net.TunedBefore();
  net.adapters[1].hardware = net.adapters[0].hardware;
  Load();
  Run({true, true, false});
  EXPECT_EQ(NicValue("NicCount"), 2);
  EXPECT_EQ(NicText("NicMAC1"), "00-1B-21-0A-0B-0C");
  EXPECT_EQ(NicText("NicMAC2"), "00-1B-21-0A-0B-0C");
  EXPECT_EQ(ReadText(BackupPath()),
            "[PROGRAM]\nENTRY=1\n[NIC1]\nMAC_ADDRESS=00-1B-21-0A-0B-0C\nBCKUP_VAL=1\nBCKUP_MTU=1496\n");

  // No address found at all: no backup file, an empty list; the values are still written.
  fs::remove(BackupPath());
  for (auto& a : net.adapters) a.ipAddresses.clear();
  netconfig::SetAdapterSource([&]() -> std::optional<std::vector<netconfig::AdapterRecord>> { return net.adapters; });
  Load();
  Run({false, true, false});
  EXPECT_FALSE(fs::exists(BackupPath()));
  EXPECT_EQ(NicValue("NicCount"), 0);
  EXPECT_EQ(NicText("NicMAC1"), "(absent)");
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), -1);
}

TEST_F(Nyvanet, AValueBelowMinusOneKeepsEveryBoardInItsRow) {
  NetFixture::SetNumber("eth0", "TcpAckFrequency", 0xFFFFFFFE);  // -2: counts as not set
  NetFixture::SetNumber("eth1", "TcpAckFrequency", 1);
  NetFixture::SetNumber("eth1", "MTU", 1496);
  Load();
  Run({false, true, false});
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(ReadText(BackupPath()),
            "[PROGRAM]\nENTRY=2\n[NIC1]\nMAC_ADDRESS=00-1B-21-0A-0B-0C\nBCKUP_VAL=-1\nBCKUP_MTU=-1\nSYSTEM_MTU=1500\n"
            "[NIC2]\nMAC_ADDRESS=00-1B-21-0A-0B-0D\nBCKUP_VAL=1\nBCKUP_MTU=1496\n");
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), -1);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpAckFrequency"), 1);
}

TEST_F(Nyvanet, CancelWritesNothingAndNoBoardIsSaid) {
  net.TunedBefore();
  Load();
  Run({false, true, true}, true);
  EXPECT_EQ(NetFixture::Number("eth0", "TcpAckFrequency"), 1);
  EXPECT_EQ(NetFixture::Number("eth1", "TcpAckFrequency"), -1);
  EXPECT_FALSE(fs::exists(BackupPath()));
  EXPECT_EQ(NicValue("NicCount"), -1);
  EXPECT_EQ(IpCalls(), "");

  net.adapters.clear();
  netconfig::SetAdapterSource([] { return std::optional<std::vector<netconfig::AdapterRecord>>(std::vector<netconfig::AdapterRecord>{}); });
  Load();
  CNyvanetApp app;
  bool dialogShown = false;
  app.InitInstance([&](CDlgNicSelect&) {
    dialogShown = true;
    return 0;
  });
  EXPECT_FALSE(dialogShown);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, "There is no network board to be set.");
}

TEST_F(Nyvanet, IpFailuresAndRefusedNamesAreShown) {
  std::ofstream(net.folder() / "ip-fail") << "RTNETLINK answers: Operation not permitted\n";
  net.adapters[1].name = "-eth1";  // a name ip would take as an option
  Load();
  Run({true, true, false});
  // Per board (-eth1 sorts first) the MTU's message: the name is refused; ip fails.
  ASSERT_EQ(boxes.calls().size(), 2u);
  EXPECT_NE(boxes.calls()[0].text.find("\"-eth1\""), std::string::npos);
  EXPECT_EQ(boxes.calls()[1].text, "The MTU of eth0 could not be set.\nRTNETLINK answers: Operation not permitted");
  EXPECT_EQ(IpCalls(), "link set dev eth0 mtu 1496\n");

  const struct {
    const char* name;
    bool valid;
  } names[] = {{"eth0", true}, {"enp3s0f1", true}, {"br-lan.10", true}, {"", false}, {"-h", false},
               {"..", false}, {"a/b", false}, {"eth 0", false}, {"averyveryverylong", false}};
  for (const auto& n : names) EXPECT_EQ(IsValidInterfaceName(n.name), n.valid) << n.name;
  ::setenv("TORMAVEX_IP", "/nonexistent/ip", 1);
  std::string message;
  EXPECT_EQ(SetInterfaceMtu("eth0", 1496, message), MtuResult::ToolMissing);
}

}  // namespace
}  // namespace nyvanet
