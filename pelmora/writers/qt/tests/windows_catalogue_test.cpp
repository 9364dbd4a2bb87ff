// The writers' window in the window catalogue (common/ui/testing/WindowCatalogue.h), in English
// and in Japanese: the progress window as a conversion shows it without the job window (the run
// stopped after its first frame, the window still up) and as a camera's segment scan shows it
// between two segments. Each writer of an output format runs its conversion in this window.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/MainFrame.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"
#include "pelmora/writers/CreateConvertingDlg.h"
#include "pelmora/writers/SegScanDlg.h"
#include "pelmora/writers/qt/ConvertingProgressDlg.h"
#include "pelmora/writers/qt/MainFrameConvertingHost.h"
#include "pelmora/writers/testing/JdSourceDoc.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

// A camera of three segments on its first; the window checked on the way to the third.
class ScannedCamera : public SegmentScanTarget {
 public:
  explicit ScannedCamera(std::function<void()> onThird) : onThird_(std::move(onThird)) {}
  int GetCurrentSegment() override { return 1; }
  bool ChangeSegment(int segment) override {
    if (segment == 3) onThird_();
    return true;
  }

 private:
  std::function<void()> onThird_;
};

TEST(WriterWindowCatalogue, ProgressOfAConversionAndOfASegmentScan) {
  const uitest::ScratchFolder folder("writers-catalogue");
  const fs::path& dir = folder.path();
  const uitest::ConversionTexts conversion;
  AppOptions options;
  options.optionsPath = (dir / "Pelmora.ini").string();
  CMainFrame frame(options);
  ASSERT_TRUE(frame.Create());
  platform::window::MessageBoxScript boxes;
  MainFrameConvertingHost host(&frame, &options);
  testing::JdSourceDoc doc({64, 48, 1, 4, 500});
  // The counts left and the time left are values.
  const uitest::WindowCheckOptions values{.valueControls = {"id235", "id234"}};
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    host.RequestStop(true);
    const std::string out = (dir / "shot.bmp").string();
    doc.Settings().outputPath = out;
    auto writer = CreateConvertingDlg(doc, host, out, "bmp");
    ASSERT_NE(writer, nullptr);
    writer->Write();
    auto* face = dynamic_cast<CConvertingProgressDlg*>(writer->Face());
    ASSERT_NE(face, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(face));
    ExpectInCatalogue<CConvertingProgressDlg>("pelmora", *face, language, "conversion", values);
    writer->DestroyWindow();
    host.RequestStop(false);

    CSegScanDlg* running = nullptr;
    ScannedCamera camera([&] {
      auto* scanFace = dynamic_cast<CConvertingProgressDlg*>(running->Face());
      ASSERT_NE(scanFace, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(scanFace));
      ExpectInCatalogue<CConvertingProgressDlg>("pelmora", *scanFace, language, "segment-scan", values);
    });
    // As the camera bar starts it.
    CSegScanDlg scan(host, &camera, 3, 1, LoadString(576) + " - [CAM1]", LoadString(575));
    running = &scan;
    EXPECT_EQ(scan.DoModal(), platform::window::IDOK);
  });
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::window::installQtSupport();
  pelmora::SetCurrentLanguage(pelmora::kLangEnglish);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  platform::window::removeQtSupport();
  return result;
}
