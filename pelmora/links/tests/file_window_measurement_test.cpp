// The file windows' Measurement command: with the measurement link switched off the window's
// own measurement runs; switched on without usable settings the setting problem is told; with
// them the fake LKB program is started and handed the window's recording at its current frame.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>

#include <filesystem>

#include "pelmora/docview/DocManager.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/docview/tests/SyntheticDoc.h"
#include "pelmora/imagedocs/BmpDoc.h"
#include "pelmora/imagedocs/ImageDocuments.h"
#include "pelmora/links/LkbLink.h"
#include "pelmora/links/tests/LinksTestEnv.h"
#include "platform/gdi/BmpFile.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora::links_test {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;
namespace pw = platform::window;

constexpr int kMeasurementLkbWaitMs = 15000;

void WriteMeasurementBmp(const std::string& path) {
  gdi::Dib dib(16, 8, 24);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) dib.setPixel(x, y, gdi::RGB(10 * x, 20 * y, 90));
  ASSERT_EQ(gdi::writeBmpFile(path, dib), gdi::BmpStatus::Ok) << path;
}

TEST(FileWindowMeasurement, BuiltInMeasurementSettingProblemOrHandOverToLkb) {
  // The user's documents folder (where the history goes) is one of the test's.
  const std::string docs = FreshFolder("measure-docs");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  fs::create_directories(config);
  WriteText(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + docs + "\"\n");
  const std::string log = FreshFolder("measure-log") + "fake.log";
  ::setenv("FAKE_LKB_LOG", log.c_str(), 1);
  // The fake LKB under a name of this test's own, so no fake of a test running beside it counts
  // as this one's LKB.
  const std::string program = FreshFolder("measure-program") + "lkb_measure_" + std::to_string(::getpid());
  fs::copy_file(TVX_LINKS_FAKE_LKB, program);

  const std::string folder = FreshFolder("measure-files");
  WriteMeasurementBmp(folder + "shot_1.bmp");
  WriteMeasurementBmp(folder + "shot_2.bmp");
  WriteMeasurementBmp(folder + "shot_3.bmp");
  WriteMeasurementBmp(folder + "other_1.bmp");
  testkit::DocViewWorld world(folder);
  world.manager->SetDocumentKind(kTmplBmp, BmpDocKind());
  auto* shot = dynamic_cast<CBmpDoc*>(world.manager->OpenDocument(folder + "shot_1.bmp"));
  auto* other = dynamic_cast<CBmpDoc*>(world.manager->OpenDocument(folder + "other_1.bmp"));
  ASSERT_NE(shot, nullptr);
  ASSERT_NE(other, nullptr);
  auto* shotFrame = dynamic_cast<CFileCtrlChildFrame*>(shot->GetViewFrame());
  auto* otherFrame = dynamic_cast<CFileCtrlChildFrame*>(other->GetViewFrame());
  ASSERT_NE(shotFrame, nullptr);
  ASSERT_NE(otherFrame, nullptr);
  pw::MessageBoxScript boxes;

  // Switched off: the window's own measurement, twice toggles it.
  world.options.option.measurement = 0;
  world.options.lkb = {program, "L.K.B."};
  EXPECT_TRUE(otherFrame->OnCmdMsg(CToolBarjd::IDC_MEASURE, nullptr));
  EXPECT_TRUE(other->IsMeasuring());
  EXPECT_TRUE(otherFrame->OnCmdMsg(CToolBarjd::IDC_MEASURE, nullptr));
  EXPECT_FALSE(other->IsMeasuring());
  EXPECT_EQ(otherFrame->MeasurementLink(), nullptr);
  EXPECT_TRUE(boxes.calls().empty());

  // Switched on without LKB's window title: told, and neither measurement nor LKB starts.
  world.options.option.measurement = 1;
  world.options.lkb = {program, ""};
  EXPECT_TRUE(otherFrame->OnCmdMsg(CToolBarjd::IDC_MEASURE, nullptr));
  EXPECT_FALSE(other->IsMeasuring());
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_EQ(boxes.calls()[0].text.rfind("It is not possible to use L.K.B Measurement", 0), 0u);
  ASSERT_NE(otherFrame->MeasurementLink(), nullptr);
  EXPECT_TRUE(otherFrame->MeasurementLink()->AnswerLink().empty());
  EXPECT_EQ(ReadText(log), "");

  // With the settings: LKB starts, reports ready, and is handed the recording at its frame.
  boxes.clear();
  world.options.lkb = {program, "L.K.B."};
  const FramePos at{0, 2};
  shot->SetCurrentPos(at);
  EXPECT_TRUE(shotFrame->OnCmdMsg(CToolBarjd::IDC_MEASURE, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return ReadText(log).find("PATH ") != std::string::npos; }, kMeasurementLkbWaitMs))
      << ReadText(log);
  EXPECT_FALSE(shot->IsMeasuring());
  EXPECT_TRUE(boxes.calls().empty());
  const CLkbLink* link = shotFrame->MeasurementLink();
  ASSERT_NE(link, nullptr);
  const std::string info = link->LastWrittenFile();
  ASSERT_FALSE(info.empty());
  EXPECT_EQ(fs::path(info).parent_path().string() + "/", docs + "lkb_history/");
  EXPECT_EQ(fs::path(info).filename().string().rfind(shot->GetBaseName() + "_", 0), 0u);
  const ulvo::RIniFile written(info);
  EXPECT_EQ(written.GetString("GENERAL", "FILE", ""), shot->GetFullPath());
  EXPECT_EQ(written.GetString("GENERAL", "FNO", ""), "2");
  EXPECT_EQ(written.GetString("GENERAL", "FCV", "x"), "");  // a still-image sequence has none
  EXPECT_EQ(ReadText(docs + "lkb_history/lkb_history.txt"), shot->GetFullPath() + "," + info + "\n");
  EXPECT_NE(ReadText(log).find("ACK " + link->AnswerLink() + "\nPATH " + info + "\n"), std::string::npos)
      << ReadText(log);
  ::unsetenv("FAKE_LKB_LOG");
}

}  // namespace
}  // namespace pelmora::links_test
