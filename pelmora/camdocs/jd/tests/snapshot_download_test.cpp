// The JD document's recording-parameter snapshots (keys written, the order of loading, which
// files are this camera's), its conversion settings and converting download against a
// scripted V3 control, and the range and scene downloads under the bar's busy dialog.

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/camdocs/jd/JdParamIds.h"
#include "pelmora/camdocs/jd/ZeloChildFrameHosts.h"
#include "pelmora/camdocs/jd/ZeloDocDownloadHosts.h"
#include "pelmora/camdocs/jd/ZeloDocuments.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/devdoc/SceneParam.h"
#include "pelmora/devdoc/tests/DevDocTestHosts.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/ControlBars.h"
#include "pelmora/shell/MainFrame.h"
#include "platform/registry/registry.h"
#include "platform/window/MessageBox.h"

namespace jd_test {
namespace {

using pelmora::CRecParam;
using pelmora::CZeloDoc;
using pelmora::FramePos;
using Strings = std::vector<std::string>;

// A JD document whose recording settings are texts of a table and whose setters record.
class SnapDoc : public CZeloDoc {
 public:
  SnapDoc() {
    m_tableEntry.name = "cam-a";
    m_tableEntry.ipAddress = "192.168.0.10";
    m_tableEntry.devType = "jdr5";
    m_tableEntry.cid = "0042";
  }
  std::map<std::string, std::string> texts;
  Strings calls;
  Strings refused;  // calls the camera does not take
  bool eventFrame = true;
  int segment = 3;

#define SNAP_GET(name) \
  std::string name() override { return texts[#name]; }
#define SNAP_SET(name)                                  \
  int name(const std::string& text) override {          \
    return Answer(std::string(#name) + " " + text);     \
  }
  SNAP_GET(GetDeviceIdText)
  SNAP_GET(GetLowLightRateText)
  SNAP_GET(GetRecChromaText)
  SNAP_GET(GetRecMessageText)
  SNAP_GET(GetRecEnhanceText)
  SNAP_GET(GetRecRateText)
  SNAP_GET(GetFrameSizeText)
  SNAP_GET(GetRecGainText)
  SNAP_GET(GetRecGammaText)
  SNAP_GET(GetRecKneeText)
  SNAP_GET(GetRecShutterText)
  SNAP_GET(GetRecCustomShutterText)
  SNAP_GET(GetRecTriggerSelectText)
  SNAP_GET(GetRecWhiteBalanceText)
  SNAP_GET(GetEstModeText)
  SNAP_SET(SetLowLightText)
  SNAP_SET(SetChromaText)
  SNAP_SET(SetRecMessageText)
  SNAP_SET(SetEnhanceText)
  SNAP_SET(SetRecordRateText)
  SNAP_SET(SetFrameSizeText)
  SNAP_SET(SetGainText)
  SNAP_SET(SetGammaText)
  SNAP_SET(SetKneeText)
  SNAP_SET(SetShutterText)
  SNAP_SET(SetTriggerPosText)
  SNAP_SET(SetWhiteBalanceText)
  SNAP_SET(SetEstModeText)
  SNAP_SET(SetDeviceId)
#undef SNAP_GET
#undef SNAP_SET
  bool GetEventFrameEnable() override { return eventFrame; }
  int32_t GetTriggerValue() override { return -25; }
  int GetCurrentSegment() override { return segment; }
  int Answer(const std::string& call) {
    calls.push_back(call);
    return std::find(refused.begin(), refused.end(), call) == refused.end() ? 1 : 0;
  }
  int SetEventFrame(bool on) override {
    calls.push_back(on ? "SetEventFrame TRUE" : "SetEventFrame FALSE");
    return 1;
  }
  int SetTriggerValue(int32_t value) override {
    calls.push_back("SetTriggerValue " + std::to_string(value));
    return 1;
  }
  int SelectSegmentText(const std::string& text, bool) override {
    calls.push_back("SelectSegmentText " + text);
    return 1;
  }
  int SetRecMethodAndBlocks(const std::string& method, const std::string& count) override {
    calls.push_back("SetRecMethodAndBlocks " + method + " " + count);
    return 1;
  }
};

std::map<std::string, std::string> ReadSection(const std::string& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> keys;
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return keys;
}

class SnapshotTest : public ::testing::Test {
 protected:
  SnapshotTest() {
    CZeloDoc::AppRecParam().Clear();
    doc.texts = {{"GetDeviceIdText", "7"},           {"GetLowLightRateText", "OFF"},
                 {"GetRecChromaText", "100%"},       {"GetRecMessageText", "run 12"},
                 {"GetRecEnhanceText", "MID"},       {"GetRecRateText", "2000"},
                 {"GetFrameSizeText", "512x512"},    {"GetRecGainText", "+6db"},
                 {"GetRecGammaText", "1.0"},         {"GetRecKneeText", "OFF"},
                 {"GetRecShutterText", "CUSTOM"},    {"GetRecCustomShutterText", "20us"},
                 {"GetRecTriggerSelectText", "END"}, {"GetRecWhiteBalanceText", "5000K"},
                 {"GetEstModeText", "EST1"}};
  }
  std::string Path(const std::string& name) const { return folder.path() + name; }

  pelmora::testing::TempFolder folder;
  SnapDoc doc;
};

TEST_F(SnapshotTest, SavingWritesEveryKeyAndKeepsTheTextsOfTheLastLoad) {
  // A file loaded before carries a scene and a LUT selection that no save fills.
  {
    std::ofstream old(Path("old.rec"));
    old << "[REC_PARAM]\nSCENE=scene 4\nLUT_SEL=LUT2\nCURSEG=2\nESTMODE=ON\n";
  }
  ASSERT_TRUE(CZeloDoc::AppRecParam().Load(Path("old.rec")));
  doc.m_nOptionFlags = 0;  // a model without segments and EST
  ASSERT_TRUE(doc.SaveRecParam(Path("a.rec")));
  auto keys = ReadSection(Path("a.rec"));
  const std::map<std::string, std::string> expected = {
      {"NICKNAME", "cam-a"}, {"IPADDRESS", "192.168.0.10"}, {"CID", "0042"}, {"ID", "7"},
      {"DEV_TYPE", "jdr5"}, {"DRP_VERSION", ""}, {"SCENE", "scene 4"}, {"EVTFRM_ENB", "TRUE"},
      {"LOWLIGHT", "OFF"}, {"CHROMA", "100%"}, {"COMMENT", "run 12"}, {"ENHANCE", "MID"},
      {"FRAME_RATE_STR", "2000"}, {"FRAME_SIZE_STR", "512x512"}, {"GAIN", "+6db"}, {"GAMMA", "1.0"},
      {"KNEE", "OFF"}, {"SHUTTER", "CUSTOM"}, {"SHUTTER_VAL", "20us"}, {"TRIGGER", "END"},
      {"TRIGGER_VAL", "-25"}, {"WB", "5000K"}, {"CURSEG", "2"}, {"ESTMODE", "ON"}, {"LUT_SEL", "LUT2"}};
  EXPECT_EQ(keys, expected);

  // A model with segments and EST writes its own CURSEG and ESTMODE.
  doc.m_nOptionFlags = 3;
  ASSERT_TRUE(doc.SaveRecParam(Path("b.rec")));
  keys = ReadSection(Path("b.rec"));
  EXPECT_EQ(keys["CURSEG"], "3");
  EXPECT_EQ(keys["ESTMODE"], "EST1");
  EXPECT_FALSE(doc.SaveRecParam(""));

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(Path("b.rec"), std::string(out) + "/jd-settings.rec",
                               std::filesystem::copy_options::overwrite_existing);
  }
}

TEST_F(SnapshotTest, LoadingSendsInTheOrderOfTheKeysWithTheCustomShutterFirst) {
  doc.m_nOptionFlags = 2;  // EST, no segments
  ASSERT_TRUE(doc.SaveRecParam(Path("a.rec")));
  CZeloDoc::AppRecParam().Clear();
  EXPECT_EQ(doc.LoadRecParam(Path("a.rec")), 1);
  EXPECT_EQ(doc.calls, (Strings{"SetEventFrame TRUE", "SetLowLightText OFF", "SetChromaText 100%",
                                "SetRecMessageText run 12", "SetEnhanceText MID", "SetRecordRateText 2000",
                                "SetFrameSizeText 512x512", "SetGainText +6db", "SetGammaText 1.0",
                                "SetKneeText OFF", "SetShutterText 20us", "SetShutterText CUSTOM",
                                "SetTriggerPosText END", "SetTriggerValue -25", "SetWhiteBalanceText 5000K",
                                "SetEstModeText EST1"}));

  // A file with CURSEG loaded into a model without segments leaves the segment alone.
  {
    std::ofstream with(Path("seg.rec"));
    with << "[REC_PARAM]\nNICKNAME=cam-a\nIPADDRESS=192.168.0.10\nCID=0042\nDEV_TYPE=jdr5\nCURSEG=4\n";
  }
  doc.calls.clear();
  doc.m_nOptionFlags = 0;
  EXPECT_EQ(doc.LoadRecParam(Path("seg.rec")), 1);
  EXPECT_EQ(doc.calls, Strings{});
  doc.m_nOptionFlags = 1;
  EXPECT_EQ(doc.LoadRecParam(Path("seg.rec")), 1);
  EXPECT_EQ(doc.calls, Strings{"SelectSegmentText 4"});
  EXPECT_EQ(doc.LoadRecParam(Path("missing.rec")), 0);
}

// Every setting is still tried when one is refused, but the load is no success and names the
// settings the camera did not take; a "---" of a setting the camera lacks is no refusal.
TEST_F(SnapshotTest, ASettingTheCameraRefusesFailsTheLoadAndIsNamed) {
  doc.texts["GetRecGainText"] = "+6db";
  doc.texts["GetRecShutterText"] = "10k";
  doc.texts["GetRecWhiteBalanceText"] = "---";
  ASSERT_TRUE(doc.SaveRecParam(Path("a.rec")));
  doc.refused = {"SetGainText +6db", "SetShutterText 10k", "SetWhiteBalanceText ---"};
  EXPECT_EQ(doc.LoadRecParam(Path("a.rec")), -2);
  EXPECT_EQ(CZeloDoc::AppRecParam().unsetKeys, (Strings{"GAIN", "SHUTTER"}));
  EXPECT_NE(std::find(doc.calls.begin(), doc.calls.end(), "SetTriggerValue -25"), doc.calls.end());
  doc.refused.clear();
  EXPECT_EQ(doc.LoadRecParam(std::string()), 1);
  EXPECT_TRUE(CZeloDoc::AppRecParam().unsetKeys.empty());
}

TEST_F(SnapshotTest, AFileOfAnotherCameraSendsNothing) {
  const struct {
    const char* what;
    const char* identity;
  } cases[] = {
      {"another nickname", "NICKNAME=cam-b\nIPADDRESS=192.168.0.10\nCID=0042\nDEV_TYPE=jdr5\n"},
      {"device type differing in case", "NICKNAME=cam-a\nIPADDRESS=192.168.0.10\nCID=0042\nDEV_TYPE=JDR5\n"},
      {"another address", "NICKNAME=cam-a\nIPADDRESS=192.168.0.11\nCID=0042\nDEV_TYPE=jdr5\n"},
      {"no camera id", "NICKNAME=cam-a\nIPADDRESS=192.168.0.10\nDEV_TYPE=jdr5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream file(Path("x.rec"));
      file << "[REC_PARAM]\n" << c.identity << "GAIN=+6db\nWB=5000K\n";
    }
    EXPECT_EQ(doc.LoadRecParam(Path("x.rec")), -1);
    EXPECT_EQ(doc.calls, Strings{});
  }
}

TEST_F(SnapshotTest, ParameterListEntriesOfThisCameraAreAppliedInOrder) {
  pelmora::testing::RecordingHosts hosts;
  pelmora::CZeloParam mine;
  mine.nickname = "cam-a", mine.cid = "0042", mine.ipAddress = "192.168.0.10", mine.id = "7";
  mine.frameRateText = "2000", mine.frameSizeText = "512x512", mine.enhance = "MID";
  mine.gamma = "1.0", mine.gain = "+6db", mine.wb = "5000K", mine.chroma = "100%", mine.knee = "OFF";
  mine.comment = "run 12", mine.shutterValue = "20us", mine.shutter = "CUSTOM", mine.trigger = "END";
  mine.triggerValue = -25, mine.recMethod = "Continuous", mine.recBlockCount = "4";
  mine.lowLight = "250pps", mine.curSeg = "2", mine.estMode = "ON";
  pelmora::CZeloParam other = mine;  // another camera at another address
  other.ipAddress = "192.168.0.11";
  other.gain = "+12db";
  hosts.recEntries = {other, mine};
  doc.m_nOptionFlags = 3;
  EXPECT_EQ(doc.ApplyRecFileEntry(Path("cameras.txt")), 1);
  const Strings applied = {"SetDeviceId 7", "SetRecordRateText 2000", "SetFrameSizeText 512x512",
                           "SetEnhanceText MID", "SetGammaText 1.0", "SetGainText +6db",
                           "SetWhiteBalanceText 5000K", "SetChromaText 100%", "SetKneeText OFF",
                           "SetRecMessageText run 12", "SetShutterText 20us", "SetShutterText CUSTOM",
                           "SetTriggerPosText END", "SetTriggerValue -25",
                           "SetRecMethodAndBlocks Continuous 4", "SetLowLightText 250pps",
                           "SelectSegmentText 2", "SetEstModeText ON"};
  EXPECT_EQ(doc.calls, applied);

  // A camera without low light and a model without segments and EST skip those three.
  doc.calls.clear();
  doc.texts["GetLowLightRateText"] = "";
  doc.m_nOptionFlags = 0;
  EXPECT_EQ(doc.ApplyRecFileEntry(""), 1);
  EXPECT_EQ(doc.calls, Strings(applied.begin(), applied.end() - 3));

  // An unreadable file applies nothing.
  doc.calls.clear();
  hosts.recFileReadable = false;
  EXPECT_EQ(doc.ApplyRecFileEntry(Path("gone.txt")), 0);
  EXPECT_EQ(doc.calls, Strings{});
}

// A setting the camera refuses (or a camera gone meanwhile, whose setters all fail) leaves the
// rest of the entry being set, but the load is no success and names what was not set; the next
// load that sets everything names nothing.
TEST_F(SnapshotTest, AParameterListSettingTheCameraRefusesFailsTheLoadAndIsNamed) {
  pelmora::testing::RecordingHosts hosts;
  pelmora::CZeloParam mine;
  mine.nickname = "cam-a", mine.cid = "0042", mine.ipAddress = "192.168.0.10";
  mine.gain = "+6db", mine.wb = "5000K", mine.shutterValue = "20us", mine.shutter = "CUSTOM";
  mine.comment = "run 12";
  hosts.recEntries = {mine};
  doc.refused = {"SetGainText +6db", "SetShutterText CUSTOM"};
  EXPECT_EQ(doc.ApplyRecFileEntry(Path("cameras.prm")), pelmora::CDevCtlDoc::kPartlySetRecFile);
  EXPECT_EQ(doc.m_recFileUnsetKeys, (Strings{"GAIN", "SHUTTER"}));
  for (const char* call : {"SetWhiteBalanceText 5000K", "SetRecMessageText run 12", "SetShutterText 20us"})
    EXPECT_NE(std::find(doc.calls.begin(), doc.calls.end(), call), doc.calls.end()) << call;

  doc.refused.clear();
  EXPECT_EQ(doc.ApplyRecFileEntry(""), 1);
  EXPECT_TRUE(doc.m_recFileUnsetKeys.empty());
}

// ---- conversion and downloads against a scripted control ----

namespace com = platform::com;
namespace axid = pelmora::zeloax3_dispid;

// The scripted control, also taking the conversion settings and the saves: puts are recorded by
// dispatch id, a refused id fails as the control's error, Save2 and FcSave complete at once.
class DownloadAx3 : public ScriptedAx3 {
 public:
  std::vector<int> puts;
  std::map<int, com::Variant> putValues;
  std::set<int> refusedPuts;

  com::HRESULT Invoke(com::DISPID id, com::DispatchFlags flags, com::DispParams& p, com::Variant* result,
                      com::ExcepInfo* info, unsigned* argErr) override {
    if ((flags & com::DISPATCH_PROPERTYPUT) != 0 && (id == axid::Select || (id >= 180 && id <= 227))) {
      if (refusedPuts.count(id) != 0) return com::DISP_E_TYPEMISMATCH;
      puts.push_back(id);
      if (!p.args.empty()) putValues[id] = p.args[0];
      return com::S_OK;
    }
    if (id == axid::Save2 || id == axid::FcSave) {
      commands.push_back(id == axid::Save2 ? "Save2" : "FcSave");
      if (result) *result = com::Variant(true);
      ctl->Complete(1, pelmora::kZeloAx3ModeCode, 0);
      return com::S_OK;
    }
    return ScriptedAx3::Invoke(id, flags, p, result, info, argErr);
  }
};

class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() {
    camera = com::makeObject<DownloadAx3>();
    ctl = std::make_unique<pelmora::CZeloCtl>();
    ctl->AttachControl(com::ComPtr<com::IDispatch>(static_cast<com::IDispatch*>(camera.get())));
    camera->ctl = ctl.get();
    ctl->OnNodeState(1, 0);
    doc.m_nNode = 1;
    doc.m_tableEntry.cid = "0042";
    doc.BindController(ctl.get(), nullptr);
    doc.m_strState = "READY";
    pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
    hosts.optionsPath = folder.path() + "Pelmora.ini";
    std::ofstream(hosts.optionsPath) << "[CONVERSION]\nRGB_MATRIX=2\n";
    pelmora::CurrentZeloDownloadHosts() = pelmora::ZeloDownloadHosts{};
    pelmora::CurrentZeloDownloadHosts().runBusy = [this](const std::string& text, const std::function<int()>& job) {
      busyTexts.push_back(text);
      return job();
    };
  }
  ~DownloadTest() override {
    pelmora::CurrentZeloDownloadHosts() = pelmora::ZeloDownloadHosts{};
    doc.BindController(nullptr, nullptr);
    ctl.reset();
  }

  pelmora::testing::TempFolder folder;
  pelmora::testing::RecordingHosts hosts;
  com::ComPtr<DownloadAx3> camera;
  std::unique_ptr<pelmora::CZeloCtl> ctl;
  CZeloDoc doc;
  Strings busyTexts;
  platform::window::MessageBoxScript boxes;
};

TEST_F(DownloadTest, ConversionSettingsGoOutInOrderWithTheMatrixOfTheOption) {
  doc.m_fcParams.cutSwitch = 1;
  doc.m_fcParams.cutWidth = 320;
  doc.m_fcParams.convType = 3;
  EXPECT_EQ(doc.SetConversionProps(), 1);
  const std::vector<int> order = {
      axid::Select,     axid::FcCutSw,       axid::FcCutX,        axid::FcCutY,       axid::FcCutW,
      axid::FcCutH,     axid::FcAviFcc,      axid::FcAviQuality,  axid::FcAviKeyFrm,  axid::FcAviBPS,
      axid::FcAviState, axid::FcAviSoftMjpg, axid::FcAviFpsScale, axid::FcAviFpsRate, axid::FcAviVer,
      axid::FcAviCompState, axid::FcSiImgSw, axid::FcSiImgFname, axid::FcSiImgSize, axid::FcSiImgWS,
      axid::FcSiImgWM,  axid::FcSiImgWL,     axid::FcSiImgPos,    axid::FcSiImgOff,   axid::FcSiType,
      axid::FcSiFrmType, axid::FcSiFontSize, axid::FcSiComment,   axid::FcSiCommentPos, axid::FcSiID,
      axid::FcSiScene,  axid::FcSiTrg,       axid::FcSiTrgTim,    axid::FcSiFrame,    axid::FcSiName,
      axid::FcSiCID,    axid::FcSiRRate,     axid::FcSiShut,      axid::FcSiDevType,  axid::FcSiEvMark,
      axid::FcSiT0Mark, axid::FcSiRelTimType, axid::FcFileType,   axid::FcType,       axid::FcResizeType,
      axid::FcPRate,    axid::FcConvPps,     axid::FcTxtOut,      axid::FcRGBMatrix};
  EXPECT_EQ(camera->puts, order);
  EXPECT_EQ(camera->putValues[axid::FcCutW].i4(), 320);
  EXPECT_EQ(camera->putValues[axid::FcType].i4(), 3);
  EXPECT_EQ(camera->putValues[axid::FcRGBMatrix].i4(), 2);  // the option, not the set

  doc.SetSaveFolder(folder.path() + "out/run.avi");
  EXPECT_EQ(doc.FCSaveStart(), 1);
  EXPECT_EQ(camera->commands, Strings{"FcSave"});
  EXPECT_EQ(ctl->PendingCode(), 0);
}

TEST_F(DownloadTest, ARefusedSettingEndsWithZeroAndNoDownloadStarts) {
  camera->refusedPuts = {axid::FcSiImgFname};
  EXPECT_EQ(doc.SetConversionProps(), 0);
  EXPECT_EQ(camera->puts.back(), axid::FcSiImgSw);  // nothing after the refused one
  doc.SetSaveFolder(folder.path() + "run.avi");
  EXPECT_EQ(doc.FCSaveStart(), 0);
  EXPECT_EQ(camera->commands, Strings{});
  camera->refusedPuts.clear();
  EXPECT_EQ(doc.SetConversionProps(), 1);
  EXPECT_EQ(doc.FCSaveStart(), 1);
}

pelmora::SBILIST TwoBlocks() {
  pelmora::SBILIST list;
  list.kind = pelmora::SBILIST::kMultiTrigger;
  pelmora::SBIITEM a, b;
  a.blockNo = 1, a.recStart = -100, a.recEnd = 99;
  b.blockNo = 2, b.recStart = 0, b.recEnd = 199;
  list.Append(a);
  list.Append(b);
  list.declaredCount = 2;
  return list;
}

TEST_F(DownloadTest, SceneBlocksSetEachBlockRangeThenSave) {
  doc.SetBlockList(TwoBlocks());
  camera->numbers[pelmora::CZeloDoc::kParamCurrentFrame] = 5;
  pelmora::SceneParam scene;
  scene.saveFrames = {-20, 150};
  scene.documentText = "cam-a";
  scene.filePath = folder.path() + "scene.pkv";
  camera->sets.clear();
  EXPECT_EQ(doc.SaveSceneBlocks(scene, true), 1);
  ASSERT_GE(camera->sets.size(), 4u);  // then the position is given back
  EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 4),
            (Strings{"3044=1", "3037=-20 99", "3044=2", "3037=0 150"}));
  EXPECT_EQ(camera->commands, Strings{"Save2"});
  Strings shown;
  for (const std::string& e : hosts.events)
    if (e.rfind("show:", 0) == 0 || e == "close") shown.push_back(e);
  EXPECT_EQ(shown, (Strings{"show:The save range is set as cam-a...", "close",
                            "show:The save range is set as cam-a...", "close"}));
  EXPECT_EQ(doc.GetSavePath(), folder.path() + "scene.pkv");

