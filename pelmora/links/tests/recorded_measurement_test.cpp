// A recorded file's Measurement command with the program's links installed: the fake LKB is
// handed an information file whose FCV names the recording's conversion parameters, written
// into FCV/ beside the LKB program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <chrono>
#include <thread>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/docview/ToolBarjd.h"
#include "pelmora/links/LkbLink.h"
#include "pelmora/app/wiring/RegisterProgramLinks.h"
#include "pelmora/pkvddoc/doc/PkvdChildFrame.h"
#include "pelmora/pkvddoc/doc/tests/DocumentWorld.h"
#include "pelmora/pkvdfiles/testing/RecordingMaker.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

const auto* const kRecordedMeasurementServers = ::testing::AddGlobalTestEnvironment(new testkit::ServersEnvironment);

constexpr int kRecordedLkbWaitMs = 15000;

std::string RecordedMeasurementText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

CPkvdChildFrame* RecordedMeasurementFrame(CPkvdDoc* doc) {
  for (CView* view : doc->Views())
    for (QWidget* w = view->GetWidget(); w; w = w->parentWidget())
      if (auto* frame = qobject_cast<CPkvdChildFrame*>(w)) return frame;
  return nullptr;
}

class RecordedMeasurement : public testkit::DocumentTest {};

TEST_F(RecordedMeasurement, HandsLkbTheRecordingWithItsConversionParameters) {
  // The documents folder and the LKB program (under a name of this test's own) in the test's
  // folder.
  const std::string docs = File("docs") + "/";
  fs::create_directories(docs);
  ::setenv("XDG_CONFIG_HOME", File("config").c_str(), 1);
  fs::create_directories(File("config"));
  std::ofstream(File("config/user-dirs.dirs")) << "XDG_DOCUMENTS_DIR=\"" << docs << "\"\n";
  fs::create_directories(File("lkb"));
  const std::string program = File("lkb/lkb_recorded_" + std::to_string(::getpid()));
  fs::copy_file(TVX_LINKS_FAKE_LKB, program);
  const std::string log = File("fake.log");
  ::setenv("FAKE_LKB_LOG", log.c_str(), 1);
  RegisterProgramLinks();

  const std::string path = testkit::WriteJdRecording(File("take.pkv"), {.blocks = {{-5, 4}}, .originalPlay = true});
  auto* doc = dynamic_cast<CPkvdDoc*>(M().OpenDocument(path));
  ASSERT_NE(doc, nullptr);
  CPkvdChildFrame* frame = RecordedMeasurementFrame(doc);
  ASSERT_NE(frame, nullptr);
  frame->OnRotate(32965);  // 180 degrees, so the parameters are the document's own
  world->options.option.measurement = 1;
  world->options.lkb = {program, "L.K.B."};

  EXPECT_TRUE(frame->OnCmdMsg(CToolBarjd::IDC_MEASURE, nullptr));
  QElapsedTimer timer;
  timer.start();
  while (RecordedMeasurementText(log).find("PATH ") == std::string::npos && timer.elapsed() < kRecordedLkbWaitMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(RecordedMeasurementText(log).find("PATH "), std::string::npos) << RecordedMeasurementText(log);
  EXPECT_TRUE(boxes.calls().empty());

  const std::string info = frame->MeasurementLink()->LastWrittenFile();
  ASSERT_FALSE(info.empty());
  const ulvo::RIniFile written(info);
  EXPECT_EQ(written.GetString("GENERAL", "FILE", ""), doc->GetFullPath());
  EXPECT_EQ(written.GetString("GENERAL", "FNO", ""), std::to_string(doc->GetCurrentPos().frame));
  const std::string fcv = written.GetString("GENERAL", "FCV", "");
  EXPECT_EQ(fs::path(fcv).parent_path(), fs::path(File("lkb/FCV")));
  EXPECT_EQ(fs::path(fcv).stem(), fs::path(info).stem());
  CConvParam param;
  ASSERT_TRUE(param.Read(fcv));
  EXPECT_EQ(param.convertAngle, 180);
  EXPECT_NE(RecordedMeasurementText(log).find("PATH " + info + "\n"), std::string::npos);
  ::unsetenv("FAKE_LKB_LOG");
}

}  // namespace
}  // namespace pelmora
