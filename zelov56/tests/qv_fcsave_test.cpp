// FcSave of the V5 server against the QV camera stand-in: a DE-5 recording with a time-stamp
// block after each image is converted while it downloads exactly as the same recording
// converted in memory by the QV download converter; the header file holds the bytes the
// camera sent; a recording damaged on the way fails the save and is kept as damaged; a lost
// connection ends the save with FcEnd.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "platform/registry/registry.h"
#include "testpeers/v5cam/QvModelRecording.h"
#include "zelov56/FcDL/QvFcDlConverter.h"
#include "zelov56/tests/ConnectedControl.h"

// Last: Qt's keyword macros would clash with the server's names.
#include <QGuiApplication>

namespace zelov56 {
namespace {

namespace fs = std::filesystem;
using platform::com::S_OK;

std::string QvSaveReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's bytes with a TIF's DateTime text (the time the file was written) blanked.
std::string QvWithoutWriteTime(std::string f) {
  if (f.size() < 8 || !(f.starts_with("II*") || f.starts_with(std::string_view("MM\0*", 4)))) return f;
  const bool little = f[0] == 'I';
  auto word = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t b = uint8_t(f[at + size_t(i)]);
      v |= little ? b << (8 * i) : b << (8 * (n - 1 - i));
    }
    return v;
  };
  const size_t ifd = word(4, 4);
  if (ifd + 2 > f.size()) return f;
  const size_t entries = word(ifd, 2);
  for (size_t e = 0; e < entries && ifd + 2 + 12 * (e + 1) <= f.size(); ++e) {
    const size_t at = ifd + 2 + 12 * e;
    if (word(at, 2) != 306) continue;  // DateTime
    const size_t count = word(at + 4, 4), offset = word(at + 8, 4);
    if (count > 4 && offset + count <= f.size()) f.replace(offset, count, count, '\0');
  }
  return f;
}

// The files of a folder by name, the header file left out.
std::map<std::string, std::string> QvOutputFiles(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() != ".pkh") files[e.path().filename().string()] = QvWithoutWriteTime(QvSaveReadAll(e.path()));
  return files;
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
  o.width = 256;  // room for the superimposed items
  o.height = 96;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 1000;  // replies that cut frames anywhere
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave");
  const std::string direct = testing::ZeloTestEnv::Get().Folder("qv-fcsave-direct");
  ASSERT_EQ(control->put_FcFileType(0), S_OK);
  ASSERT_EQ(control->put_FcType(2), S_OK);
  ASSERT_EQ(control->put_FcPRate(3), S_OK);
  ASSERT_EQ(control->put_FcSiType(1), S_OK);  // the superimposed items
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

TEST_F(ZeloQvFcSave, EveryOutputTypeEqualsTheConversionInMemory) {
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_P1V1");
  o.timeStampWord = 1;  // stamps before the image
  o.frames = 3;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 0;  // one reply: the end of the header and every frame
  struct Case {
    int16_t fcType, fileType;
  };
  for (const Case& c : {Case{2, 1}, Case{2, 2}, Case{2, 3}, Case{2, 4}, Case{2, 5}, Case{2, 6}, Case{2, 7},
                        Case{2, 8}, Case{2, 10}, Case{4, 4}, Case{7, 2}}) {
    SCOPED_TRACE(c.fcType * 100 + c.fileType);
    const std::string tag = std::to_string(c.fcType) + "-" + std::to_string(c.fileType);
    const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave-type-" + tag);
    const std::string direct = testing::ZeloTestEnv::Get().Folder("qv-fcsave-type-direct-" + tag);
    ASSERT_EQ(control->put_FcType(c.fcType), S_OK);
    ASSERT_EQ(control->put_FcFileType(c.fileType), S_OK);
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "out"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
    EXPECT_TRUE(Has(mark, "CommandEnd(7000,0,")) << ::testing::PrintToString(log.Events());
    CFcParams same = control->FcSettings();
    same.savePath = direct;
    same.saveName = "out";
    QvConvertInMemory(*served, same, "QV5", "P1V1");
    const auto files = QvOutputFiles(folder), reference = QvOutputFiles(direct);
    EXPECT_GE(files.size(), 1u);
    ASSERT_EQ(files.size(), reference.size());
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(name);
      ASSERT_EQ(reference.count(name), 1u);
      EXPECT_TRUE(bytes == reference.at(name));
    }
  }
}

TEST_F(ZeloQvFcSave, KHedHeadRecordsGiveEachFrameTheNextRecord) {
  // A K-HED recording: a head record in front of the block's five frames.
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV1");
  o.kHedHead = true;
  o.timeStampWord = 1;
  o.frames = 5;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 700;
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave-khed");
  ASSERT_EQ(control->put_FcType(2), S_OK);
  ASSERT_EQ(control->put_FcFileType(4), S_OK);
  ASSERT_EQ(control->put_FcSiType(0), S_OK);
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "k"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(mark, "CommandEnd(7000,0,")) << ::testing::PrintToString(log.Events());
  EXPECT_TRUE(Has(mark, "FcStart(5)"));
  EXPECT_TRUE(Has(mark, "FcIng(5 "));

  // Frame f is the image of record f + 1: the recording's frames without the head, developed
  // directly.
  o.kHedHead = false;
  o.timeStampWord = 0;
  const auto bare = v5cam::BuildQvModelRecording(o);
  jd_pkvd_fc::testing::TempDir dir;
  jd_pkvd_fc::testing::WriteFile(dir.File("bare.pkv"), bare->file);
  jd_pkvd_fc::FcRecording twin(dir.File("bare.pkv"));
  auto engine = twin.CreateConverter(2);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".bmp") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 5u);
  for (int f = 0; f < 5; ++f) {
    engine->SetCurrentFrame(0, f);
    engine->SetImage(twin.ReadFrame(0, f));
    jd_pkvd_fc::BitmapInfoHeader bi{};
    engine->GetBitmapInfo(bi);
    std::vector<uint8_t> bits(jd_pkvd_fc::BaseFc::BitmapStride(std::abs(bi.biWidth)) * size_t(std::abs(bi.biHeight)));
    engine->conv(bits.data());
    const std::string bmp = QvSaveReadAll(files[size_t(f)]);
    ASSERT_EQ(bmp.size(), 54 + bits.size());
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), reinterpret_cast<const uint8_t*>(bmp.data()) + 54)) << f;
  }
}

