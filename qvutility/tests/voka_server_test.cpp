// The VOKA Eye initial white balance against the VOKA Eye stand-in through Telgar.so: the nine
// presets of gains 100, 64 and 120 in a golden camera file (kept as a sample), the warning for a
// G gain of 63 that still writes, a camera that does not answer (message 210), and a controller
// that is not registered (message 209, no file anywhere).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/ui/UiHooks.h"
#include "common/ui/testing/WindowCatalogue.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"
#include "qvutility/core/Texts.h"
#include "qvutility/core/VokaWhiteBalance.h"
#include "qvutility/ui/QvUtilityDlg.h"
#include "qvutility/ui/VokaWBGainDlg.h"
#include "qvutility/tests/QvTestEnv.h"
#include "telgar/TelgarSettings.h"
#include "telgar/client/V4Remote.h"
#include "testpeers/vokacam/VokaCamera.h"
#include "ulvolib/Utility/ulvoException.h"

namespace qvutility {
namespace {

namespace fs = std::filesystem;
namespace reg = platform::registry;
namespace win = platform::window;
using testing::QvTestEnv;

constexpr const char* kControllerKey = "CLSID\\{5168D2BC-9C6D-439C-A7DE-FFFECFD2F330}\\InprocServer32";

void RegisterController(const std::string& modulePath) {
  if (modulePath.empty()) {
    reg::deleteKeyTree(reg::Root::ClassesRoot, kControllerKey);
    return;
  }
  reg::Key k;
  if (reg::createKey(reg::Root::ClassesRoot, kControllerKey, k) == reg::kSuccess) k.setString("", modulePath);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class QvVoka : public ::testing::Test {
 protected:
  void SetUp() override {
    QvTestEnv::Get();
    ASSERT_TRUE(camera.Start());
    // The controller's folder: Telgar.so beside a module named as voka_ctrl's.
    folder = QvTestEnv::Get().Folder("voka_ctrl");
    fs::copy_file(TVX_TELGAR_LIBRARY, folder + "/Telgar.so", fs::copy_options::overwrite_existing);
    RegisterController(folder + "/voka_ctrl.so");
    QvTestEnv::SetDword(telgar::client::CV4Remote::kRegistryKey, "VokaCmdDelay", 0);
    QvTestEnv::SetDword(telgar::kSettingsKey, "ResponseTimeout", 300);
    camera.model().SetMac({0x00, 0x1B, 0x21, 0xAB, 0xCD, 0x0F});
    camera.SetRegister(vokacam::Codes::kRedGain, 100);
    camera.SetRegister(vokacam::Codes::kGreenGain, 64);
    camera.SetRegister(vokacam::Codes::kBlueGain, 120);
    settings = QvTestEnv::Get().Folder("voka") + "/QVUtility.ini";
    fs::remove(folder + "/voka_001B21ABCD0F.ini");
  }
  vokacam::VokaCamera camera;
  std::string folder, settings;
};

TEST(QvVokaGains, DefaultCoefficientsAndPlausibility) {
  const auto c = ReadVokaCoefficients("/nonexistent/QVUtility.ini");
  EXPECT_EQ(VokaPresetGains(c, 100, 64, 120), (std::array<int, 9>{63, 64, 156, 93, 64, 122, 118, 64, 104}));
  EXPECT_TRUE(VokaGainsPlausible(17, 64, 255));
  EXPECT_FALSE(VokaGainsPlausible(100, 63, 120));
  EXPECT_FALSE(VokaGainsPlausible(16, 64, 120));
  EXPECT_EQ(VokaCameraFileName({0, 0x1B, 0x21, 0xAB, 0xCD, 0x0F}), "voka_001B21ABCD0F.ini");
}

TEST_F(QvVoka, GainsBecomeTheNinePresetsOfTheCameraFile) {
  win::MessageBoxScript boxes;
  CVokaWBSetting setting(settings);
  const auto out = setting.Run(camera.Address());
  ASSERT_TRUE(out.done);
  EXPECT_FALSE(out.warning);
  EXPECT_EQ(out.file, folder + "/voka_001B21ABCD0F.ini");
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(208));
  const std::string written = ReadFile(out.file);
  std::string golden;
  for (const char* section : {"REC", "PLAY"}) {
    golden += std::string("[") + section + "]\n";
    const int values[9] = {63, 64, 156, 93, 64, 122, 118, 64, 104};
    for (int i = 0; i < 9; ++i) golden += std::string(kVokaGainKeys[i]) + "=" + std::to_string(values[i]) + "\n";
  }
  // Compared without line ends and blank lines, as the ini writer lays them out.
  auto normal = [](const std::string& text) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) out += line + "\n";
    }
    return out;
  };
  EXPECT_EQ(normal(written), golden);
  if (const char* output = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(output);
    fs::copy_file(out.file, std::string(output) + "/voka_001B21ABCD0F.ini", fs::copy_options::overwrite_existing);
  }
}

TEST_F(QvVoka, AnImplausibleGainWarnsAndStillWrites) {
  camera.SetRegister(vokacam::Codes::kGreenGain, 63);
  win::MessageBoxScript boxes;
  CVokaWBSetting setting(settings);
  const auto out = setting.Run(camera.Address());
  EXPECT_TRUE(out.warning);
  EXPECT_TRUE(out.done);
  EXPECT_TRUE(fs::exists(out.file));

  // Escape cancels the dialog as its "cancel" button does, with nothing written.
  fs::remove(out.file);
  CVokaWBGainDlg dlg(std::make_unique<CVokaWBSetting>(settings));
  dlg.EnsureInitialised();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dlg, &escape);
  EXPECT_EQ(dlg.result(), win::IDCANCEL);
  EXPECT_FALSE(fs::exists(out.file));
}

