// CifToJdPkvd registered into a temporary registry store, created by ProgID and driven through
// the main program's driver; the dialogs are answered by a script that watches for the modal
// window.

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"
#include "cif2pkvd/convert/Texts.h"
#include "cif2pkvd/server/ICifToJdPkvd.h"
#include "common/ui/testing/WindowTexts.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include <QTableWidget>
#include "pelmora/pkvdfiles/CifToJdPkvdDriver.h"
#include "platform/com/com.h"
#include "platform/registry/registry.h"

namespace cif2pkvd {
namespace {

namespace fx = testing;
using namespace platform::com;

std::string serverPath() {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string path = std::string(bin ? bin : ".") + "/CifToJdPkvd.so";
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? resolved : path;
}

// Answers the next modal dialogs: each step gets the active modal window and returns true when
// it is done with it.
class Script {
 public:
  using Step = std::function<bool(QWidget*)>;
  explicit Script(std::vector<Step> steps) : m_steps(std::move(steps)) {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || m_next >= m_steps.size()) return;
      if (m_steps[m_next](w)) {
        ++m_next;
      } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
        // A message the script did not expect: noted and closed.
        unexpected.push_back(box->text().toStdString());
        box->accept();
      }
    });
    m_timer.start();
  }
  std::vector<std::string> unexpected;
  size_t done() const { return m_next; }

 private:
  std::vector<Step> m_steps;
  size_t m_next = 0;
  QTimer m_timer;
};

Script::Step click(const char* button) {
  return [button](QWidget* w) {
    if (w->objectName() != "CSceneSelectDlg") return false;
    auto* b = w->findChild<QPushButton*>(button);
    if (!b || !b->isEnabled()) return false;
    // Queued, so that a message box the click opens does not run inside the script's timer.
    QMetaObject::invokeMethod(b, "click", Qt::QueuedConnection);
    return true;
  };
}

Script::Step message(std::vector<std::string>& out) {
  return [&out](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box) return false;
    out.push_back(box->text().toStdString());
    box->accept();
    return true;
  };
}

class ImportServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/tvx-cif2pkvd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    registryDir_ = tmpl;
    setenv("TORMAVEX_REGISTRY_DIR", registryDir_.c_str(), 1);
    ASSERT_EQ(registerServerLibrary(serverPath()), S_OK);
    SetTextLanguage(1033);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(registryDir_); }
  void SetUp() override {
    ASSERT_EQ(driver.CreateDispatch(), S_OK);
    fx::ViSpec vi;
    vi.first = vi.rangeA = 10;
    vi.last = vi.rangeB = 15;
    vi.refRowBytes = 8;
    image = fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(vi)}, {"v2s ", fx::V2sScene({})}, {"vizr", fx::ViScene(vi)}});
  }
  // The text the client sees for a failed call; empty when it succeeds.
  static std::string failureOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const DispatchException& e) {
      return e.description();
    }
    return {};
  }
  static inline std::string registryDir_;
  fx::TempFolder folder{"cif2pkvd-server"};
  std::string image;
  pelmora::CCifToJdPkvdDriver driver;
};