  // A block whose recording ends before it starts is given (-1, 0) and still saved from.
  pelmora::SBILIST broken = TwoBlocks();
  for (auto& block : broken.blocks) block.recEnd = block.recStart - 1;
  doc.SetBlockList(broken);
  camera->sets.clear();
  camera->commands.clear();
  EXPECT_EQ(doc.SaveSceneBlocks(scene, false), 1);
  EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 4),
            (Strings{"3044=1", "3037=-1 0", "3044=2", "3037=-1 0"}));

  // A burst recording is one range over all blocks: the first block only, bounded by all.
  pelmora::SBILIST burst = TwoBlocks();
  burst.kind = pelmora::SBILIST::kBurst;
  doc.SetBlockList(burst);
  scene.blocks = burst;
  camera->sets.clear();
  camera->commands.clear();
  EXPECT_EQ(doc.SaveSceneBlocks(scene, false), 1);
  ASSERT_GE(camera->sets.size(), 2u);
  EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 2), (Strings{"3044=1", "3037=-20 150"}));
  EXPECT_EQ(std::count_if(camera->sets.begin(), camera->sets.end(),
                          [](const std::string& s) { return s.rfind("3037=", 0) == 0; }),
            1);
  EXPECT_EQ(camera->commands, Strings{"Save2"});

  // The bounds follow the scene's record of its blocks, not the document's list: a burst scene
  // over a recording of separate blocks bounds every block by all of them.
  doc.SetBlockList(TwoBlocks());
  camera->sets.clear();
  EXPECT_EQ(doc.SaveSceneBlocks(scene, false), 1);
  ASSERT_GE(camera->sets.size(), 4u);
  EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 4),
            (Strings{"3044=1", "3037=-20 150", "3044=2", "3037=-20 150"}));
  scene.blocks = {};

  // Converted from times (the automatic sequence), blocks without a recorded range give the
  // empty range: nothing is prepared and nothing saved.
  doc.SetBlockList(broken);
  pelmora::CurrentZeloDownloadHosts().isAutoSequenceRunning = [] { return true; };
  camera->sets.clear();
  camera->commands.clear();
  EXPECT_EQ(doc.SaveSceneBlocks(scene, false), 0);
  EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 4),
            (Strings{"3044=1", "3037=0 -1", "3044=2", "3037=0 -1"}));
  EXPECT_EQ(camera->commands, Strings{});
}

