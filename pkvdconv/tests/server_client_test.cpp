// The recorded-file source against a stand-in server object: which settings reach the server
// and how (the values that are not sent, brightness scaling, the white-balance pair or triple),
// and an open whose server fails after the file opened.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/tests/TestFiles.h"
#include "platform/com/dispatch_table.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pkvdconv {
namespace {

using namespace platform::com;
#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

// Answers reads from `values`, records writes, fails the members in `failing`.
class FakeFc : public DispatchObject<FakeFc, IDispatch> {
 public:
  static const DispatchTable<FakeFc>& members();
  std::map<DISPID, Variant> values;
  std::vector<std::pair<DISPID, double>> puts;
  std::vector<DISPID> calls;
  std::set<DISPID> failing;

  void Enter(DISPID id) {
    calls.push_back(id);
    if (failing.count(id)) throw ulvo::ulvoException("FakeFc", id, 215, 0, "not initialized");
  }
  double Put(DISPID id) const {
    for (auto it = puts.rbegin(); it != puts.rend(); ++it)
      if (it->first == id) return it->second;
    return -12345;
  }
  bool Sent(DISPID id) const { return Put(id) != -12345; }
};

const DispatchTable<FakeFc>& FakeFc::members() {
  static const DispatchTable<FakeFc> table = [] {
    DispatchTable<FakeFc> t;
    const std::pair<DISPID, VARTYPE> properties[] = {
        {ID(Gain), VT_I2},          {ID(Gamma), VT_I2},          {ID(Enhance), VT_I2},    {ID(WhiteBalance), VT_I2},
        {ID(Chroma), VT_I2},        {ID(Knee), VT_I2},           {ID(EnableLPF), VT_I4},  {ID(ChromaGainNum), VT_I2},
        {ID(ChromaGainDenom), VT_I2}, {ID(Hue), VT_I2},          {ID(Contrast), VT_I2},   {ID(Brightness), VT_I2},
        {ID(WBGainR), VT_R8},       {ID(WBGainB), VT_R8},        {ID(WBGainR2), VT_R8},   {ID(WBGainG2), VT_R8},
        {ID(WBGainB2), VT_R8},      {ID(ConversionClass), VT_I2}, {ID(FrameTime), VT_I2}, {ID(RGBMatrixCorrect), VT_I4},
        {ID(FPNBlackOffset), VT_I2}, {ID(LutSel), VT_I2},        {ID(CustomLutMin), VT_I2}, {ID(CustomLutMax), VT_I2},
        {ID(CustomLutGamma), VT_I2}, {ID(CurrentSegment), VT_I4}, {ID(CurrentFrame), VT_I4}, {ID(EnableCRCCheck), VT_I4},
        {ID(NumSegments), VT_I4},   {ID(RecordedBegin), VT_I4},  {ID(RecordedEnd), VT_I4}, {ID(BitmapSize), VT_I4},
        {ID(DrpType), VT_BSTR},     {ID(PKVDLength), VT_BSTR},   {ID(DresMode), VT_BSTR},
    };
    for (const auto& property : properties) {
      const DISPID id = property.first;
      const VARTYPE type = property.second;
      const std::string name = "p" + std::to_string(id);
      t.custom(id, name, MemberKind::PropertyGet, {}, type, [id](FakeFc& self, std::vector<Variant>&, Variant& r) {
        self.Enter(id);
        const auto it = self.values.find(id);
        r = it == self.values.end() ? Variant(int32_t{0}) : it->second;
        return S_OK;
      });
      t.custom(id, name, MemberKind::PropertyPut, {type}, VT_EMPTY,
               [id, type](FakeFc& self, std::vector<Variant>& a, Variant&) {
                 self.Enter(id);
                 Variant v;
                 changeType(v, a[0], VT_R8);
                 self.puts.emplace_back(id, v.r8());
                 return S_OK;
               });
    }
    t.custom(ID(Open), "Open", MemberKind::Method, {VT_BSTR}, VT_EMPTY,
             [](FakeFc& self, std::vector<Variant>&, Variant&) {
               self.Enter(ID(Open));
               return S_OK;
             });
    t.custom(ID(Close), "Close", MemberKind::Method, {}, VT_EMPTY, [](FakeFc& self, std::vector<Variant>&, Variant&) {
      self.Enter(ID(Close));
      return S_OK;
    });
    return t;
  }();
  return table;
}

struct Rig {
  ComPtr<FakeFc> fake = makeObject<FakeFc>();
  ConverterFromPkvd source;
  Rig() {
    auto driver = std::make_unique<CJdPkvdFcDriver>();
    driver->AttachDispatch(ComPtr<IDispatch>(fake.get()));
    source.UseServer(std::move(driver));
    fake->values[ID(NumSegments)] = Variant(int32_t{4});
  }
};

CConvParam Param(const std::string& lines) {
  static test::TempFolder dir;
  CConvParam p;
  EXPECT_TRUE(p.Read(test::WriteFcv(dir.File("p.fcv"), lines)));
  return p;
}

TEST(ServerClient, SettingsAndTheValuesThatAreNotSent) {
  {
    Rig r;  // a parameter file without keys sends only what is always sent
    r.source.SetParameters(Param(""));
    EXPECT_EQ(r.fake->Put(ID(ConversionClass)), 1);
    EXPECT_EQ(r.fake->Put(ID(Gain)), -1);  // the gain is never withheld
    for (const DISPID id : {ID(Hue), ID(Brightness), ID(Gamma), ID(Contrast), ID(FrameTime), ID(FPNBlackOffset),
                            ID(LutSel), ID(CurrentSegment), ID(RGBMatrixCorrect), ID(WBGainR), ID(WBGainR2)})
      EXPECT_FALSE(r.fake->Sent(id)) << id;
  }
  {
    Rig r;
    r.source.SetParameters(Param("BRIGHTNESS=50\nHUE=3\nGAIN_SEL=NORMAL\nSEG_SEL=2\nFRAME_TIME=1\nRGB_MATRIX=7\n"
                                 "INPUT_BLACK_LEVEL=-4\nLUT_SEL=LINEAR\nCUSTOM_LUT_MIN=10\n"));
    EXPECT_EQ(r.fake->Put(ID(Brightness)), 512);
    EXPECT_EQ(r.fake->Put(ID(Hue)), 3);
    EXPECT_EQ(r.fake->Put(ID(Gain)), 6);
    EXPECT_EQ(r.fake->Put(ID(CurrentSegment)), 2);
    EXPECT_EQ(r.fake->Put(ID(FrameTime)), 1);
    EXPECT_EQ(r.fake->Put(ID(RGBMatrixCorrect)), 1);
    EXPECT_EQ(r.fake->Put(ID(FPNBlackOffset)), -4);
    EXPECT_EQ(r.fake->Put(ID(LutSel)), 1);
    EXPECT_FALSE(r.fake->Sent(ID(CustomLutMin)));  // limits only for the custom table
  }
  {
    Rig r;
    r.source.SetParameters(Param("BRIGHTNESS=-10\nSEG_SEL=9\nLUT_SEL=CUSTOM\nCUSTOM_LUT_MAX=900\n"));
    EXPECT_EQ(r.fake->Put(ID(Brightness)), -102);
    EXPECT_FALSE(r.fake->Sent(ID(CurrentSegment)));  // beyond the recording's segments
    EXPECT_EQ(r.fake->Put(ID(LutSel)), 2);
    EXPECT_FALSE(r.fake->Sent(ID(CustomLutMin)));
    EXPECT_EQ(r.fake->Put(ID(CustomLutMax)), 900);
  }
}

TEST(ServerClient, WhiteBalanceGainsByClass) {
  {
    Rig r;  // class 1 with the pair set: the pair
    r.source.SetParameters(Param("WB_SEL=0\nWB_RGAIN=1.5\nWB_BGAIN=0.5\nWB_YRGAIN=2\nWB_YGGAIN=2\nWB_YBGAIN=2\n"));
    EXPECT_EQ(r.fake->Put(ID(WBGainR)), 1.5);
    EXPECT_FALSE(r.fake->Sent(ID(WBGainR2)));
  }
  {
    Rig r;  // another class with the triple set: the triple
    r.source.SetParameters(
        Param("CONVERT_TYPE=2\nWB_SEL=0\nWB_RGAIN=1.5\nWB_BGAIN=0.5\nWB_YRGAIN=2\nWB_YGGAIN=3\nWB_YBGAIN=4\n"));
    EXPECT_EQ(r.fake->Put(ID(WBGainG2)), 3);
    EXPECT_FALSE(r.fake->Sent(ID(WBGainR)));
  }
  {
    Rig r;  // another class with the pair alone: the pair
    r.source.SetParameters(Param("CONVERT_TYPE=2\nWB_SEL=0\nWB_RGAIN=1.5\nWB_BGAIN=0.5\n"));
    EXPECT_EQ(r.fake->Put(ID(WBGainB)), 0.5);
  }
}

TEST(ServerClient, AServerFailureAfterTheFileOpenedFailsTheOpen) {
  test::TempFolder dir;
  test::WriteText(dir.File("take.pkv"), std::string(1000, 'x'));
  Rig r;
  r.fake->values[ID(DrpType)] = Variant(std::string("jdr5"));
  r.fake->values[ID(PKVDLength)] = Variant(std::string("1000"));
  r.fake->failing.insert(ID(BitmapSize));
  EXPECT_FALSE(r.source.Open(dir.File("take.pkv")));
  EXPECT_EQ(ErrorList().Get().code, kErrPkvdOpen);
  EXPECT_EQ(r.fake->calls.back(), ID(Close));  // the file was closed again
}

TEST(ServerClient, ClassesTriedAndTheWkFamily) {
  test::TempFolder dir;
  test::WriteText(dir.File("take.pkv"), std::string(1000, 'x'));
  Rig r;
  r.fake->values[ID(DrpType)] = Variant(std::string("wkx1"));
  r.source.conversionClass = 4;
  EXPECT_FALSE(r.source.Open(dir.File("take.pkv")));
  EXPECT_EQ(ErrorList().Get().code, kErrDeviceType);
  int opens = 0;
  for (const DISPID id : r.fake->calls) opens += id == ID(Open);
  EXPECT_EQ(opens, 1);  // no further class is tried
  EXPECT_EQ(r.source.requestedClass, 4);
  // A class of 0 tries nothing and fails with code 0.
  Rig none;
  none.source.conversionClass = 0;
  EXPECT_FALSE(none.source.Open(dir.File("take.pkv")));
  EXPECT_EQ(ErrorList().Get().code, 0);
  // A QV recording asked for class 1 with its resolution mode on switches to class 2.
  Rig qv;
  qv.fake->values[ID(DrpType)] = Variant(std::string("qv5"));
  qv.fake->values[ID(DresMode)] = Variant(std::string("ON"));
  qv.fake->values[ID(PKVDLength)] = Variant(std::string("1000"));
  qv.source.conversionClass = 1;
  qv.source.Open(dir.File("take.pkv"));
  EXPECT_EQ(qv.source.usedClass, 2);
}

TEST(ServerClient, RotateRect) {
  using R = ConverterFromPkvd::Rect;
  const auto eq = [](R a, R b) { return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom; };
  const R r{4, 8, 19, 23};
  EXPECT_TRUE(eq(ConverterFromPkvd::RotateRect(90, r, 128, 96), R{8, 76, 23, 91}));
  EXPECT_TRUE(eq(ConverterFromPkvd::RotateRect(180, r, 128, 96), R{108, 72, 123, 87}));
  EXPECT_TRUE(eq(ConverterFromPkvd::RotateRect(270, r, 128, 96), R{104, 4, 119, 19}));
  EXPECT_TRUE(eq(ConverterFromPkvd::RotateRect(45, r, 128, 96), r));
}

}  // namespace
}  // namespace pkvdconv