TEST_F(ImportServer, RegistrationEntries) {
  namespace reg = platform::registry;
  auto text = [](const std::string& path, const std::string& name = "") {
    reg::Key k;
    std::string out;
    if (reg::openKey(reg::Root::ClassesRoot, path, reg::Access::Read, k) != reg::kSuccess) return std::string("<missing>");
    if (k.getString(name, out) != reg::kSuccess) return std::string("<no value>");
    return out;
  };
  const std::string clsid = "{9F2A44F3-AB35-11D6-829C-00B0D04864A2}";
  EXPECT_EQ(text("CifToJdPkvd.CifToJdPkvd.1"), "CifToJdPkvd Class");
  EXPECT_EQ(text("CifToJdPkvd.CifToJdPkvd\\CurVer"), "CifToJdPkvd.CifToJdPkvd.1");
  EXPECT_EQ(text("CLSID\\" + clsid + "\\InprocServer32"), serverPath());
  EXPECT_EQ(text("CLSID\\" + clsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(text("CLSID\\" + clsid + "\\TypeLib"), "{9F2A44E5-AB35-11D6-829C-00B0D04864A2}");
  ASSERT_EQ(unregisterServerLibrary(serverPath()), S_OK);
  EXPECT_EQ(text("CLSID\\" + clsid), "<missing>");
  ASSERT_EQ(registerServerLibrary(serverPath()), S_OK);
}

TEST_F(ImportServer, SceneDialogAnsweredByScript) {
  // Before any cartridge: 108.
  int32_t scene = -1, start = -1, end = -1;
  EXPECT_EQ(failureOf([&] { driver.GetCutRange(&scene, &start, &end); }), LoadText(108));
  EXPECT_EQ(scene, -1);
  {
    // Cancelled: the stored index stays 0, and the range of scene 0 is given.
    Script script({click("2")});
    EXPECT_EQ(driver.SceneSelectDlg(image, "", ""), 0);
    EXPECT_EQ(script.unexpected, std::vector<std::string>{});
    driver.GetCutRange(&scene, &start, &end);
    EXPECT_EQ(scene, 0);
    EXPECT_EQ(start, 10);
    EXPECT_EQ(end, 15);
  }
  {
    // A kind-'2' scene is refused with 124; then the vizr scene is chosen.
    std::vector<std::string> messages;
    Script script({[](QWidget* w) {
                     if (w->objectName() != "CSceneSelectDlg") return false;
                     auto* list = w->findChild<QTableWidget*>("201");
                     QTimer::singleShot(0, list, [list] {
                       list->setCurrentCell(1, 0);
                       list->selectRow(1);
                     });
                     return true;
                   },
                   click("1"), message(messages),
                   [](QWidget* w) {
                     if (w->objectName() != "CSceneSelectDlg") return false;
                     auto* list = w->findChild<QTableWidget*>("201");
                     list->setCurrentCell(2, 0);
                     list->selectRow(2);
                     QApplication::processEvents();
                     // A screenshot for the test run's output folder (none when run by hand).
                     if (const char* samples = std::getenv("TORMAVEX_TEST_OUTPUT"))
                       w->grab().save(QString::fromStdString(std::string(samples) + "/scene_dialog.png"));
                     // Every column title whole.
                     pelmora::uitest::ExpectWindowWhole(*w, pelmora::uitest::TextLanguage::kEnglish, "scene_dialog");
                     return true;
                   },
                   click("1")});
    EXPECT_EQ(driver.SceneSelectDlg(image, "Import", ""), 1);
    ASSERT_GE(messages.size(), 1u);
    EXPECT_EQ(messages.back(), FormatText(124, std::string("v2s")));
    driver.GetCutRange(&scene, &start, &end);
    EXPECT_EQ(scene, 2);
  }
  {
    // An empty cartridge: text 126 and OK disabled.
    std::filesystem::create_directory(folder / "e");
    const std::string empty = fx::WriteCartridge(folder / "e", {}, true);
    Script script({[](QWidget* w) {
      if (w->objectName() != "CSceneSelectDlg") return false;
      EXPECT_EQ(w->findChild<QLabel*>("202")->text().toStdString(), LoadText(126));
      EXPECT_FALSE(w->findChild<QPushButton*>("1")->isEnabled());
      QMetaObject::invokeMethod(w->findChild<QPushButton*>("2"), "click", Qt::QueuedConnection);
      return true;
    }});
    EXPECT_EQ(driver.SceneSelectDlg(empty, "", ""), 0);
  }
  EXPECT_EQ(failureOf([&] { driver.SceneSelectDlg(folder / "nothing.dat", "", ""); }),
            FormatText(115, folder / "nothing.dat"));
}

// A scene that cannot be prepared after one that was previewed: the earlier picture went with
// its decoder, so the preview draws nothing rather than the freed picture.
TEST_F(ImportServer, PreviewAfterAFailedSelection) {
  fx::ViSpec vi;
  vi.x1 = 16;
  vi.y1 = 64;
  vi.refRowBytes = 64;
  vi.fill = [](int32_t, size_t j) { return uint8_t(200 + j % 50); };
  const std::string cartridge =
      fx::WriteCartridge(folder.path(), {{"vi  ", fx::ViScene(vi)}, {"Sync", fx::ViScene(vi)}});
  std::vector<std::string> messages;
  bool black = false, previewed = false;
  Script script({[&](QWidget* w) {
                   if (w->objectName() != "CSceneSelectDlg") return false;
                   const QImage before = w->findChild<QWidget*>("237")->grab().toImage();
                   previewed = before.pixelColor(before.width() / 2, before.height() / 2) != QColor(Qt::black);
                   auto* list = w->findChild<QTableWidget*>("201");
                   QTimer::singleShot(0, list, [list] {
                     list->setCurrentCell(1, 0);
                     list->selectRow(1);
                   });
                   return true;
                 },
                 message(messages),
                 [&](QWidget* w) {
                   if (w->objectName() != "CSceneSelectDlg") return false;
                   const QImage after = w->findChild<QWidget*>("237")->grab().toImage();
                   black = true;
                   for (int y = 0; y < after.height(); ++y)
                     for (int x = 0; x < after.width(); ++x) black = black && after.pixelColor(x, y) == QColor(Qt::black);
                   QMetaObject::invokeMethod(w->findChild<QPushButton*>("2"), "click", Qt::QueuedConnection);
                   return true;
                 }});
  EXPECT_EQ(driver.SceneSelectDlg(cartridge, "", ""), 0);
  EXPECT_TRUE(previewed);
  EXPECT_EQ(messages, std::vector<std::string>{LoadText(105)});
  EXPECT_EQ(script.unexpected, std::vector<std::string>{}) << "the failure is told once";
  EXPECT_TRUE(black);
}

TEST_F(ImportServer, Conversions) {
  const std::string out = folder / "scene.pkv";
  // A fresh object converts scene 0.
  EXPECT_EQ(driver.Cif2JdPkvdConv(image, out), 1);
  EXPECT_TRUE(std::filesystem::exists(out));
  std::filesystem::remove(out);

  // Cancelled after the third frame: no file, no failure.
  {
    Script script({[](QWidget*) { return false; }});
    int steps = 0;
    QTimer timer;
    (void)steps;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* cancel = w->findChild<QPushButton*>("2");
        auto* remain = w->findChild<QLabel*>("247");
        if (cancel && remain && remain->text().toStdString() == FormatText(114, 3L)) {
          cancel->click();
          timer.stop();
        }
      }
    });
    timer.start();
    EXPECT_EQ(driver.Cif2JdPkvdConv(image, out), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
  }

  // A frame read failure: the range reaches past the stored frames.
  fx::ViSpec broken;
  broken.first = broken.rangeA = 0;
  broken.last = 2;
  broken.rangeB = 4;
  broken.refRowBytes = 8;
  fx::TempFolder other("cif2pkvd-server");
  const std::string bad = fx::WriteCartridge(other.path(), {{"vi  ", fx::ViScene(broken)}});
  EXPECT_EQ(failureOf([&] { driver.Cif2JdPkvdConv(bad, out); }), LoadText(116) + " " + FormatText(129, "00001", 3L));
  EXPECT_FALSE(std::filesystem::exists(out));

  // A header whose field at 16 is below N x 512 is refused with 115.
  fx::Bytes header = fx::ImageFile({{"vi  ", fx::ViScene(broken)}, {"vi  ", fx::ViScene(broken)}, {"vi  ", fx::ViScene(broken)}});
  fx::Put32(header, 16, 1535);
  fx::WriteFile(other / "short.dat", header);
  EXPECT_EQ(failureOf([&] { driver.Cif2JdPkvdConv(other / "short.dat", out); }), FormatText(115, other / "short.dat"));
}

