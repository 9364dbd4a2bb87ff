// The dialog members of the server object with a stand-in for the dialogs: what each member
// hands its dialog, what it takes back on OK and leaves on Cancel, the previews the dialogs ask
// for, and the refusals before a recording is open or where no dialog can be shown.
#include <algorithm>
#include <functional>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/ServerDialogs.h"
#include "jd_pkvd_fc/com/tests/ServerFixture.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/tests/JdFixture.h"

namespace jd_pkvd_fc::server_test {
namespace {

using jd_pkvd_fc::testing::JdFixtureOptions;
using jd_pkvd_fc::testing::JdRecording;

// Records what each dialog is given and answers with a scripted result, after running the
// test's actions (which may preview through the owner).
class FakeDialogs : public ServerDialogs {
 public:
  bool CanShow() const override { return canShow; }
  int Gain(DialogOwner& owner, GainDialogData& data) override {
    gain = data;
    if (onGain) onGain(owner, data);
    return Answer("gain");
  }
  int Chroma(DialogOwner& owner, ChromaDialogData& data) override {
    chroma = data;
    if (onChroma) onChroma(owner, data);
    return Answer("chroma");
  }
  int Gamma() override { return Answer("gamma"); }
  int Filter() override { return Answer("filter"); }
  int CustomLut(DialogOwner& owner, CustomLutDialogData& data) override {
    lut = data;
    if (onLut) onLut(owner, data);
    return Answer("lut");
  }
  int DefectFilter(CDefect& defect) override {
    if (onDefect) onDefect(defect);
    return Answer("defect");
  }
  int FpnOffset(DialogOwner& owner, FpnOffsetDialogData& data) override {
    fpnBase = data.base;
    fpnValue = data.value;
    fpnFrameSize = data.frame.size();
    fpnFrame = data.frame;
    if (onFpn) onFpn(owner);
    return Answer("fpn");
  }
  void LutSelNotice() override { shown.push_back("lutsel"); }

  int Answer(const char* name) {
    shown.push_back(name);
    return result;
  }

