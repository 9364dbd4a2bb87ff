// The save-as dialog of a conversion: its panel (free space, size estimate, ratio, range, rates,
// codec), the output names of sequences and single files, and every refusal of the validation.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <fstream>

#include "pelmora/conversion/CodecChoice.h"
#include "pelmora/convdlg/ConvDlgTexts.h"
#include "pelmora/convdlg/ConvFileSave.h"
#include "common/ui/DialogControls.h"
#include "pelmora/convdlg/tests/TestKit.h"

namespace pelmora::testing {
namespace {

using platform::window::IDNO;
using platform::window::IDYES;
using platform::window::MessageBoxScript;

// A recorded-file document as far as the dialog asks.
class SourceDoc : public FcSourceDocument, public FcJobDocument, public SizeCheckDocument {
 public:
  std::string GetPathName() const override { return "/data/rec/shot.pkv"; }
  int GetFrameRate() const override { return 500; }
  SBILIST GetBlockList() const override { return {}; }
  FramePos GetFirstPos() const override { return {}; }
  FramePos GetLastPos() const override { return {0, 99}; }
  FramePos GetRangeStartPos() const override { return {}; }
  FramePos GetRangeEndPos() const override { return {0, 99}; }
  std::string GetTriggerText() const override { return "NORMAL"; }
  void GetOutputImageSize(int32_t& w, int32_t& h) override { w = 640, h = 480; }
  bool IsOlderRecorder() override { return older; }
  int32_t GetConvImageSize(int16_t kind) override { return kind == 6 ? 0 : 640 * 480 * 6; }
  int GetFileCount() override { return 1; }
  bool HasWaveData() override { return false; }
  std::string GetWaveFilePath() override { return {}; }
  std::string GetTriggerModeText() override { return "NORMAL"; }
  bool SaveJobConvParam(const FCParam&, const std::string&) override { return true; }
  SizeCheckDocument* GetSizeCheckDocument() override { return this; }
  int GetDocType() const override { return 7; }
  int64_t GetFrameLength() override { return 640 * 480; }
  std::string GetDeviceTypeText() override { return "jd3"; }
  bool GetHeadVariant() override { return false; }
  std::string GetCameraInfoText() override { return {}; }
  bool older = false;
};

class SaveAs : public ::testing::Test {
 protected:
  std::unique_ptr<CConvFileSave> Make(int type = 3) {
    FCParam job;
    job.SetSourcePath(doc_.GetPathName());
    auto d = std::make_unique<CConvFileSave>(nullptr, 0, job);
    d->outputType = type;
    d->sourceDocument = &doc_;
    d->recordingRate = 500;
    d->SetBounds(0, 0, 0, 99);
    d->SetRange(0, 10, 0, 19);
    d->SetCodec("(uncompress)", 7500, kFccDib, 15, 0, "");
    d->setDirectory(QString::fromStdString(folder_.Path()));
    d->InitDialog();
    return d;
  }
  // Types a name and validates; the message texts shown, answered in order.
  std::vector<std::string> Validate(CConvFileSave& d, const std::string& name, int& result,
                                    std::vector<int> answers = {}) {
    d.selectFile(QString::fromStdString(name));
    MessageBoxScript script;
    for (int a : answers) script.answer(a);
    result = d.ValidateOutput();
    return Texts(script);
  }
  void SetType(CConvFileSave& d, int filterRow) {
    d.selectNameFilter(d.nameFilters().value(filterRow));
    d.OnTypeChange();
  }