TEST_F(DownloadTest, SceneTimesSaveNothingFromABlockTheyMiss) {
  // Frames shown as times: each block gets the scene's times as frames of its own (1 frame a
  // second here, block 1 recorded -100..99, block 2 0..199). A block the times miss must not
  // give the save its nearest edge frame.
  std::ofstream(hosts.optionsPath) << "[OPTION]\nFRAME_DISP=1\n";
  doc.SetBlockList(TwoBlocks());
  const struct {
    const char* what;
    double start, end;
    Strings sets;
  } rows[] = {
      {"after block 1", 150.0, 180.0, {"3044=1", "3037=0 -1", "3044=2", "3037=150 180"}},
      {"before block 2", -50.0, -20.0, {"3044=1", "3037=-50 -20", "3044=2", "3037=0 -1"}},
      {"inside both", 10.0, 20.0, {"3044=1", "3037=10 20", "3044=2", "3037=10 20"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    pelmora::SceneParam scene;
    scene.recordRate = 1;
    scene.saveRange = {row.start, row.end};
    scene.filePath = folder.path() + "scene.pkv";
    camera->sets.clear();
    camera->commands.clear();
    EXPECT_EQ(doc.SaveSceneBlocks(scene, false), 1);
    ASSERT_GE(camera->sets.size(), 4u);
    EXPECT_EQ(Strings(camera->sets.begin(), camera->sets.begin() + 4), row.sets);
    EXPECT_EQ(camera->commands, Strings{"Save2"});
  }
}

TEST_F(DownloadTest, AFailedRangeTellsTheUserAndSavesNothing) {
  doc.m_tableEntry.name = "cam-a";
  pelmora::CurrentZeloDownloadHosts().runBusy = [this](const std::string& text, const std::function<int()>&) {
    busyTexts.push_back(text);
    return 0;
  };
  EXPECT_EQ(doc.SaveFrameRange(folder.path() + "r.pkv", FramePos{0, 0}, FramePos{0, 9}), 0);
  ASSERT_EQ(boxes.calls().size(), 1u);
  EXPECT_NE(boxes.calls()[0].text.find("Download failed"), std::string::npos);
  EXPECT_EQ(busyTexts.size(), 1u);
  EXPECT_EQ(camera->commands, Strings{});
}

// The program's JD documents ask the main frame's control bar whether its automatic sequence
// runs and, in it, whether a camera's download fits its folder; a refusal tells the user why.
TEST(JdDownloadHostsOfTheProgram, TheMainFramesBarAnswersTheLoopAndTheSpaceCheck) {
  pelmora::testing::TempFolder folder;
  constexpr int kHugeMarginMb = 1 << 30;  // a download margin larger than any disk
  int marginMb = 0;
  pelmora::ZeloBarHosts barHosts;
  barHosts.options = [&marginMb] {
    pelmora::ZeloBarOptions o;
    o.downloadMarginMb = marginMb;
    return o;
  };
  auto made = std::make_unique<pelmora::CZeloBar>(std::move(barHosts), pelmora::ZeloBarControllers{});
  ASSERT_EQ(made->Create(), 0);
  pelmora::CZeloBar* bar = made.get();
  pelmora::ControlBarFactories savedFactories = pelmora::controlBarFactories();
  pelmora::controlBarFactories().multiCamera =
      [&made](pelmora::CMainFrame&) -> std::unique_ptr<pelmora::MultiCameraBar> { return std::move(made); };
  const pelmora::SceneDefaults savedDefaults = pelmora::CurrentSceneDefaults();
  {
    pelmora::AppOptions options;
    pelmora::CDocManager manager;
    manager.SetOptions(&options);
    manager.MakeCurrent();
    manager.RegisterStandardTemplates();
    pelmora::CMainFrame mainFrame(options);
    mainFrame.Create();
    manager.AttachMainFrame(&mainFrame);
    ASSERT_EQ(mainFrame.ZeloBar(), bar);
    ASSERT_TRUE(pelmora::RegisterZeloDocuments(manager));
    const pelmora::ZeloDownloadHosts& hosts = pelmora::CurrentZeloDownloadHosts();
    ASSERT_TRUE(hosts.isAutoSequenceRunning && hosts.checkDestination);
    EXPECT_FALSE(hosts.isAutoSequenceRunning());
    bar->SetAutoSequence(true);
    EXPECT_TRUE(hosts.isAutoSequenceRunning());

    CZeloDoc doc;
    platform::window::MessageBoxScript boxes;
    const struct {
      const char* what;
      std::string downloadFolder;
      int marginMb;
      bool fits;
      const char* shownStart;  // the start of the one message, when refused
    } rows[] = {
        {"fits", folder.path(), 0, true, nullptr},
        {"no room beside the margin", folder.path(), kHugeMarginMb, false,
         "There is no sufficient disk availability for camera automatic control."},
        {"no such folder", folder.path() + "gone", 0, false, "Auto Record/Download interrupts."},
    };
    for (const auto& row : rows) {
      SCOPED_TRACE(row.what);
      pelmora::CurrentSceneDefaults().downloadFolder = row.downloadFolder;
      marginMb = row.marginMb;
      boxes.clear();
      EXPECT_EQ(hosts.checkDestination(doc), row.fits);
      if (row.fits) {
        EXPECT_TRUE(boxes.calls().empty());
        continue;
      }
      ASSERT_EQ(boxes.calls().size(), 1u);
      EXPECT_EQ(boxes.calls()[0].text.rfind(row.shownStart, 0), 0u) << boxes.calls()[0].text;
      EXPECT_NE(boxes.calls()[0].text.find("Auto Record/Download interrupts."), std::string::npos);
    }
    bar->SetAutoSequence(false);
  }
  pelmora::CurrentSceneDefaults() = savedDefaults;
  pelmora::controlBarFactories() = savedFactories;
  pelmora::CurrentZeloDownloadHosts() = pelmora::ZeloDownloadHosts{};
  pelmora::CurrentZeloFrameHosts() = pelmora::ZeloFrameHosts{};
  pelmora::CurrentZeloDocOptions() = pelmora::ZeloDocOptions{};
}

TEST_F(DownloadTest, ReticlePointsComeInLiveImagePixels) {
  std::list<pelmora::CPointData> points;
  int selected = -1;
  EXPECT_FALSE(doc.GetFramePoints(&selected, &points));  // no reticle data
  const FramePos first{0, 0};
  ASSERT_TRUE(doc.StartMeasurement(&first));
  doc.m_liveSetting.decimation = 4;
  ASSERT_TRUE(doc.AddPixelPoint(10, 20));  // stored in camera pixels
  ASSERT_TRUE(doc.GetFramePoints(&selected, &points));
  ASSERT_FALSE(points.empty());  // the first row takes the point
  EXPECT_DOUBLE_EQ(points.front().GetX(), 10.0);
  EXPECT_DOUBLE_EQ(points.front().GetY(), 20.0);
}

TEST_F(DownloadTest, CameraMenuMarksTheAeLevelAndDropsUsbSaveInTheCompatibleLayout) {
  QMenu menu;
  for (int i = 0; i < 9; ++i) menu.addAction(QStringLiteral("item"));
  QMenu* ae = menu.addMenu(QStringLiteral("AE"));
  for (const char* level : {"OFF", "LOW", "NORMAL", "HIGH"}) ae->addAction(QString::fromLatin1(level));
  QAction* usb = menu.addAction(QStringLiteral("&USB Save..."));
  usb->setObjectName(QStringLiteral("id33053"));
  auto checked = [&] {
    int index = -1;
    for (int i = 0; i < ae->actions().size(); ++i)
      if (ae->actions()[i]->isChecked()) index = i;
    return index;
  };
  const struct {
    const char* setting;
    int item;
  } cases[] = {{"OFF FULL", 0}, {"ON CENTER HIGH", 3}, {"ON FULL LOW", 1}};
  for (const auto& c : cases) {
    doc.m_aeSetting.Parse(c.setting);
    doc.PrepareContextMenu(&menu);
    EXPECT_EQ(checked(), c.item) << c.setting;
  }
  EXPECT_TRUE(menu.actions().contains(usb));

  // The layout: the options file's key, on only for 1; without the key the registry switch.
  pelmora::testing::TempFolder registry;
  const char* registryBefore = std::getenv("TORMAVEX_REGISTRY_DIR");
  const std::string registryKept = registryBefore != nullptr ? registryBefore : "";
  ::setenv("TORMAVEX_REGISTRY_DIR", registry.path().c_str(), 1);
  {
    platform::registry::Key key;
    ASSERT_EQ(platform::registry::createKey(platform::registry::Root::LocalMachine, "SOFTWARE\\vey\\Pelmora", key),
              platform::registry::kSuccess);
    ASSERT_EQ(key.setDword("jdGUICompati", 1), platform::registry::kSuccess);
  }
  const struct {
    const char* options;
    bool removed;
  } layouts[] = {{"[PROGRAM]\nJD_GUI_COMPATI=2\n", false},
                 {"", true},
                 {"[PROGRAM]\nJD_GUI_COMPATI=1\n", true}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.options);
    if (!menu.actions().contains(usb)) {
      usb = menu.addAction(QStringLiteral("&USB Save..."));
      usb->setObjectName(QStringLiteral("id33053"));
    }
    std::ofstream(hosts.optionsPath) << "[CONVERSION]\nRGB_MATRIX=2\n" << layout.options;
    doc.PrepareContextMenu(&menu);
    EXPECT_EQ(menu.findChildren<QAction*>(QStringLiteral("id33053")).isEmpty(), layout.removed);
    EXPECT_EQ(menu.actions().size(), layout.removed ? 10 : 11);
  }
  if (registryBefore != nullptr)
    ::setenv("TORMAVEX_REGISTRY_DIR", registryKept.c_str(), 1);
  else
    ::unsetenv("TORMAVEX_REGISTRY_DIR");
}

}  // namespace
}  // namespace jd_test
