// The conversion dialogs in the window catalogue (common/ui/testing/WindowCatalogue.h), each in
// English and in Japanese: the job window of the automatic conversion with the type wizard and
// the range dialog it opens from its list, the interruption question, the save dialog of the
// automatic conversion, the parameter-file save dialog, the quality dialogs and the cut-out
// dialog over a frame of colour bars.
#include <gtest/gtest.h>

#include <QTest>

#include <cstring>
#include <functional>

#include "common/ui/testing/WindowCatalogue.h"
#include "pelmora/conversion/ConversionTexts.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/CustomCutOutImg.h"
#include "pelmora/convdlg/FCRangeDlg.h"
#include "pelmora/convdlg/FcTypeDlg.h"
#include "pelmora/convdlg/FormatConvDlg.h"
#include "pelmora/convdlg/JpegQualityDlg.h"
#include "pelmora/convdlg/tests/JobDocs.h"
#include "pelmora/convdlg/tests/TestKit.h"
#include "pelmora/shell/StringTable.h"
#include "pelmora/shell/testing/ProgramLanguage.h"

namespace pelmora::testing {
namespace {

using uitest::ExpectInCatalogue;
using uitest::TextLanguage;

void Show(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// A 320 x 240 frame of colour bars as the conversion client delivers it.
class BarsSource : public CutOutPreviewSource {
 public:
  int32_t GetBitmapSize() override { return 40 + 320 * 240 * 3; }
  bool ConvertCurrentFrame(uint8_t* buffer, int32_t size) override {
    const int32_t header[10] = {40, 320, 240, (24 << 16) | 1, 0, 320 * 240 * 3, 0, 0, 0, 0};
    std::memcpy(buffer, header, sizeof header);
    for (int i = 0; i < 320 * 240; ++i) {
      const int bar = (i % 320) / 40;
      uint8_t* p = buffer + 40 + i * 3;
      p[0] = bar & 1 ? 255 : 0;
      p[1] = bar & 2 ? 255 : 0;
      p[2] = bar & 4 ? 255 : 0;
    }
    return size >= GetBitmapSize();
  }
};

class ConversionWindowCatalogue : public ::testing::Test {
 protected:
  TestEnv env_;
  FakeVolumes volumes_;
  TempFolder folder_;
  // The conversion texts from the program's table, as the program's start sets them.
  uitest::ConversionTexts conversionTexts_;
};

TEST_F(ConversionWindowCatalogue, JobWindowWithItsWizardAndRangeDialog) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    JobDoc first(folder_.Path("rec0.pkv")), second(folder_.Path("rec1.pkv"));
    ContFCParams jobs;
    MakeJobs(jobs, {&first, &second}, 3, folder_.Path());
    CAutoFormatConvDlg dialog(&jobs, {}, {}, {});
    dialog.InitDialog();
    dialog.resize(900, 360);
    Show(dialog);
    // The list's cells are the jobs' names, ranges and files; the totals are values.
    ExpectInCatalogue<CAutoFormatConvDlg>("pelmora", dialog, language, {},
                                          {.valueControls = {"id1378", "id1380", "id1381", "id1057"}});
    // The range and the type of a job row, as a double click on its cells opens them (the list
    // posts the request to the window).
    const struct {
      int column;
      std::function<void(QWidget&)> check;
    } cells[] = {
        {3, [&](QWidget& w) { ExpectInCatalogue<CFCRangeDlg>("pelmora", w, language, {}, {.valueControls = {"id1387"}}); }},
        {5, [&](QWidget& w) { ExpectInCatalogue<CFcTypeSheet>("pelmora", w, language); }},
    };
    for (const auto& cell : cells) {
      bool opened = false;
      WhenModal([&](QWidget* w) {
        opened = true;
        cell.check(*w);
        static_cast<QDialog*>(w)->reject();
      });
      dialog.List()->DoubleClickCell(1, cell.column);
      for (int i = 0; i < 200 && !opened; ++i) QTest::qWait(10);
      EXPECT_TRUE(opened) << "column " << cell.column;
    }
  });
}

TEST_F(ConversionWindowCatalogue, StopQuestionAndQualityDialogs) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      CFormatConvStopDlg dialog;
      Show(dialog);
      ExpectInCatalogue<CFormatConvStopDlg>("pelmora", dialog, language);
    }
    // The quality number is a value; the options' JPEG quality keeps the dialog's own caption,
    // a motion-JPEG conversion takes its own.
    const uitest::WindowCheckOptions number{.valueControls = {"id1171"}};
    for (const bool keep : {true, false}) {
      JpegQualityDlg dialog(75, keep);
      Show(dialog);
      ExpectInCatalogue<JpegQualityDlg>("pelmora", dialog, language, keep ? "jpeg" : "mjpeg", number);
    }
    JpegQualityDlg2 dialog(ConvDlgText(4364), 75);
    Show(dialog);
    ExpectInCatalogue<JpegQualityDlg2>("pelmora", dialog, language, {}, number);
  });
}

TEST_F(ConversionWindowCatalogue, SaveDialogs) {
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    {
      JobDoc doc(folder_.Path("shot.pkv"));
      FCParam job;
      job.SetSourcePath(doc.GetPathName());
      job.sourceDocument = &doc;
      CAutoConvFileSaveDlg dialog(nullptr, 0, job, {}, {});
      dialog.outputType = 3;
      dialog.recordingRate = 500;
      dialog.SetBounds(0, 0, 0, 99);
      dialog.SetRange(0, 10, 0, 19);
      dialog.SetCodec("(uncompress)", 7500, kFccDib, 15, 0, "");
      dialog.setDirectory(QString::fromStdString(folder_.Path()));
      dialog.InitDialog();
      Show(dialog);
      ExpectInCatalogue<CAutoConvFileSaveDlg>("pelmora", dialog, language, {}, {});
    }
    CPkvdParamSave dialog(1);
    dialog.setDirectory(QString::fromStdString(folder_.Path()));
    Show(dialog);
    ExpectInCatalogue<CPkvdParamSave>("pelmora", dialog, language);
  });
}

TEST_F(ConversionWindowCatalogue, CutOut) {
  BarsSource bars;
  uitest::InBothLanguages(uitest::UseProgramLanguage, [&](TextLanguage language) {
    CCustomCutOutImg dialog(&bars, 160, 120, CutRect{}, -80, -60, 100, 0, 0);
    dialog.InitDialog();
    Show(dialog);
    ExpectInCatalogue<CCustomCutOutImg>("pelmora", dialog, language, {}, {});
  });
}

}  // namespace
}  // namespace pelmora::testing