  TestEnv env_;
  FakeVolumes volumes_;
  TempFolder folder_;
  SourceDoc doc_;
};

TEST_F(SaveAs, PanelOpensWithTheSettings) {
  env_.options.conversion.compRatio = 7;
  auto d = Make(4);
  EXPECT_EQ(d->GetSelectedType(), 4);
  EXPECT_EQ(ControlText(d.get(), 1054), "10");
  EXPECT_EQ(ControlText(d.get(), 1056), "19");
  EXPECT_EQ(ControlText(d.get(), 1057), "7");
  EXPECT_TRUE(IsControlEnabled(d.get(), 1057));
  EXPECT_FALSE(IsControlEnabled(d.get(), 1266));  // playback rate: AVI only
  EXPECT_TRUE(IsControlEnabled(d.get(), 1086));
  // 10 frames of 640 x 480 JPEG at ratio 7 with a header each.
  const double mb = (10 * (640 * 480 * 3 / 7) + 10 * 768) / 1048576.0 - 0.05;
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.1lf", mb);
  EXPECT_EQ(ControlText(d.get(), 1847), expected);
  EXPECT_EQ(CConvFileSave::CountRangeFrames({0, 10}, {0, 19}, SBILIST(), 500, 250), 5);  // thinned by half
}

TEST_F(SaveAs, RatioKeptAcrossTypes) {
  env_.options.conversion.compRatio = 7;
  auto d = Make(4);
  SetType(*d, 5);  // BMP 24-bit
  EXPECT_EQ(ControlText(d.get(), 1057), "1");
  EXPECT_FALSE(IsControlEnabled(d.get(), 1057));
  SetType(*d, 6);  // JPEG
  EXPECT_EQ(ControlText(d.get(), 1057), "7");
  EXPECT_TRUE(IsControlEnabled(d.get(), 1057));
}

TEST_F(SaveAs, FreeSpaceTexts) {
  volumes_.defaultFree = 40000;  // below 0.05 MB
  auto d = Make();
  EXPECT_EQ(ControlText(d.get(), 1846), "0.0");
  volumes_.defaultFree.reset();
  d->UpdateSpaceTexts();
  EXPECT_EQ(ControlText(d.get(), 1846), "---");
}

TEST_F(SaveAs, CameraSaveModeDashes) {
  auto d = std::make_unique<CConvFileSave>(nullptr, 0, FCParam());
  d->cameraSaveMode = 1;
  d->SetBounds(0, INT32_MIN, 0, INT32_MAX);
  d->SetRange(0, INT32_MIN, 0, INT32_MAX);
  d->setDirectory(QString::fromStdString(folder_.Path()));
  d->InitDialog();
  EXPECT_EQ(ControlText(d.get(), 1054), "---");
  EXPECT_EQ(ControlText(d.get(), 1847), "---");
  int result = -1;
  EXPECT_TRUE(Validate(*d, "cam", result).empty());
  EXPECT_EQ(result, 0);
  int16_t sb, eb;
  int32_t sf, ef;
  d->GetRange(sb, sf, eb, ef);
  EXPECT_EQ(sf, INT32_MIN);
  EXPECT_EQ(ef, INT32_MAX);
}

TEST_F(SaveAs, SequenceAndSingleFileNames) {
  auto d = Make(3);
  int result = -1;
  // A BMP sequence: the frames go into a sub-folder; the open-document test looks for "shot_".
  EXPECT_TRUE(Validate(*d, "shot", result).empty());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(env_.lookups.back(), "shot_.bmp");
  // An upper-case extension is no sequence extension: the single-file branch.
  EXPECT_TRUE(Validate(*d, "SHOT.BMP", result).empty());
  EXPECT_EQ(env_.lookups.back(), "SHOT.BMP");
}

TEST_F(SaveAs, Refusals) {
  auto d = Make(3);
  int result = -1;
  struct Case {
    std::function<void()> prepare;
    std::string name;
    std::string message;
  };
  // Each case starts from valid settings.
  const std::vector<Case> cases = {
      {[&] { Control<QComboBox>(d.get(), 1266)->setEditText("0"); }, "a", ConvDlgText(4273)},
      {[&] { Control<QLineEdit>(d.get(), 1054)->clear(); }, "a", ConvDlgFormat(599, "Conversion Range")},
      {[&] { Control<QLineEdit>(d.get(), 1056)->setText("120"); }, "a", ConvDlgText(26)},
      {[&] { Control<QLineEdit>(d.get(), 1054)->setText("30"); }, "a", ConvDlgText(26)},
      {[] {}, "a;b", ConvDlgText(25)},
      {[] {}, "con", ConvDlgText(25)},
      {[&] { env_.openDocuments["a_.bmp"] = 1; }, "a", ConvDlgFormat(610, "a.bmp")},
      {[&] { env_.activeFiles = 2; SetType(*d, 10); }, "a", ConvDlgText(4011)},
  };
  for (const Case& c : cases) {
    Control<QComboBox>(d.get(), 1266)->setEditText("30");
    Control<QLineEdit>(d.get(), 1054)->setText("10");
    Control<QLineEdit>(d.get(), 1056)->setText("19");
    env_.openDocuments.clear();
    env_.activeFiles = 0;
    SetType(*d, 5);
    c.prepare();
    const std::vector<std::string> shown = Validate(*d, c.name, result);
    EXPECT_EQ(result, 1) << c.message;
    EXPECT_EQ(shown, std::vector<std::string>{c.message});
  }
}

TEST_F(SaveAs, FormatRestrictionsAndRates) {
  auto d = Make(10);  // TIFF48: the source gives no 48-bit images
  int result = -1;
  EXPECT_EQ(Validate(*d, "a", result), std::vector<std::string>{ConvDlgText(4110)});
  doc_.older = true;
  EXPECT_EQ(Validate(*d, "a", result), std::vector<std::string>{ConvDlgText(4111)});
  doc_.older = false;
  SetType(*d, 5);
  d->maxConvRate = 100;
  auto* rate = Control<QComboBox>(d.get(), 1488);
  rate->setCurrentIndex(rate->findText("200pps"));
  EXPECT_EQ(Validate(*d, "a", result), std::vector<std::string>{ConvDlgText(4366)});
  // A recorded-file output of a burst recording, unless the option allows it.
  SetType(*d, 10);
  d->recordingMethod = "BURST(L)";
  env_.options.conversion.burstWritePkv = 0;
  EXPECT_EQ(Validate(*d, "a", result), std::vector<std::string>{ConvDlgText(283)});
  env_.options.conversion.burstWritePkv = 1;
  EXPECT_TRUE(Validate(*d, "a", result).empty());
  EXPECT_EQ(result, 0);
}

TEST_F(SaveAs, SpaceWarningAndExistingOutput) {
  auto d = Make(1);  // AVI
  volumes_.defaultFree = 1000;
  int result = -1;
  std::vector<std::string> shown = Validate(*d, "movie", result, {IDNO});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind("Disk Full", 0), 0u);
  EXPECT_NE(shown[0].find(ConvDlgText(4360)), std::string::npos);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(Validate(*d, "movie", result, {IDYES}).size() == 1);
  EXPECT_EQ(result, 0);
  volumes_.defaultFree = uint64_t{1} << 40;
  // The first output exists and is open: Yes closes its document.
  std::ofstream(folder_.Path("movie.avi")) << "x";
  env_.openDocuments.clear();
  shown = Validate(*d, "movie", result, {IDNO});
  EXPECT_EQ(shown, std::vector<std::string>{ConvDlgFormat(75, folder_.Path("movie.avi").c_str())});
  EXPECT_EQ(result, 1);
  Validate(*d, "movie", result, {IDYES});
  EXPECT_EQ(result, 0);
}

TEST_F(SaveAs, WaveformNames) {
  auto d = Make(1);
  d->SetWaveFile(1, folder_.Path("other/movie.vwf"));
  int result = -1;
  std::vector<std::string> shown = Validate(*d, "movie", result, {IDNO});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].rfind(ConvDlgText(906), 0), 0u);
  EXPECT_EQ(result, 1);
  Validate(*d, "movie", result, {IDYES});
  EXPECT_EQ(result, 0);  // Yes accepts at once
  d->SetWaveFile(1, folder_.Path("take.vwf"));
  shown = Validate(*d, "movie", result, {IDNO});
  EXPECT_EQ(shown.at(0).rfind(ConvDlgText(907), 0), 0u);
  EXPECT_TRUE(Validate(*d, "take", result).empty());  // the name matches
  // With the waveform drawn into the images no warning is given.
  Control<QCheckBox>(d.get(), 2125)->setEnabled(true);
  Control<QCheckBox>(d.get(), 2125)->click();
  EXPECT_TRUE(Validate(*d, "movie", result).empty());
}

