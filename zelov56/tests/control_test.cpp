// The control's methods: what each does without a node, the records and requests it hands to
// a node, its properties' checks, the live image copy and the frame-access checks.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/com/error_info.h"
#include "platform/gdi/Dib.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using testing::ZeloTestEnv;

ComPtr<CZeloV6Ctrl> NewControl() {
  ZeloTestEnv::Get();
  ComPtr<CZeloV6Ctrl> c = makeObject<CZeloV6Ctrl>();
  EXPECT_EQ(c->finalConstruct(), S_OK);
  return c;
}

TEST(ZeloControl, WithoutANodeRequestsGiveMinusOneAndQueueNothing) {
  auto c = NewControl();
  using Method = HRESULT (CZeloV6Ctrl::*)(int32_t*);
  for (Method m : {&CZeloV6Ctrl::View, &CZeloV6Ctrl::Arm, &CZeloV6Ctrl::Rec, &CZeloV6Ctrl::Play,
                   &CZeloV6Ctrl::LPlay, &CZeloV6Ctrl::Stop, &CZeloV6Ctrl::Pause}) {
    int32_t seq = 99;
    EXPECT_EQ(((*c).*m)(&seq), S_OK);
    EXPECT_EQ(seq, -1);
  }
  int32_t seq = 99;
  EXPECT_EQ(c->Set(1502, "VIEW", &seq), S_OK);
  EXPECT_EQ(seq, -1);
  EXPECT_EQ(c->Inquiry(1502, "", &seq), S_OK);
  EXPECT_EQ(c->InqAll(), S_OK);
  std::string value = "kept";
  EXPECT_EQ(c->Get(1502, &value), S_OK);
  EXPECT_EQ(value, "kept");

  int32_t sts = 0;
  EXPECT_EQ(c->Save("/tmp/x.pkv", &sts), S_FALSE);
  EXPECT_EQ(sts, -15);
  int32_t len = 0, w = 0, h = 0;
  int16_t raw[4];
  EXPECT_EQ(c->GetFrameRawData(0, 0, 1, raw, sizeof raw, &len, &sts), S_FALSE);
  EXPECT_EQ(sts, -1);
  EXPECT_EQ(c->GetFrameRawData(0, 0, 1, nullptr, 0, &len, &sts), S_FALSE);
  EXPECT_EQ(sts, -5);  // a missing pointer is checked first
  EXPECT_EQ(c->GetMaxFrameSize(&w, &h, nullptr), S_FALSE);  // no sts: nothing else
  EXPECT_EQ(c->PkvdLiveStart(&sts), S_FALSE);
  EXPECT_EQ(sts, -1);
  int32_t buffer[100];
  EXPECT_EQ(c->AddSaveBuffer(buffer, sizeof buffer), S_FALSE);
  EXPECT_EQ(c->ClearAllSaveBuffer(), S_FALSE);
  EXPECT_EQ(c->GetLiveSize(&sts), S_FALSE);
}

TEST(ZeloControl, PropertiesCheckTheirValues) {
  auto c = NewControl();
  int16_t head = 0;
  EXPECT_EQ(c->put_CamHeadNo(0), S_FALSE);
  EXPECT_EQ(c->put_CamHeadNo(9), S_FALSE);
  EXPECT_EQ(c->put_CamHeadNo(3), S_OK);
  c->get_CamHeadNo(&head);
  EXPECT_EQ(head, 3);
  EXPECT_EQ(c->put_SaveMethod(2), S_FALSE);
  EXPECT_EQ(c->put_SaveMethod(-1), S_FALSE);
  EXPECT_EQ(c->put_SaveMethod(1), S_OK);

  const std::pair<const char*, HRESULT> masks[] = {{"00000000000000F", S_FALSE},
                                                   {"00000000000000FG", S_FALSE},
                                                   {"000000000000000FF", S_FALSE},
                                                   {"00000000000000ff", S_OK}};
  for (auto [text, hr] : masks) EXPECT_EQ(c->put_AttMask(text), hr) << text;
  EXPECT_EQ(c->AttentionMask(), 255u);

  std::string version;
  c->get_Version(&version);
  EXPECT_EQ(version, "1.0.1.57");
  int32_t size = 0;
  c->get_SaveMaxSize(&size);
  EXPECT_EQ(size, 33554440);
  // Without FcParams.ini the loader's defaults.
  EXPECT_EQ(c->FcSettings().FcType, 2);
  EXPECT_EQ(c->FcSettings().FcSiType, 1u);
  EXPECT_EQ(c->FcSettings().FcCutW, 640);
  EXPECT_EQ(c->FcSettings().FcTxtOut, 1);
}