TEST_F(ZeloQvFcSave, ADe5HeadNoConverterServesAnswersAnErrorStatus) {
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_P1V1");
  o.frames = 2;
  Record(v5cam::BuildQvModelRecording(o));
  control->ThreadManager()->GetNode(0)->Update(ZeloFuncParamS(3073, "2/1 P2V2/2 B1S4", 0));
  const std::string folder = testing::ZeloTestEnv::Get().Folder("qv-fcsave-nohead");
  const size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "none.avi"), S_OK);
  // The save's request ends with the set-up failure (12), then FcEnd; the error is reported;
  // nothing is fetched or written.
  const int end = log.WaitFor("FcEnd()", mark, std::chrono::seconds(60));
  ASSERT_GE(end, 0) << ::testing::PrintToString(log.Events());
  const int failed = log.WaitFor("CommandEnd(7000,12,", mark, std::chrono::seconds(1));
  ASSERT_GE(failed, 0) << ::testing::PrintToString(log.Events());
  EXPECT_LT(failed, end);
  EXPECT_TRUE(Has(mark, "DrpError("));
  EXPECT_FALSE(Has(mark, "FcStart("));
  EXPECT_TRUE(fs::is_empty(folder));

  // The next save, started at once, runs to its own end: no late report of the failed one
  // ends it early.
  control->ThreadManager()->GetNode(0)->Update(ZeloFuncParamS(3073, "2/1 P1V1/2 B1S4", 0));
  const size_t next = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "next.avi"), S_OK);
  const int nextEnd = log.WaitFor("FcEnd()", next, std::chrono::seconds(60));
  ASSERT_GE(nextEnd, 0) << ::testing::PrintToString(log.Events());
  const int started = log.WaitFor("FcStart(2)", next, std::chrono::seconds(1));
  ASSERT_GE(started, 0) << ::testing::PrintToString(log.Events());
  EXPECT_LT(started, nextEnd);
  EXPECT_GE(log.WaitFor("CommandEnd(7000,0,", next, std::chrono::seconds(1)), 0);
  EXPECT_TRUE(fs::exists(folder + "/next.avi"));
  // No state marks that no late FcEnd comes: a short look that none does.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto events = log.Events();
  EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "FcEnd()"), 2)
      << ::testing::PrintToString(events);
}

// A QV recording damaged on the way (the stand-in's switches: frame bytes or the "PKVD" tag
// flipped, an OPEN reply that announces two frames' worth): the conversion ends failed
// (DrpError(2,74) once), what it wrote (the header file too) is kept under the output's damaged
// name, and a file of the output's own name from before stays.
TEST_F(ZeloQvFcSave, DamageOnTheWayFailsTheConversionAndKeepsWhatItWroteAsDamaged) {
  v5cam::QvModelOptions o = v5cam::QvModelPreset("QV5_P1V1");
  o.frames = 9;
  const auto served = v5cam::BuildQvModelRecording(o);
  Record(served);
  camera->data.chunkBytes = 1000;
  ASSERT_EQ(control->put_FcType(2), S_OK);
  ASSERT_EQ(control->put_FcFileType(2), S_OK);  // a TIFF sequence
  const struct {
    const char* name;
    int frames, head;
    uint64_t announced;  // 0: the recording's size
    bool written;        // files were written before the damage was known
  } cases[] = {
      {"frames", 3, 0, 0, true},
      {"tag", 0, 1, 0, false},
      {"size", 0, 0, served->headerBytes + 2 * served->frameBytes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = testing::ZeloTestEnv::Get().Folder(std::string("qv-fcsave-damaged-") + c.name);
    std::ofstream(folder + "/run_00000000.tif") << "before";
    camera->data.damageFrameBytes = c.frames;
    camera->data.damageHeadBytes = c.head;
    camera->data.damageSizeBytes = c.announced ? static_cast<uint32_t>(served->file.size() - c.announced) : 0;
    const size_t mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "run"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0) << ::testing::PrintToString(log.Events());
    camera->data.damageFrameBytes = 0;
    camera->data.damageHeadBytes = 0;
    camera->data.damageSizeBytes = 0;
    const auto events = log.Events();
    EXPECT_EQ(std::count(events.begin() + static_cast<long>(mark), events.end(), "DrpError(2,74)"), 1)
        << ::testing::PrintToString(std::vector<std::string>(events.begin() + static_cast<long>(mark), events.end()));
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != "run_00000000.tif") kept.push_back(e.path().filename());
    EXPECT_EQ(QvSaveReadAll(folder + "/run_00000000.tif"), "before");
    EXPECT_EQ(!kept.empty(), c.written) << ::testing::PrintToString(kept);
    for (const std::string& name : kept) EXPECT_EQ(name.rfind("run-damaged", 0), 0u) << name;
    // The header file the channel writes itself goes with the rest.
    EXPECT_EQ(fs::exists(folder + "/run-damaged.pkh"), c.written);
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

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the superimposed items draw with the application's fonts
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