TEST_F(SaveAs, BurstRangeOutsideTheBlocks) {
  auto d = std::make_unique<CConvFileSave>(nullptr, 0, FCParam());
  SBILIST list;
  list.kind = SBILIST::kBurst;
  list.declaredCount = 2;
  SBIITEM a, b;
  a.blockNo = 0, a.recStart = 0, a.recEnd = 9;
  b.blockNo = 1, b.recStart = 20, b.recEnd = 29;
  list.blocks = {a, b};
  d->SetBlockList(list);
  d->SetTimeBlockList(list);
  d->recordingRate = 500;
  d->SetBounds(0, 0, 1, 29);
  d->SetRange(0, 5, 0, 15);
  d->setDirectory(QString::fromStdString(folder_.Path()));
  d->InitDialog();
  int result = -1;
  const std::vector<std::string> shown = Validate(*d, "a", result);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(result, 1);
  EXPECT_NE(shown[0].find("\t1\t0\t\t9\n\t2\t20\t\t29\n"), std::string::npos);
}

TEST_F(SaveAs, ANameWithoutExtensionTakesTheSelectedTypes) {
  auto d = Make(4);
  d->selectFile("clip");
  EXPECT_EQ(d->GetPathName(), folder_.Path("clip.jpg"));
  SetType(*d, 0);  // AVI
  d->selectFile("clip");
  EXPECT_EQ(d->GetPathName(), folder_.Path("clip.avi"));
  d->selectFile("clip.avi");
  EXPECT_EQ(d->GetPathName(), folder_.Path("clip.avi")) << "a typed extension stays";
}

TEST_F(SaveAs, AcceptStoresTheRatioAndScreenshot) {
  env_.options.conversion.compRatio = 7;
  auto d = Make(4);
  Control<QLineEdit>(d.get(), 1057)->setText("12");
  d->selectFile("clip");
  MessageBoxScript script;
  EXPECT_EQ(d->OnFileNameOK(), 0);
  EXPECT_EQ(env_.options.conversion.compRatio, 12);
  d->resize(900, 640);
  d->show();
  SaveScreenshot(*d, "conversion_save_as.png");
}

}  // namespace
}  // namespace pelmora::testing
