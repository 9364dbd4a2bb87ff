// FcSave of the V5 server against the QV camera stand-in: a DE-5 recording with a time-stamp
// block after each image is converted while it downloads exactly as the same recording
// converted in memory by the QV download converter; the header file holds the bytes the
// camera sent; a lost connection ends the save with FcEnd.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvModelRecording.h"
#include "zelov56/FcDL/QvFcDlConverter.h"
#include "zelov56/tests/ConnectedControl.h"

namespace zelov56 {
namespace {

namespace fs = std::filesystem;
using platform::com::S_OK;

std::string QvSaveReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The served recording converted in memory with the same settings, whole.
void QvConvertInMemory(const v6cam::WkRecording& r, const CFcParams& params, const char* model, const char* head) {
  try {
    CQvFcDlConverter c(MakeQvConverter(params, model, head));
    size_t used = 0;
    ASSERT_TRUE(c.AddHeader(r.file.data(), r.file.size(), used));
    c.AddFrames(r.file.data() + used, r.file.size() - used);
    c.End();
  } catch (const ulvoException& e) {
    ADD_FAILURE() << e.message << " (" << (e.file ? e.file : "") << ":" << e.line << ")";
  }
}

class ZeloQvFcSave : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  ZeloQvFcSave() { sockReadTimeout = 30000; }
  void SetUp() override {
    const char* bin = std::getenv("TORMAVEX_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    testing::ZeloTestEnv::Get();
    platform::registry::Key key;
    platform::registry::createKey(platform::registry::Root::ClassesRoot, jd_pkvd_fc::VeyFcDll::kServerClassKey, key);
    key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
    testing::ZeloTestEnv::SetDword(ServerConfig::V5().aviDownloadKey, "PkvSaveMode", 1);
    SetImcConverterFactory(QvFcDlConverterFactory());
    ConnectedControlOf::SetUp();
    // The saved head is the P1V1 head.
    control->ThreadManager()->GetNode(0)->Update(ZeloFuncParamS(3073, "2/1 P1V1/2 B1S4", 0));
  }
  void TearDown() override {
    ConnectedControlOf::TearDown();
    SetImcConverterFactory(nullptr);
    testing::ZeloTestEnv::DeleteValue(ServerConfig::V5().aviDownloadKey, "PkvSaveMode");
  }
  // Serves the recording and waits until the control knows its blocks.
  void Record(std::shared_ptr<v6cam::WkRecording> served) {
    camera->tt.RecordBuilt(std::move(served));
    for (int16_t id : {int16_t(3035), int16_t(3015)}) {
      int32_t seq = 0;
      ASSERT_EQ(control->Inquiry(id, "", &seq), S_OK);
      ASSERT_EQ(Status(seq), 0) << id;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (control->ThreadManager()->GetNode(0)->NoBlockInUse() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(control->ThreadManager()->GetNode(0)->NoBlockInUse());
  }
  bool Has(size_t mark, const std::string& prefix) {
    const auto events = log.Events();
    for (size_t i = mark; i < events.size(); ++i)
      if (events[i].rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(ZeloQvFcSave, AviWithStampsEqualsTheConversionInMemoryAndKeepsTheHeaderAsSent) {
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_P1V1");
  o.timeStampWord = 4;  // stamps after the image
  o.frames = 7;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 1000;  // replies that cut frames anywhere
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave");
  const std::string direct = testing::ZeloTestEnv::Get().Folder("qv-fcsave-direct");
  ASSERT_EQ(control->put_FcFileType(0), S_OK);
  ASSERT_EQ(control->put_FcType(2), S_OK);
  ASSERT_EQ(control->put_FcPRate(3), S_OK);
  // No superimposition: drawing text needs the GUI application object this test program lacks.
  ASSERT_EQ(control->put_FcSiType(0), S_OK);
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "v5-fcsave.avi"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0) << ::testing::PrintToString(log.Events());
  EXPECT_TRUE(Has(mark, "CommandEnd(7000,0,")) << ::testing::PrintToString(log.Events());
  EXPECT_TRUE(Has(mark, "FcStart(7)"));
  EXPECT_FALSE(Has(mark, "DrpError("));
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "FcPtrate(image)"), 2);

  CFcParams same = control->FcSettings();
  same.savePath = direct;
  same.saveName = "v5-fcsave.avi";
  QvConvertInMemory(*served, same, "QV5", "P1V1");
  const std::string avi = QvSaveReadAll(folder + "/v5-fcsave.avi");
  EXPECT_GT(avi.size(), 0u);
  EXPECT_TRUE(avi == QvSaveReadAll(direct + "/v5-fcsave.avi"));
  const std::string text = QvSaveReadAll(folder + "/v5-fcsave_avi.txt");
  EXPECT_EQ(text, QvSaveReadAll(direct + "/v5-fcsave_avi.txt"));
  EXPECT_NE(text.find("[CONV_PARAM]"), std::string::npos);
  EXPECT_NE(text.find("File Type : .avi"), std::string::npos);
  // The header file: the header bytes as the camera sent them.
  EXPECT_EQ(QvSaveReadAll(folder + "/v5-fcsave.pkh"),
            std::string(served->file.begin(), served->file.begin() + served->headerBytes));

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    for (const char* f : {"v5-fcsave.avi", "v5-fcsave_avi.txt", "v5-fcsave.pkh"})
      fs::copy_file(folder + "/" + f, fs::path(out) / f, fs::copy_options::overwrite_existing);
  }
}

TEST_F(ZeloQvFcSave, ALostConnectionEndsTheSave) {
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_P1V1");
  o.frames = 6;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 500;
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave-lost");
  ASSERT_EQ(control->put_FcFileType(4), S_OK);
  ASSERT_EQ(control->put_FcType(2), S_OK);
  // Once in the header, once among the frames.
  for (const int64_t after : {int64_t(served->headerBytes / 2), int64_t(served->headerBytes + served->frameBytes * 2)}) {
    SCOPED_TRACE(after);
    camera->data.closeAfter = after;
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "lost"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0) << ::testing::PrintToString(log.Events());
  }
  camera->data.closeAfter = -1;
}

}  // namespace
}  // namespace zelov56