TEST(ZeloControl, ConnectBuildsOneNodeAndMethodsBuildTheirRecords) {
  auto c = NewControl();
  EXPECT_EQ(c->put_CamHeadNo(3), S_OK);
  ASSERT_EQ(c->Connect("wk3 ", 2), S_OK);
  CZeloTcpThreadManager* node = c->ThreadManager();
  ASSERT_NE(node, nullptr);
  int16_t head = 1;
  c->get_CamHeadNo(&head);
  EXPECT_EQ(head, 0);  // Connect sets it back to 0

  // Set by id: the record the node keeps as pending.
  int32_t seq = 0;
  EXPECT_EQ(c->Set(1802, "70000", &seq), S_OK);
  EXPECT_GE(seq, 1);
  ZeloFuncParam* pending = node->FindRequestById(1802);
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->GetShort(), 4464);  // 70000 kept to 16 bits
  EXPECT_EQ(c->Set(1801, "abc", &seq), S_OK);
  EXPECT_EQ(node->FindRequestById(1801)->GetLong(), 0);
  EXPECT_EQ(c->Set(5006, "", &seq), S_OK);
  EXPECT_EQ(c->Inquiry(3015, "", &seq), S_OK);
  EXPECT_EQ(node->FindRequestById(3015)->nArg, 0);
  EXPECT_EQ(c->Inquiry(1616, "7", &seq), S_OK);
  EXPECT_EQ(node->FindRequestById(1616)->nArg, 7);
  EXPECT_EQ(c->Inquiry(1559, "1 2", &seq), S_OK);
  EXPECT_EQ(node->FindRequestById(1559)->strValue, "1 2");
  EXPECT_EQ(c->Inquiry(1502, "ignored", &seq), S_OK);
  EXPECT_EQ(node->FindRequestById(1502)->strValue, "");
  int32_t stopSeq = 0;
  EXPECT_EQ(c->Stop(&stopSeq), S_OK);
  EXPECT_EQ(stopSeq, seq + 1);

  // A second Connect keeps the node (a node not yet connected is rebuilt).
  node->connected = true;
  EXPECT_EQ(c->Connect("other", 5), S_OK);
  EXPECT_EQ(c->ThreadManager(), node);
  node->connected = false;
  EXPECT_EQ(c->Connect("wk3 ", 2), S_OK);
  EXPECT_NE(c->ThreadManager(), nullptr);

  // FcSave: the folder and the name.
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* file;
  } cases[] = {{"/data/shot/", "", "/data/shot/", "shot"},
               {"/data/a.pkv", "", "/data/", "a.pkv"},
               {"/data/", "b", "/data/", "b"}};
  for (const Case& fc : cases) {
    EXPECT_EQ(c->FcSave(fc.path, fc.name), S_OK);
    EXPECT_EQ(c->ThreadManager()->fcParams.savePath, fc.folder);
    EXPECT_EQ(c->ThreadManager()->fcParams.saveName, fc.file);
  }

  // Get: unknown ids fail with the described error; 1805 is empty before any save.
  std::string value = "kept";
  EXPECT_EQ(c->Get(9999, &value), DISP_E_EXCEPTION);
  EXPECT_EQ(value, "kept");
  auto error = getErrorInfo();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->description, "ZeloParamError");
  EXPECT_EQ(c->Get(1805, &value), S_OK);
  EXPECT_EQ(value, "");
  EXPECT_EQ(c->Get(1803, &value), S_OK);
  EXPECT_EQ(value, "1000");  // the command channel's polling period

  // AddSaveBuffer's size limit.
  int32_t buffer[100];
  EXPECT_EQ(c->AddSaveBuffer(buffer, 264), S_FALSE);
  EXPECT_EQ(c->AddSaveBuffer(buffer, 265), S_OK);

  // A change of connection type drops the node at once.
  EXPECT_EQ(c->put_ConnectionType(0), S_OK);
  EXPECT_NE(c->ThreadManager(), nullptr);
  EXPECT_EQ(c->put_ConnectionType(1), S_OK);
  EXPECT_EQ(c->ThreadManager(), nullptr);
}

