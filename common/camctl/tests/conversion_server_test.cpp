// Conversion settings put on a camera server before a download with conversion: the 47 puts in
// their order and automation types, the head selected first on a shared server, the refusal of
// invalid nodes, a failing put reaching the caller, and the conversion type alone.

#include <gtest/gtest.h>

#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using camctl_test::EventRecorder;
using camctl_test::IFakeZelo;
namespace com = platform::com;

class ConversionTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    CamCtlTestEnv::UseFakeServers();
    manager.SetWindow(recorder.Ref());
    // Two heads of one camera share one server: nodes 1 and 2.
    std::vector<CZeloV6Device> heads{CZeloV6Device("wk3 ", 4, "127.0.0.1", 1, 0, 0, 2, -1),
                                     CZeloV6Device("wk3 ", 4, "127.0.0.1", 2, 0, 0, 2, -1)};
    const int before = CamCtlTestEnv::FakeCount();
    manager.ConnectDevices(heads);
    ASSERT_EQ(CamCtlTestEnv::FakeCount(), before + 1);
    fake = CamCtlTestEnv::Fake(before);
    fake->Fire(1, {com::Variant(int32_t{0})});
    recorder.Pump();
    fake->ClearCalls();
  }

  EventRecorder recorder{{}};
  CZeloV6Manage manager;
  IFakeZelo* fake = nullptr;
};

TEST_F(ConversionTransfer, PutsInOrderWithTheirTypes) {
  CFcParams p;
  p.cutSwitch = 1;
  p.cutX = -5;
  p.aviFourcc = 0x47504A4D;
  p.aviCompState = "state";
  p.siImageFile = "logo.bmp";
  p.siImageSize = 0x1FF;      // a byte
  p.resizeType = 0x102;       // its low byte is sent
  p.fileType = 0x10007;       // 16 bits
  p.convType = 3;
  p.playRate = -1;            // unsigned
  p.siItems[12] = 1;
  ASSERT_EQ(manager.SetConversion(2, p), 1);

  const std::vector<IFakeZelo::Put> puts = fake->Puts();
  const std::vector<std::pair<com::DISPID, uint16_t>> expected = {
      {19, com::VT_I2},  // CamHeadNo: the node's head first
      {38, com::VT_BOOL}, {39, com::VT_I4},   {40, com::VT_I4},  {41, com::VT_I4},
      {42, com::VT_I4},   {28, com::VT_UI4},  {29, com::VT_I4},  {30, com::VT_I4},
      {31, com::VT_I4},   {32, com::VT_I4},   {33, com::VT_BOOL}, {34, com::VT_I4},
      {35, com::VT_I4},   {36, com::VT_UI1},  {70, com::VT_BSTR}, {48, com::VT_BOOL},
      {68, com::VT_BSTR}, {49, com::VT_UI1},  {50, com::VT_I4},  {51, com::VT_I4},
      {69, com::VT_I4},   {52, com::VT_I4},   {53, com::VT_I4},  {43, com::VT_UI1},
      {44, com::VT_UI1},  {45, com::VT_UI1},  {46, com::VT_BOOL}, {47, com::VT_I4},
      {54, com::VT_BOOL}, {55, com::VT_BOOL}, {56, com::VT_BOOL}, {57, com::VT_BOOL},
      {58, com::VT_BOOL}, {59, com::VT_BOOL}, {60, com::VT_BOOL}, {61, com::VT_BOOL},
      {62, com::VT_BOOL}, {63, com::VT_BOOL}, {64, com::VT_BOOL}, {65, com::VT_BOOL},
      {66, com::VT_BOOL}, {27, com::VT_I2},   {26, com::VT_I2},  {37, com::VT_UI1},
      {25, com::VT_UI4},  {71, com::VT_UI4},  {72, com::VT_BOOL}};
  ASSERT_EQ(puts.size(), expected.size());
  for (size_t i = 0; i < puts.size(); ++i) {
    EXPECT_EQ(puts[i].id, expected[i].first) << "put " << i;
    EXPECT_EQ(puts[i].vt, expected[i].second) << "put " << i;
  }
  EXPECT_EQ(puts[0].text, "2");
  auto text = [&](com::DISPID id) {
    for (const auto& put : puts)
      if (put.id == id) return put.text;
    return std::string("<none>");
  };
  EXPECT_EQ(text(39), "-5");
  EXPECT_EQ(text(28), "1196444237");
  EXPECT_EQ(text(70), "state");
  EXPECT_EQ(text(68), "logo.bmp");
  EXPECT_EQ(text(49), "255");
  EXPECT_EQ(text(37), "2");
  EXPECT_EQ(text(27), "7");
  EXPECT_EQ(text(26), "3");
  EXPECT_EQ(text(25), "4294967295");
}

TEST_F(ConversionTransfer, InvalidNodesFailuresAndTheTypeAlone) {
  const CFcParams p;
  EXPECT_EQ(manager.SetConversion(0, p), 0);
  EXPECT_EQ(manager.SetConversion(3, p), 0);
  EXPECT_TRUE(fake->Puts().empty());

  // A put that fails raises to the caller; the puts before it stay.
  fake->SetFailure(40, com::E_FAIL, "refused");
  EXPECT_ANY_THROW(manager.SetConversion(1, p));
  const auto puts = fake->Puts();
  ASSERT_EQ(puts.size(), 4u);  // CamHeadNo, FcCutSw, FcCutX, the failing FcCutY
  EXPECT_EQ(puts[0].text, "1");
  fake->SetFailure(40, com::S_OK, "");

  fake->ClearCalls();
  EXPECT_EQ(manager.SetFcType(2, 9), 1);  // no head selection
  ASSERT_EQ(fake->Puts().size(), 1u);
  EXPECT_EQ(fake->Puts()[0].id, 26);
  EXPECT_EQ(fake->Puts()[0].vt, com::VT_I2);
  EXPECT_EQ(manager.SetFcType(0, 9), 0);
}

}  // namespace
}  // namespace pelmora