// "VOKA Eye initial setting" of the main dialog, in the window catalogue in both languages.
TEST_F(QvVoka, TheInitialSettingWindowInTheWindowCatalogue) {
  pelmora::uitest::InBothLanguages(SetLanguage, [&](pelmora::uitest::TextLanguage language) {
    CQvUtilityDlg::Options options;
    options.settingsPath = settings;
    options.administrator = [] { return 1; };
    CQvUtilityDlg main(options);
    main.EnsureInitialised();
    main.show();
    int shown = 0;
    pelmora::UiHooks hooks;
    hooks.runModal = [&](QDialog& d) {
      d.show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
      pelmora::uitest::ExpectInCatalogue<CVokaWBGainDlg>("qvutility", d, language);
      ++shown;
      return win::IDCANCEL;
    };
    pelmora::ScopedUiHooks scoped(std::move(hooks));
    QTest::mouseClick(main.Button(1016), Qt::LeftButton);
    EXPECT_EQ(shown, 1);
  });
}

TEST_F(QvVoka, ASilentCameraOrAnUnregisteredController) {
  {
    camera.faults().silent = true;
    win::MessageBoxScript boxes;
    CVokaWBSetting setting(settings);
    const auto out = setting.Run(camera.Address());
    EXPECT_FALSE(out.done);
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_EQ(boxes.calls()[0].text, Text(210));
    camera.faults().silent = false;
  }
  // Not registered: the library cannot be had from the registration, and the utility never
  // looks in the working folder; with the library found, still no file is written.
  RegisterController("");
  const std::string cwd = fs::current_path();
  fs::current_path(folder);
  try {
    win::MessageBoxScript boxes;
    CVokaWBSetting setting(settings);
    const auto out = setting.Run(camera.Address());
    EXPECT_FALSE(out.done);
    ASSERT_FALSE(boxes.calls().empty());
    EXPECT_EQ(boxes.calls().back().text, Text(209) + "\nvoka_001B21ABCD0F.ini");
  } catch (const ulvo::ulvoException&) {
    // The loader found no library beside the test program: the dialog shows its message then.
  }
  fs::current_path(cwd);
  EXPECT_FALSE(fs::exists(folder + "/voka_001B21ABCD0F.ini"));
  EXPECT_TRUE(VokaControllerFolder().empty());
}

// As a user drives the dialog: an address that is none is refused at once with a message, and
// every box of the job stands in front of the dialog, which stays open until the job is done.
TEST_F(QvVoka, AnAddressThatIsNoneIsRefusedAndBoxesStandInFrontOfTheDialog) {
  win::MessageBoxScript boxes;
  CVokaWBGainDlg dlg(std::make_unique<CVokaWBSetting>(settings));
  dlg.EnsureInitialised();
  dlg.show();
  auto run = [&](const std::string& address) {
    boxes.clear();
    QTest::mouseClick(dlg.Address(), Qt::LeftButton);
    QTest::keyClick(dlg.Address(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dlg.Address(), QString::fromStdString(address));
    QTest::mouseClick(dlg.findChild<QPushButton*>("id1"), Qt::LeftButton);
  };
  camera.faults().silent = true;  // a job that reached the camera would wait and then fail
  for (const std::string bad : {"999.1.2.x", "127.61.0", "1.2.3.4.5"}) {
    run(bad);
    ASSERT_EQ(boxes.calls().size(), 1u) << bad;
    EXPECT_EQ(boxes.calls()[0].text, Format(211, bad.c_str()));
    EXPECT_EQ(boxes.calls()[0].owner, &dlg) << bad;
    EXPECT_EQ(dlg.result(), 0) << bad;
    EXPECT_EQ(dlg.Address()->selectedText().toStdString(), bad);
  }
  run(camera.Address());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(210));
  EXPECT_EQ(boxes.calls()[0].owner, &dlg);
  EXPECT_EQ(dlg.result(), 0);
  camera.faults().silent = false;
  run(camera.Address());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text, Text(208));
  EXPECT_EQ(boxes.calls()[0].owner, &dlg);
  EXPECT_EQ(dlg.result(), win::IDOK);
}

#ifdef TVX_PLAIN_LIBRARY
TEST_F(QvVoka, ALibraryWithoutTheTelegramFunctionsEndsTheDialogWithAMessage) {
  const std::string plain = QvTestEnv::Get().Folder("voka_plain");
  fs::copy_file(TVX_PLAIN_LIBRARY, plain + "/Telgar.so", fs::copy_options::overwrite_existing);
  RegisterController(plain + "/voka_ctrl.so");
  win::MessageBoxScript boxes;
  CVokaWBGainDlg dlg(std::make_unique<CVokaWBSetting>(settings));
  dlg.EnsureInitialised();
  dlg.Address()->setText(QString::fromStdString(camera.Address()));
  dlg.OnOK();
  EXPECT_EQ(dlg.result(), win::IDCANCEL);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind(Format(303, ""), 0), 0u);
  EXPECT_FALSE(fs::exists(plain + "/voka_001B21ABCD0F.ini"));
}
#endif

}  // namespace
}  // namespace qvutility