// The cartridge the sample program writes, imported as a user imports it: its scene list worked
// with the mouse (the second scene clicked, then the first, then OK), then the conversion into a
// recorded file, which the recorded-file reader opens with the scene's frames.
TEST_F(ImportServer, TheSampleCartridgeImportsByMouseAndKeys) {
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  const std::string tape = folder / "tape";
  ASSERT_EQ(QProcess::execute(QString::fromStdString(std::string(bin ? bin : ".") + "/cartridgesample"),
                              {QString::fromStdString(tape)}),
            0);
  const std::string sample = tape + "/imge.dat";
  std::vector<std::string> titles;
  Script script({[&](QWidget* w) {
    if (w->objectName() != "CSceneSelectDlg") return false;
    auto* list = w->findChild<QTableWidget*>("201");
    for (int r = 0; r < list->rowCount(); ++r) titles.push_back(list->item(r, list->columnCount() - 1)->text().toStdString());
    for (int row : {1, 0})
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 0)).center());
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
      std::filesystem::create_directories(out);
      w->grab().save(QString::fromStdString(std::string(out) + "/sample_cartridge_scenes.png"));
    }
    QTest::mouseClick(w->findChild<QPushButton*>("1"), Qt::LeftButton);
    return true;
  }});
  EXPECT_EQ(driver.SceneSelectDlg(sample, "Import", ""), 1);
  EXPECT_EQ(script.unexpected, std::vector<std::string>{});
  EXPECT_EQ(titles.size(), 2u);
  int32_t scene = -1, start = 0, end = 0;
  driver.GetCutRange(&scene, &start, &end);
  EXPECT_EQ(scene, 0);
  EXPECT_EQ(start, -20);
  EXPECT_EQ(end, 39);

  const std::string out = folder / "bars.pkv";
  ASSERT_EQ(driver.Cif2JdPkvdConv(sample, out), 1);
  jd_pkvd_fc::JdIPKVD recording(out, true);
  int16_t block = -1;
  int32_t frame = 0;
  ASSERT_TRUE(recording.GetFirstBlock(block, frame));
  const jd_pkvd_fc::BlockIndex& index = recording.GetBlockIndex().at(static_cast<size_t>(block));
  EXPECT_EQ(index.storedFrames.first, -20);
  EXPECT_EQ(index.storedFrames.last, 39);
  EXPECT_NE(recording.GetFrameImage(block, 0), nullptr);
}

}  // namespace
}  // namespace cif2pkvd

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
