#include "jd_pkvd_fc/fc/WkFc.h"

#include <chrono>
#include <vector>

#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

const WkFcPlay& WkPlayView(const FcSections& s) {
  const auto* play = dynamic_cast<const WkFcPlay*>(s.play);
  if (!play) throw BaseFcException("WkFc", __LINE__, 213, 0, "Not support Device Type!");
  return *play;
}

}  // namespace

WkFc::WkFc(const FcSections& sections, const BaseLutData* lut, int convClass)
    : QvFc(sections, convClass), lutData(lut), wkPlay(WkPlayView(sections)) {
  if (!qvFsz.IsWk()) throw BaseFcException("WkFc", __LINE__, 213, 0, "Not support Device Type!");
}

int WkFc::ObColumns() const { return fsz->GetFrameWidth() - qvFsz.GetImageAreaWidth(); }
int WkFc::ObRows() const { return fsz->GetFrameHeight() - qvFsz.GetImageAreaHeight(); }

void WkFc::SetFullConvSize() { SetConvSize(frameWidth, frameHeight); }

void WkFc::LineCorrectionValues(uint16_t versionWord5, bool mono, int flag, int16_t out[4]) {
  const bool late = (versionWord5 & 0xFFF0u) > 0x60;
  int16_t w1, w2, w3;
  if (late) {
    if (mono) {
      w1 = flag == 1 ? 2 : 0;
      w2 = flag == 1 ? 0 : 2;
      w3 = 4;
    } else {
      w1 = 0;
      w2 = 2;
      w3 = flag == 1 ? 3 : 4;
    }
  } else if (mono && flag == 1) {
    w1 = 4;
    w2 = 0;
    w3 = 12;
  } else {
    w1 = 0;
    w2 = 4;
    w3 = 9;
  }
  out[0] = 0;
  out[1] = w1;
  out[2] = w2;
  out[3] = w3;
}

void WkFc::init() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  obCorrection = wkPlay.GetRecordedObCorrection();
  if (!qvFpn) throw BaseFcException("WkFc", __LINE__, 213, 0, "fixed-pattern section missing");
  BaseFc::init();
  InitFrameCorrection();
  const auto* wkGen = dynamic_cast<const WkGen*>(gen);
  LineCorrectionValues(wkGen ? wkGen->GetVersionWord(5) : 0, IsMonochrome(),
                       wkPlay.GetReadoutFlag(), lineCorrection);
  ulvo::DebugOutput("  JdFC init() expire time = %ld\n", pipeline::ElapsedMs(start));
}

void WkFc::init2() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  obCorrection = wkPlay.GetRecordedObCorrection();
  BaseFc::init2();
  ApplyRecordedColour();
  ulvo::DebugOutput("  JdFC init() expire time = %ld\n", pipeline::ElapsedMs(start));
}

void WkFc::CreateDecompressor() {
  const uint32_t depth = depth12 == 1 ? 12 : 10;
  decompressor = std::make_unique<C8064Wk1Fc>(static_cast<int16_t>(fsz->GetBitDepth()),
                                              static_cast<uint16_t>(frameWidth),
                                              static_cast<uint16_t>(frameHeight), depth, orderWord);
}

void WkFc::AfterDecompressor() {
  convWidth = fsz->GetDispWidth();
  convHeight = fsz->GetDispHeight();
  SetConvSize(static_cast<int16_t>(convWidth), static_cast<int16_t>(convHeight));
}

FpnFilter* WkFc::CreateFpnFilterA() { return new FpnOffsetGainFilterWk(); }
FpnFilter* WkFc::CreateFpnFilterB() { return new FpnOffsetGainFilterWk2(); }

void WkFc::CreateLutTables() {
  std::vector<uint16_t> recorded(4096, 0);
  const bool haveTable = lutData && lutData->CopyTable(recorded.data(), 4096);
  pipeline::LoadLookupTable(*this, fsz->GetBitDepth() == 12,
                            haveTable ? recorded.data() : nullptr);
}

int WkFc::SetFullFrame(int value) {
  qvFsz.SetFullFrame(value != 0);
  SetConvSize(fsz->GetDispWidth(), fsz->GetDispHeight());
  return 0;
}

int WkFc::IsFullFrame() const { return qvFsz.IsFullFrame() ? 1 : 0; }

int WkFc::SetPlayTimeParam(int value) { return wkPlay.SetPlayTimeParam(value); }

}  // namespace jd_pkvd_fc