TEST(ZeloControl, LiveImageIsKeptAndCopiedOnlyIntoABufferLargeEnough) {
  auto c = NewControl();
  ASSERT_EQ(c->Connect("wk1 ", 1), S_OK);
  int32_t size = -1;
  EXPECT_EQ(c->GetLiveSize(&size), S_OK);
  EXPECT_EQ(size, 0);

  std::vector<uint8_t> dib(40 + 4 * 2 * 3, 0x5A);
  platform::gdi::BITMAPINFOHEADER h{};
  h.biWidth = 4;
  h.biHeight = 2;
  h.biBitCount = 24;
  h.biSizeImage = 0;  // computed from the size
  platform::gdi::encodeInfoHeader(h, dib.data());
  c->OnLiveRedraw("1,0", dib.data());
  EXPECT_EQ(c->GetLiveSize(&size), S_OK);
  EXPECT_EQ(size, 64);
  std::vector<uint8_t> out(64);
  int32_t copied = 0;
  EXPECT_EQ(c->GetCurrentLive(out.data(), 63, &copied), S_OK);
  EXPECT_EQ(copied, -1);
  EXPECT_EQ(c->GetCurrentLive(out.data(), 64, &copied), S_OK);
  EXPECT_EQ(copied, 64);
  EXPECT_EQ(out[63], 0x5A);
}

TEST(ZeloControl, FrameAccessChecksAndResultMapping) {
  const std::pair<int32_t, int32_t> table[] = {{0, 0},     {3, -1},    {5, -16},  {26, -6},
                                               {27, -13},  {29, -7},   {100, -14}, {101, -11},
                                               {102, -10}, {103, -8},  {104, -9}, {105, -12},
                                               {106, -14}, {107, -17}, {-9999, -15}, {42, -15}};
  for (auto [result, status] : table) EXPECT_EQ(MapFrameResult(result), status) << result;

  auto c = NewControl();
  ASSERT_EQ(c->Connect("wk3 ", 1), S_OK);
  int32_t sts = 0;
  // Frame access is not open; this node's recording-data channel has no frame reader.
  EXPECT_EQ(c->SetFrameSetting(0, &sts), S_FALSE);
  EXPECT_EQ(sts, -4);
}

}  // namespace
}  // namespace zelov56

namespace zelov56 {
namespace {

TEST(ZeloControl, MethodsWriteTheirTraceLinesToTheInterfaceLog) {
  ZeloTestEnv& env = ZeloTestEnv::Get();
  env.SetDword("SOFTWARE\\VEY\\ZELO_V6", "EnableAxIfLog", 1);
  std::string path;
  {
    auto c = NewControl();
    ASSERT_EQ(c->Connect("wk6 ", 8), S_OK);
    path = c->ThreadManager()->LogFolder() + "IfNode.log";
    int32_t seq = 0;
    c->View(&seq);
    c->Stop(&seq);
    c->Set(1502, "ARM", &seq);
    c->put_CamHeadNo(20);
  }
  env.DeleteValue("SOFTWARE\\VEY\\ZELO_V6", "EnableAxIfLog");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  for (const char* line : {"Z6C:Connect(wk6 , 8)\n", "Z6C:View( 1 )\n", "Z6C:Stop(2) \n",
                           "Z6C:Set(1502, ARM,3)\n"})
    EXPECT_NE(text.str().find(line), std::string::npos) << line;
  EXPECT_EQ(text.str().find("S_CHN"), std::string::npos);  // a refused put writes nothing
}

}  // namespace
}  // namespace zelov56
