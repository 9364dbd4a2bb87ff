// The control's methods: what each does without a node, the records and requests it hands to
// a node, its properties' checks, the live image copy and the frame-access checks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/com/dispatch_driver.h"
#include "platform/com/error_info.h"
#include "platform/registry/registry.h"
#include "platform/gdi/Dib.h"
#include "zelov56/ZeloV6Ctrl.h"
#include "zelov56/tests/ZeloTestEnv.h"

namespace zelov56 {
namespace {

using namespace platform::com;
using testing::ZeloTestEnv;

template <class Control = CZeloV6Ctrl>
ComPtr<Control> NewControl() {
  ZeloTestEnv::Get();
  ComPtr<Control> c = makeObject<Control>();
  EXPECT_EQ(c->finalConstruct(), S_OK);
  return c;
}

// Behaviour both servers share, run over both controls.
template <class Control>
class ZeloBothControls : public ::testing::Test {};
using BothControls = ::testing::Types<CZeloV6Ctrl, CZeloV5Ctrl>;
TYPED_TEST_SUITE(ZeloBothControls, BothControls);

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

// Save before any Connect: the WK server reports -15, the QV server -1 (no connection).
TYPED_TEST(ZeloBothControls, SaveWithoutANodeReportsTheServersStatus) {
  auto c = NewControl<TypeParam>();
  int32_t sts = 0;
  EXPECT_EQ(c->Save("/tmp/x.pkv", &sts), S_FALSE);
  EXPECT_EQ(sts, (std::is_same_v<TypeParam, CZeloV5Ctrl> ? -1 : -15));
  EXPECT_EQ(c->Save("/tmp/x.pkv", nullptr), S_FALSE);
}

TYPED_TEST(ZeloBothControls, TheSevenPropertiesCheckTheirValues) {
  using Ctrl = TypeParam;
  auto c = NewControl<Ctrl>();
  // (put, its result, the value read back afterwards)
  struct Case {
    const char* name;
    std::function<HRESULT(Ctrl&)> put;
    HRESULT result;
    std::function<std::string(Ctrl&)> get;
    std::string value;
  };
  auto head = [](Ctrl& x) { int16_t v = 0; x.get_CamHeadNo(&v); return std::to_string(v); };
  auto method = [](Ctrl& x) { int16_t v = 0; x.get_SaveMethod(&v); return std::to_string(v); };
  auto mask = [](Ctrl& x) { return std::to_string(x.AttentionMask()); };
  auto type = [](Ctrl& x) { int16_t v = 0; x.get_ConnectionType(&v); return std::to_string(v); };
  auto path = [](Ctrl& x) { std::string v; x.get_LogFilePath(&v); return v; };
  const Case cases[] = {
      {"CamHeadNo 0", [](Ctrl& x) { return x.put_CamHeadNo(0); }, S_FALSE, head, "0"},
      {"CamHeadNo 9", [](Ctrl& x) { return x.put_CamHeadNo(9); }, S_FALSE, head, "0"},
      {"CamHeadNo 3", [](Ctrl& x) { return x.put_CamHeadNo(3); }, S_OK, head, "3"},
      {"SaveMethod 2", [](Ctrl& x) { return x.put_SaveMethod(2); }, S_FALSE, method, "0"},
      {"SaveMethod -1", [](Ctrl& x) { return x.put_SaveMethod(-1); }, S_FALSE, method, "0"},
      {"SaveMethod 1", [](Ctrl& x) { return x.put_SaveMethod(1); }, S_OK, method, "1"},
      {"AttMask 15 digits", [](Ctrl& x) { return x.put_AttMask("00000000000000F"); }, S_FALSE, mask,
       "18446744073709551615"},
      {"AttMask not hex", [](Ctrl& x) { return x.put_AttMask("00000000000000FG"); }, S_FALSE, mask,
       "18446744073709551615"},
      {"AttMask 17 digits", [](Ctrl& x) { return x.put_AttMask("000000000000000FF"); }, S_FALSE, mask,
       "18446744073709551615"},
      {"AttMask lower case", [](Ctrl& x) { return x.put_AttMask("00000000000000ff"); }, S_OK, mask, "255"},
      {"ConnectionType 1", [](Ctrl& x) { return x.put_ConnectionType(1); }, S_OK, type, "1"},
      {"LogFilePath", [](Ctrl& x) { return x.put_LogFilePath("/var/tmp/"); }, S_OK, path, "/var/tmp/"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.put(*c), k.result) << k.name;
    EXPECT_EQ(k.get(*c), k.value) << k.name;
  }
  // The version is the one built into the server's library; compiled into a test program the
  // server has none (the library's own is read through the registered server).
  std::string version = "x";
  c->get_Version(&version);
  EXPECT_EQ(version, "");
  int32_t size = 0;
  c->get_SaveMaxSize(&size);
  EXPECT_EQ(size, 33554440);

  // While the node is connected the log folder stays; CamHeadNo needs a connected node.
  ASSERT_EQ(c->Connect("wk3 ", 1), S_OK);
  EXPECT_EQ(c->put_CamHeadNo(2), S_FALSE);
  c->ThreadManager()->connected = true;
  EXPECT_EQ(c->put_LogFilePath("/elsewhere/"), S_FALSE);
  EXPECT_EQ(path(*c), "/var/tmp/");
  EXPECT_EQ(c->put_CamHeadNo(2), S_OK);
  c->ThreadManager()->connected = false;
}

ComPtr<IDispatch> DispatchOf(CZeloV6Ctrl& c) {
  ComPtr<IDispatch> d;
  EXPECT_EQ(c.QueryInterface(IDispatch::iid, reinterpret_cast<void**>(d.put())), S_OK);
  return d;
}

TEST(ZeloControl, FcPropertiesStartFromTheDefaultsAndKeepTheirPutRules) {
  // No conversion server registered: the graphics-card check finds no device.
  testing::ZeloTestEnv::Get();
  platform::registry::deleteKeyTree(platform::registry::Root::ClassesRoot,
                                    "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}");
  auto c = NewControl();
  DispatchDriver d(DispatchOf(*c));
  const std::pair<const char*, int64_t> defaults[] = {
      {"FcType", 2},         {"FcSiType", 1},       {"FcSiFontSize", 2},  {"FcSiCommentPos", 1},
      {"FcCutW", 640},       {"FcCutH", 480},       {"FcAviFcc", 541215044}, {"FcTxtOut", 1},
      {"FcAviQuality", 7500}, {"FcAviKeyFrm", 15},  {"FcAviFpsScale", 1}, {"FcAviFpsRate", 30},
      {"FcAviVer", 2},       {"FcSiImgWS", 78},     {"FcSiImgWM", 118},   {"FcSiImgWL", 176},
      {"FcSiImgPos", 4},     {"FcSiImgOff", 4},     {"FcConvPps", 0},     {"FcAviSoftMjpg", 0},
      {"FcSiIrigLockEV2", 0}, {"FcPRate", 0}};
  for (auto [name, value] : defaults) {
    const Variant v = d.invoke(name, DISPATCH_PROPERTYGET);
    int64_t got = 0;
    switch (v.vt()) {
      case VT_I2: got = v.i2(); break;
      case VT_I4: got = v.i4(); break;
      case VT_UI1: got = v.ui1(); break;
      case VT_UI4: got = v.ui4(); break;
      default: ADD_FAILURE() << name << " type " << v.vt();
    }
    EXPECT_EQ(got, value) << name;
  }
  // Dispatch ids 25 to 72: every one a property; 68 can only be put.
  for (DISPID id = 25; id <= 72; ++id) {
    if (id == 68) {
      EXPECT_THROW(d.getProperty(id), OleException);
      d.setProperty(id, Variant(std::string("logo.bmp")));
    } else {
      EXPECT_NO_THROW(d.getProperty(id)) << id;
    }
  }
  EXPECT_EQ(c->FcSettings().FcSiImgFname, "logo.bmp");

  // Put rules.
  d.invoke("FcAviSoftMjpg", DISPATCH_PROPERTYPUT, {Variant(int32_t{5})});
  EXPECT_EQ(d.invoke("FcAviSoftMjpg", DISPATCH_PROPERTYGET).i4(), 1);
  EXPECT_EQ(c->put_FcAviVer(7), S_OK);
  EXPECT_EQ(c->FcSettings().FcAviVer, 7u);
  EXPECT_EQ(c->put_FcFileType(-3), S_OK);
  EXPECT_EQ(c->FcSettings().FcFileType, -3);  // widened with its sign
  EXPECT_EQ(c->put_FcSiType(200), S_OK);
  EXPECT_EQ(c->FcSettings().FcSiType, 200u);
  EXPECT_EQ(c->put_FcType(5), S_OK);
  EXPECT_EQ(c->FcSettings().FcType, 5);
  for (int16_t gpu : {4, 7, 8}) {
    EXPECT_EQ(c->put_FcType(gpu), S_OK);
    EXPECT_EQ(c->FcSettings().FcType, 5) << gpu;  // the old class stays
  }
  d.invoke("FcAviCompState", DISPATCH_PROPERTYPUT, {Variant(std::string("0A1B"))});
  EXPECT_EQ(d.invoke("FcAviCompState", DISPATCH_PROPERTYGET).bstr(), "0A1B");
  int32_t flag = 9;
  EXPECT_EQ(c->put_FcCutSw(-1), S_OK);
  c->get_FcCutSw(&flag);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(c->get_FcCutSw(nullptr), E_POINTER);
}

TEST(ZeloControl, FcTypeSevenIsStoredWhereTheEmulatedCardRuns) {
  testing::ZeloTestEnv::Get();
  const char* bin = std::getenv("TORMAVEX_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  platform::registry::Key key;
  platform::registry::createKey(platform::registry::Root::ClassesRoot,
                                "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}\\InprocServer32", key);
  key.setString("", std::string(bin) + "/JD_PKVD_FC.so");
  auto c = NewControl();
  EXPECT_EQ(c->put_FcType(7), S_OK);
  EXPECT_EQ(c->FcSettings().FcType, 7);
  // The same with the runtime missing beside the registered server.
  key.setString("", testing::ZeloTestEnv::Get().Folder("no-runtime") + "/JD_PKVD_FC.so");
  EXPECT_EQ(c->put_FcType(5), S_OK);
  EXPECT_EQ(c->put_FcType(8), S_OK);
  EXPECT_EQ(c->FcSettings().FcType, 5);
  platform::registry::deleteKeyTree(platform::registry::Root::ClassesRoot,
                                    "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}");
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

TYPED_TEST(ZeloBothControls, LiveImageIsKeptAndCopiedOnlyIntoABufferLargeEnough) {
  auto c = NewControl<TypeParam>();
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
  // Frame access is not open.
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