  bool canShow = true;
  int result = kDialogOk;
  std::vector<std::string> shown;
  GainDialogData gain;
  ChromaDialogData chroma;
  CustomLutDialogData lut;
  int fpnBase = 0;
  uint16_t fpnValue = 0;
  size_t fpnFrameSize = 0;
  std::vector<uint16_t> fpnFrame;
  std::function<void(DialogOwner&, GainDialogData&)> onGain;
  std::function<void(DialogOwner&, ChromaDialogData&)> onChroma;
  std::function<void(DialogOwner&, CustomLutDialogData&)> onLut;
  std::function<void(CDefect&)> onDefect;
  std::function<void(DialogOwner&)> onFpn;
};

class ServerDialogMembers : public ServerTest {
 protected:
  ServerDialogMembers() : recording(Options()) { InstallServerDialogs(&dialogs); }
  ~ServerDialogMembers() override { InstallServerDialogs(nullptr); }
  static JdFixtureOptions Options() {
    JdFixtureOptions o;
    JdRecording probe(o);
    o.frames.assign(2, probe.Mosaic({{500, 400, 300}}));
    return o;
  }
  ComPtr<CJdPkvdFc> Open(int16_t conversionClass) {
    ComPtr<CJdPkvdFc> server = makeObject<CJdPkvdFc>();
    server->put_ConversionClass(conversionClass);
    server->Open(recording.path);
    return server;
  }
  static int32_t Call(HRESULT (CJdPkvdFc::*member)(int32_t*), CJdPkvdFc& server) {
    int32_t val = -7;
    (server.*member)(&val);
    return val;
  }
  FakeDialogs dialogs;
  JdRecording recording;
};

TEST_F(ServerDialogMembers, RefusedBeforeOpenAndWhereNoDialogCanBeShown) {
  ComPtr<CJdPkvdFc> closed = makeObject<CJdPkvdFc>();
  using Member = HRESULT (CJdPkvdFc::*)(int32_t*);
  const Member members[] = {&CJdPkvdFc::CustomGainDlg, &CJdPkvdFc::CustomChromaDlg, &CJdPkvdFc::CustomGammaDlg,
                            &CJdPkvdFc::CustomFilterDlg, &CJdPkvdFc::CustomLutDlg, &CJdPkvdFc::FpnBlackOffsetDlg};
  for (Member m : members) EXPECT_EQ(ErrorCodeOf([&] { Call(m, *closed); }), 215);
  EXPECT_EQ(ErrorCodeOf([&] { closed->ShowDefectFilter(); }), 215);
  // The enhancement dialog shows nothing and needs nothing.
  EXPECT_EQ(Call(&CJdPkvdFc::CustomEnhanceDlg, *closed), 0);
  EXPECT_TRUE(dialogs.shown.empty());

  ComPtr<CJdPkvdFc> server = Open(1);
  dialogs.canShow = false;  // no user interface on this thread
  std::string text;
  EXPECT_EQ(ErrorCodeOf([&] { Call(&CJdPkvdFc::CustomGainDlg, *server); }, &text), 100);
  EXPECT_EQ(text, "Not support operation.");
  InstallServerDialogs(nullptr);
  EXPECT_EQ(ErrorCodeOf([&] { server->ShowDefectFilter(); }), 100);
  EXPECT_TRUE(dialogs.shown.empty());
}

// The gain dialog opens with the converter's brightness as a level (512 / 10.24 = 50), its
// contrast, the frame's luminance plane and range, and the tone curve's output-high point. A
// level becomes brightness times 10.24 moved 0.555 away from zero and cut (30: 307, -40: -410);
// OK hands the dialog's values back, Cancel leaves the converter as the previews left it.
TEST_F(ServerDialogMembers, GainDialogOpensWithTheConvertersValuesAndCommitsOnOk) {
  ComPtr<CJdPkvdFc> server = Open(1);
  server->put_Brightness(512);
  server->put_Contrast(100);
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  uint32_t cookie = 0;
  ASSERT_EQ(advise(server->asUnknown(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);

  dialogs.onGain = [](DialogOwner& owner, GainDialogData& data) {
    EXPECT_TRUE(owner.PreviewGain(-40, 80));
    data.level = 30;
    data.contrast = 150;
  };
  EXPECT_EQ(Call(&CJdPkvdFc::CustomGainDlg, *server), 1);
  EXPECT_EQ(dialogs.gain.level, 50);
  EXPECT_EQ(dialogs.gain.contrast, 100);
  EXPECT_EQ(dialogs.gain.width, 64);
  EXPECT_EQ(dialogs.gain.height, 48);
  EXPECT_GE(dialogs.gain.luma.size(), 64u * 48u);
  EXPECT_EQ(dialogs.gain.lo, server->Converter()->GetYMin());
  EXPECT_EQ(dialogs.gain.hi, server->Converter()->GetYMax());
  EXPECT_EQ(dialogs.gain.outHigh, 940);
  EXPECT_EQ(sink->handles.size(), 1u);  // the preview's development
  int16_t brightness = 0, contrast = 0;
  server->get_Brightness(&brightness);
  server->get_Contrast(&contrast);
  EXPECT_EQ(brightness, 307);
  EXPECT_EQ(contrast, 150);

  dialogs.result = kDialogCancel;
  EXPECT_EQ(Call(&CJdPkvdFc::CustomGainDlg, *server), 2);
  EXPECT_EQ(dialogs.gain.level, 30);  // 307 / 10.24 = 29.98, moved up and cut
  server->get_Brightness(&brightness);
  server->get_Contrast(&contrast);
  EXPECT_EQ(brightness, -410);  // the preview of the cancelled dialog stays in the converter
  EXPECT_EQ(contrast, 80);
}

// The gain dialog's histogram counts the luminance of the last development: the frame's rows,
// not the zero rows the converter keeps around them for its filters.
TEST_F(ServerDialogMembers, GainDialogCountsTheDevelopedLuminanceRows) {
  for (int16_t cls : {1, 2}) {
    SCOPED_TRACE(cls);
    ComPtr<CJdPkvdFc> server = Open(cls);
    BaseFc& fc = *server->Converter();
    fc.conv(fc.dibBuffer.data());
    EXPECT_EQ(Call(&CJdPkvdFc::CustomGainDlg, *server), 1);
    ASSERT_GE(dialogs.gain.luma.size(), 64u * 48u);
    const std::span<const uint16_t> plane = dialogs.gain.luma.first(64u * 48u);
    // A flat colour develops to one luminance away from the edges; no row of it is black.
    const uint16_t middle = plane[24 * 64 + 32];
    EXPECT_GT(middle, 0);
    for (int y = 0; y < 48; ++y) EXPECT_GT(*std::max_element(plane.begin() + y * 64, plane.begin() + y * 64 + 64), 0) << y;
    EXPECT_EQ(plane[2 * 64 + 32], middle);
    EXPECT_EQ(plane[45 * 64 + 32], middle);
  }
}

TEST_F(ServerDialogMembers, ChromaDialogTakesTheLastPreviewedValuesOnOk) {
  ComPtr<CJdPkvdFc> server = Open(1);
  server->put_Hue(10);
  server->put_ChromaGainNum(150);
  dialogs.onChroma = [](DialogOwner& owner, ChromaDialogData& data) {
    EXPECT_TRUE(owner.PreviewHueChroma(-30, 0.5f));
    data.hue = 45;
    data.chroma = 1.254f;
  };
  EXPECT_EQ(Call(&CJdPkvdFc::CustomChromaDlg, *server), 1);
  EXPECT_TRUE(dialogs.chroma.enable);
  EXPECT_EQ(dialogs.chroma.hue, 10);
  EXPECT_FLOAT_EQ(dialogs.chroma.chroma, 1.5f);
  int16_t hue = 0, gain = 0;
  server->get_Hue(&hue);
  server->get_ChromaGainNum(&gain);
  EXPECT_EQ(hue, 45);
  EXPECT_EQ(gain, 125);  // 1.254 x 100 + 0.5, cut
}

TEST_F(ServerDialogMembers, GammaAndFilterDialogsChangeNothing) {
  ComPtr<CJdPkvdFc> server = Open(1);
  dialogs.result = kDialogCancel;
  EXPECT_EQ(Call(&CJdPkvdFc::CustomGammaDlg, *server), 2);
  EXPECT_EQ(Call(&CJdPkvdFc::CustomFilterDlg, *server), 2);
  EXPECT_EQ(Call(&CJdPkvdFc::CustomEnhanceDlg, *server), 0);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"gamma", "filter"}));
}

// Only a converter with a custom tone curve (the development library's) opens the dialog; its
// triple comes from the converter, and OK hands the dialog's triple back.
TEST_F(ServerDialogMembers, CustomLutDialogNeedsTheConvertersCurve) {
  ComPtr<CJdPkvdFc> processor = Open(1);
  EXPECT_EQ(Call(&CJdPkvdFc::CustomLutDlg, *processor), 0);
  EXPECT_TRUE(dialogs.shown.empty());

  ComPtr<CJdPkvdFc> server = Open(2);
  ASSERT_TRUE(server->IsOpen());
  server->put_CustomLutMax(900);
  server->put_CustomLutMin(100);
  server->put_CustomLutGamma(150);
  int previews = 0;
  dialogs.onLut = [&](DialogOwner& owner, CustomLutDialogData& data) {
    previews += owner.PreviewCustomLut(800, 200, 120) ? 1 : 0;
    data = {700, 300, 90, data.depth};
  };
  EXPECT_EQ(Call(&CJdPkvdFc::CustomLutDlg, *server), 1);
  EXPECT_EQ(previews, 1);
  EXPECT_EQ(dialogs.lut.upper, 900);
  EXPECT_EQ(dialogs.lut.lower, 100);
  EXPECT_EQ(dialogs.lut.gamma, 150);
  EXPECT_EQ(dialogs.lut.depth, 10);
  int16_t upper = 0, lower = 0, gamma = 0;
  server->get_CustomLutMax(&upper);
  server->get_CustomLutMin(&lower);
  server->get_CustomLutGamma(&gamma);
  EXPECT_EQ(std::tuple(upper, lower, gamma), std::tuple(int16_t{700}, int16_t{300}, int16_t{90}));
}

TEST_F(ServerDialogMembers, DefectFilterIsCopiedBackOnlyOnOk) {
  ComPtr<CJdPkvdFc> server = Open(1);
  const size_t rows = server->Converter()->defect.kernel.size();
  dialogs.onDefect = [](CDefect& defect) { defect.Resize(3, 3); };
  dialogs.result = kDialogCancel;
  server->ShowDefectFilter();
  EXPECT_EQ(server->Converter()->defect.kernel.size(), rows);
  dialogs.result = kDialogOk;
  server->ShowDefectFilter();
  ASSERT_EQ(server->Converter()->defect.kernel.size(), 3u);
  EXPECT_EQ(server->Converter()->defect.kernel[0].weights.size(), 3u);
}

// The black-level dialog gets the base level and the converter's value, sets the value through
// its owner and previews; its result is the member's.
TEST_F(ServerDialogMembers, BlackLevelDialogSetsTheConvertersValue) {
  ComPtr<CJdPkvdFc> server = Open(1);
  server->put_FPNBlackOffset(6);  // 16 - 6
  ComPtr<ConvertedSink> sink = makeObject<ConvertedSink>();
  uint32_t cookie = 0;
  ASSERT_EQ(advise(server->asUnknown(), DIID__IJdPkvdFcEvents, sink.get(), &cookie), S_OK);
  dialogs.onFpn = [](DialogOwner& owner) {
    owner.SetFpnBlackOffsetValue(16 - 50);
    EXPECT_TRUE(owner.Preview());
  };
  int32_t val = 0;
  server->FpnBlackOffsetDlg(&val);
  EXPECT_EQ(val, 1);
  EXPECT_EQ(dialogs.fpnBase, 16);
  EXPECT_EQ(dialogs.fpnValue, 10);
  EXPECT_EQ(dialogs.fpnFrameSize, 64u * 48u);
  // The frame is the recording's fixed-pattern offsets the frame's pixels meet, negative ones
  // as 0.
  ASSERT_EQ(dialogs.fpnFrame.size(), 64u * 48u);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(dialogs.fpnFrame[size_t(y) * 64 + x], std::max(recording.FrameOffset(x, y), 0)) << x << "," << y;
  EXPECT_GT(*std::max_element(dialogs.fpnFrame.begin(), dialogs.fpnFrame.end()), 0);
  int16_t offset = 0;
  server->get_FPNBlackOffset(&offset);
  EXPECT_EQ(offset, 50);
  EXPECT_EQ(sink->handles.size(), 1u);
}

// Selecting tone curve 1 where the development library has no selection (-1) shows the
// notice and changes nothing; where no notice can be shown the put still succeeds.
TEST_F(ServerDialogMembers, ToneCurveSelectionNotice) {
  ComPtr<CJdPkvdFc> server = Open(2);
  server->Converter()->lutSel = -1;
  EXPECT_EQ(server->put_LutSel(1), S_OK);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{"lutsel"});
  int16_t selection = 0;
  server->get_LutSel(&selection);
  EXPECT_EQ(selection, -1);
  dialogs.canShow = false;
  EXPECT_EQ(server->put_LutSel(1), S_OK);
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

// A source closed under an open dialog is no failed development: the preview raises.
TEST_F(ServerDialogMembers, PreviewAfterCloseRaises) {
  ComPtr<CJdPkvdFc> server = Open(1);
  dialogs.onGain = [&](DialogOwner& owner, GainDialogData&) {
    server->Close();
    EXPECT_EQ(ErrorCodeOf([&] { owner.PreviewGain(1, 100); }), 215);
  };
  dialogs.result = kDialogCancel;
  Call(&CJdPkvdFc::CustomGainDlg, *server);
}

}  // namespace
}  // namespace jd_pkvd_fc::server_test
