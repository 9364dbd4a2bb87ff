// The QV and WK section views.
#include "jd_pkvd_fc/fc/QvWkSections.h"

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

// Where the QV record keeps the parameter block that the WK record keeps at its condition
// offset.
constexpr size_t kQvParameters = 1536;
// The recorded development selections: codes 0..2 (gain, gamma) and 0..3 (enhancement) in
// steps of 6, 2 and 2; -1 for a code outside them.
int Stepped(int8_t code, int last, int step) { return code >= 0 && code <= last ? code * step : -1; }

}  // namespace

const std::string& QvWkFcPlay::GetDeviceType() const { return play_.GetDeviceType(); }

uint16_t QvWkFcPlay::SetupWord() const {
  // The set-up word at 160 lies before the parameter block in both records.
  if (const auto* qv = dynamic_cast<const QvPlay*>(&play_)) return qv->GetRecord().U16(160);
  const auto& wk = static_cast<const WkBasePlay&>(play_);
  const auto record = wk.GetRecord();
  return record.size() > 161 ? static_cast<uint16_t>((record[160] << 8) | record[161]) : 0;
}

int QvWkFcPlay::GetWBSel() const {
  const int8_t v = static_cast<int8_t>(P8(84));
  return v >= 0 && v <= 4 ? v : -1;
}
int QvWkFcPlay::GetGainSel() const { return Stepped(static_cast<int8_t>(P8(87)), 2, 6); }
int QvWkFcPlay::GetEnhSel() const { return Stepped(static_cast<int8_t>(P8(86)), 3, 2); }
int QvWkFcPlay::GetGammaSel() const { return Stepped(static_cast<int8_t>(P8(85)), 2, 2); }
int QvWkFcPlay::GetKneeSel() const {
  const int8_t v = static_cast<int8_t>(P8(89));
  return v == -1 ? -1 : (v != 0 ? 1 : 0);
}
int QvWkFcPlay::GetChromaSel() const { return P8(88); }
int QvWkFcPlay::GetLutSel() const { return P8(185); }
int QvWkFcPlay::GetMatrixSwitch() const { return P16(136) & 1; }

bool QvWkFcPlay::GetCustomCurve(int& min, int& max) const {
  min = P16(204);
  max = P16(206);
  return GetCustomGamma() != 0;
}
int QvWkFcPlay::GetCustomGamma() const { return P16(208); }

int QvWkFcPlay::GetBlockFpnPhase(int block) const {
  return block >= 0 && block <= 0x7FFF && play_.IsBlockMarked(static_cast<int16_t>(block)) ? 1 : 0;
}

bool QvWkFcPlay::GetMatrixData(std::array<int32_t, 9>& m) const {
  bool any = false;
  for (size_t i = 0; i < 9; ++i) {
    m[i] = static_cast<int16_t>(P16(138 + 2 * i));
    any = any || m[i] != 0;
  }
  return any;
}

// ---- QV ----

QvFcPlay::QvFcPlay(const QvPlay& play) : QvWkFcPlay(play), qv_(play) {}

uint8_t QvFcPlay::P8(size_t offset) const {
  // The QV record holds 256 bytes of the block; offsets beyond it read 0.
  return offset < QvPlay::kRecordSize - kQvParameters ? qv_.GetRecord().U8(kQvParameters + offset)
                                                      : uint8_t{0};
}

int QvFcPlay::WbGain(int preset, size_t colour) const {
  // Presets 1..4 as the WK record stores them: four 8-byte entries (red, green, blue words,
  // each a value byte shifted by the byte before it) for presets 4, 1, 2, 3.
  const size_t entry = preset == 1 ? 1 : preset == 3 ? 3 : preset == 4 ? 0 : 2;
  const uint16_t g = P16(96 + 8 * entry + 2 * colour);
  return static_cast<int16_t>(static_cast<uint16_t>((g & 0xFFu) << ((g >> 8) & 31)));
}

int QvFcPlay::GetKneeMode() const { return qv_.GetEffectiveDresMode(); }

bool QvFcPlay::GetWhiteLimitBytes(std::array<uint8_t, 6>& bytes) const {
  bool any = false;
  for (size_t i = 0; i < 6; ++i) {
    bytes[i] = P8(176 + i);
    any = any || bytes[i] != 0;
  }
  return any;
}

// ---- WK ----

WkFcPlay::WkFcPlay(WkBasePlay& play) : QvWkFcPlay(play), wk_(play) {}

uint8_t WkFcPlay::P8(size_t offset) const {
  const auto block = wk_.GetConditionBlock();
  return offset < block.size() ? block[offset] : uint8_t{0};
}

int WkFcPlay::GetWBGainR(int preset) const { return wk_.GetWBGainR(preset); }
int WkFcPlay::GetWBGainG(int preset) const { return wk_.GetWBGainG(preset); }
int WkFcPlay::GetWBGainB(int preset) const { return wk_.GetWBGainB(preset); }

int WkFcPlay::GetKneeMode() const { return GetKneeWords().words[0] != 0 ? P8(93) : 0; }

int WkFcPlay::SetPlayTimeParam(int value) const { return wk_.SetTimeRounding(static_cast<uint16_t>(value)); }

WkKneeWords WkFcPlay::GetKneeWords() const {
  return jd_pkvd_fc::GetKneeWords(wk_.GetConditionBlock());
}

WkKneeBlock WkFcPlay::GetKneeBlock() const {
  // The knee block is the 20-byte record at 428 of the play record.
  uint8_t stored[20];
  wk_.GetRecord428(stored);
  return jd_pkvd_fc::GetKneeBlock(stored);
}

WkRecordBlock WkFcPlay::GetRecordBlock() const {
  return jd_pkvd_fc::GetRecordBlock(wk_.GetConditionBlock());
}

bool WkFcPlay::GetWhiteDetection(int16_t (&limits)[6]) const {
  return jd_pkvd_fc::GetWhiteDetection(wk_.GetConditionBlock(), limits);
}

WkKneeParameters WkFcPlay::GetKneeParameters() const {
  uint8_t stored[20];
  wk_.GetRecord428(stored);
  return jd_pkvd_fc::GetKneeParameters(wk_.GetConditionBlock(), stored);
}

// ---- frame size ----

int QvWkFcFsz::GetFrameWidth() const { return fsz_.GetFrameWidth(); }
int QvWkFcFsz::GetFrameHeight() const { return fsz_.GetFrameHeight(); }
int QvWkFcFsz::GetDispWidth() const { return fsz_.GetDispWidth(); }
int QvWkFcFsz::GetDispHeight() const { return fsz_.GetDispHeight(); }
int QvWkFcFsz::GetBitDepth() const { return fsz_.GetBitDepth(); }
int QvWkFcFsz::GetImageAreaWidth() const {
  return wk_ ? wk_->GetImageAreaWidth() : fsz_.GetDispWidth();
}
int QvWkFcFsz::GetImageAreaHeight() const {
  return wk_ ? wk_->GetImageAreaHeight() : fsz_.GetDispHeight();
}
bool QvWkFcFsz::IsFullFrame() const { return wk_ && wk_->GetDispEqualsFrame(); }
void QvWkFcFsz::SetFullFrame(bool on) const {
  if (wk_) wk_->SetDispEqualsFrame(on);
}

}  // namespace jd_pkvd_fc
