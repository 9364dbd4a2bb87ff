// The recorded-file document's commands that run a dialog: Convert Image Format over the
// conversion save dialog and the cut-out dialog. Each dialog is answered as it shows; a test
// fails instead of waiting when it does not show or stays open.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>

#include "pelmora/convdlg/ConvFileSave.h"
#include "pelmora/convdlg/CustomCutOutImg.h"
#include "pelmora/conversion/ConvParam.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdJobDocument.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
// After the document world: its helpers name the test framework as "testing" inside pelmora.
#include "pelmora/convdlg/tests/TestKit.h"
#include "pelmora/convdlg/tests/TypeFileName.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using pelmora::testing::WhenModal;

const auto* const kServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

class CommandDialogsTest : public testkit::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    env = std::make_unique<pelmora::testing::TestEnv>();
    env->outputFolder = folder.string();
    const std::string path = testkit::WriteJdRecording(File("take.pkv"), {.blocks = {{-5, 4}}});
    doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
    ASSERT_NE(doc, nullptr);
  }
  void TearDown() override {
    env.reset();
    DocumentTest::TearDown();
  }

  std::unique_ptr<pelmora::testing::TestEnv> env;
  CPkvdDoc* doc = nullptr;
};

TEST_F(CommandDialogsTest, ConvertImageFormatAsksTheRecordingAndConvertsWhatWasChosen) {
  const std::string before = doc->conversion.outputPath;
  // Cancelled: nothing is taken over or written. The dialog's checks and estimate ask the
  // recording itself.
  int type = -1;
  WhenModal([&](QWidget* modal) {
    auto* d = dynamic_cast<CConvFileSave*>(modal);
    ASSERT_NE(d, nullptr);
    auto* job = dynamic_cast<FcJobDocument*>(d->GetSourceDocument());
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->GetFileCount(), 1);
    EXPECT_FALSE(job->IsOlderRecorder());
    EXPECT_EQ(d->Job().GetSourceName(), fs::path(doc->GetFullPath()).stem().string());
    // A recorded-file copy is as large as the frames it copies.
    d->outputType = 5;
    EXPECT_GE(d->EstimateOutputSize(10, 1), 10u * static_cast<uint64_t>(doc->GetClient()->GetFrameLength()));
    d->outputType = d->GetSelectedType();
    d->reject();
  });
  EXPECT_EQ(doc->ConvertImageFormat(type), 0);
  EXPECT_EQ(doc->conversion.outputPath, before);

  // Confirmed: the path, its type and the range come back and the conversion runs.
  int chosen = -1;
  WhenModal([&](QWidget* modal) {
    auto* d = dynamic_cast<CConvFileSave*>(modal);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(testing::TypeFileName(*d, QStringLiteral("clip.avi"), File("clip.avi"))) << d->GetPathName();
    chosen = d->GetSelectedType();
    static_cast<QDialog*>(d)->accept();
  });
  EXPECT_EQ(doc->ConvertImageFormat(type), 0);  // the recording stays open
  EXPECT_EQ(type, chosen);
  EXPECT_EQ(doc->conversion.outputPath, File("clip.avi"));
  EXPECT_EQ(doc->conversion.typeText, "avi");
  ASSERT_TRUE(fs::exists(File("clip.avi")));
  EXPECT_GT(fs::file_size(File("clip.avi")), 12u);
  EXPECT_TRUE(boxes.calls().empty());
}

// A batch job of the recording writes its parameter file with the job's range, type and codec;
// the document keeps its own range and settings.
TEST_F(CommandDialogsTest, BatchJobParameterFileCarriesTheJobsSettings) {
  const FramePos start = doc->GetStartPos(), end = doc->GetEndPos();
  const PkvdConversionSettings before = doc->conversion;
  PkvdJobDocument source(*doc);
  FCParam job;
  job.rangeBeginFrame = -2;
  job.rangeEndFrame = 3;
  job.type.type = 3;  // a BMP sequence
  job.type.quality = 8123;
  job.type.codecName = "test codec";
  const std::string fcv = File("job.fcv");
  ASSERT_TRUE(source.SaveJobConvParam(job, fcv));
  CConvCarsParam written;
  ASSERT_TRUE(written.Read(fcv));
  EXPECT_EQ(written.fileType, job.GetExtension());
  EXPECT_EQ(written.quality, 8123);
  EXPECT_EQ(written.videoCodec, "test codec");
  // The job's range reaches the batch converter also for a recording of one block.
  EXPECT_EQ(written.beginFrame, -2);
  EXPECT_EQ(written.endFrame, 3);
  EXPECT_EQ(doc->GetStartPos().frame, start.frame);
  EXPECT_EQ(doc->GetEndPos().frame, end.frame);
  EXPECT_EQ(doc->conversion.typeText, before.typeText);
  EXPECT_EQ(doc->conversion.quality, before.quality);
  // A folder that does not exist: not written.
  EXPECT_FALSE(source.SaveJobConvParam(job, File("missing/job.fcv")));
}

TEST_F(CommandDialogsTest, CutOutDialogResultBecomesTheDocumentsCutOut) {
  // Outside cut-out mode the command does nothing.
  EXPECT_EQ(doc->EnableCutOut(), 0);

  doc->SetCutOut(1, 160, 120);
  AppOptions* o = PkvdDocOptions();
  ASSERT_NE(o, nullptr);
  o->conversion.crectColor = 2;
  // Cancelled: the cut-out stays.
  WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
  EXPECT_EQ(doc->EnableCutOut(), 0);
  EXPECT_EQ(doc->Geometry().cutOutWidth, 160);

  // Confirmed with a narrower cut and the next frame colour.
  int32_t width = 0, height = 0;
  WhenModal([&](QWidget* modal) {
    auto* d = dynamic_cast<CCustomCutOutImg*>(modal);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->colourIndex, 2);
    d->SetCutWidth(96);
    d->OnRButtonDown();
    d->OnOK();
    width = d->cutWidth;
    height = d->cutHeight;
  });
  EXPECT_EQ(doc->EnableCutOut(), 1);
  EXPECT_EQ(width, 96);
  EXPECT_EQ(doc->Geometry().cutOutWidth, width);
  EXPECT_EQ(doc->Geometry().cutOutHeight, height);
  EXPECT_EQ(static_cast<int>(o->conversion.crectColor), 3);
  int32_t w = 0, h = 0;
  doc->PrepareOutputGeometry();
  doc->GetOutputFrameSize(w, h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(width, height));
  EXPECT_TRUE(boxes.calls().empty());
}

}  // namespace
}  // namespace pelmora
